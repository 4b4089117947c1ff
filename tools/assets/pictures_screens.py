"""Title, level select, instructions, credits and the pause menu pictures.

One function per picture family (the family names of picture_table). Each takes
its table entry and returns a PIL image of the entry's size.

Two ways of drawing, chosen by how the game shows a picture:
- Full-screen pictures and panels are shown about pixel for pixel, so they are
  drawn at their own size (vector shapes supersampled, then reduced).
- Menu words, the volume bar and the mission descriptions are shown at half
  their pixel size with nearest filtering. They are lettered at the size they
  are shown and every pixel is then doubled, so the half-size sampling always
  lands on whole, crisp letters.
Banded sheets keep picture_table.BAND_MARGIN of every band clear at the top and
bottom: the game picks some bands at offsets just off the band boundary.
Everything is fixed: no randomness without a fixed seed.
"""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from picture_table import BAND_MARGIN
from style import (FOG, FONT_BODY, FONT_BODY_BOLD, FONT_HEAD, FONT_MONO, GUARD, INK, OBJECTIVE,
                   PLAYER, RATINGS, SLATE, STEEL, TARGET, WARN, WHITE, font, new_rgba, row_frames,
                   soft, stack_bands)

SUPER = 4            # supersampling factor for vector shapes
OUTLINE = (6, 9, 13)  # dark rim around light lettering


# ---- small helpers -------------------------------------------------------------------


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def band_margin_rows(band_h):
    """Rows kept clear at the top and at the bottom of a band of band_h rows."""
    return int(math.ceil(band_h * BAND_MARGIN)) + 1


def doubled(img):
    """Every pixel doubled in both directions (for pictures shown at half size)."""
    return img.resize((img.width * 2, img.height * 2), Image.NEAREST)


def spread_columns(img, tex_w):
    """Widens img (one pixel per shown screen column) to tex_w texel columns so that a quad of
    img.width units, starting on a whole unit and sampled with nearest filtering, shows every
    column of img exactly once."""
    drawn_w = img.width
    source = [None] * tex_w
    for i in range(drawn_w):
        source[min(tex_w - 1, int((i + 0.5) * tex_w / drawn_w))] = i
    last = 0
    for t in range(tex_w):
        if source[t] is None:
            source[t] = last
        last = source[t]
    out = Image.new(img.mode, (tex_w, img.height))
    for t, i in enumerate(source):
        out.paste(img.crop((i, 0, i + 1, img.height)), (t, 0))
    return out


def reduced(img, factor=SUPER):
    """A supersampled drawing brought back to its final size."""
    return img.resize((img.width // factor, img.height // factor), Image.LANCZOS)


def cap_height(fnt):
    l, t, r, b = fnt.getbbox("H")
    return b - t


def text_width(fnt, text, spacing=0):
    return fnt.getlength(text) + spacing * max(0, len(text) - 1)


def spaced_text(draw, xy, text, fnt, fill, spacing=0, anchor="ls", stroke=0, stroke_fill=None):
    """Text with extra letter spacing; anchor 'ls', 'ms' or 'rs' (left, middle, right on the baseline)."""
    x, y = xy
    total = text_width(fnt, text, spacing)
    if anchor[0] == "m":
        x -= total / 2
    elif anchor[0] == "r":
        x -= total
    for ch in text:
        draw.text((x, y), ch, font=fnt, fill=fill, anchor="l" + anchor[1],
                  stroke_width=stroke, stroke_fill=stroke_fill)
        x += fnt.getlength(ch) + spacing
    return total


def wrap(text, fnt, width):
    """Greedy word wrap of text into lines no wider than width."""
    lines, line = [], ""
    for word in text.split():
        trial = word if not line else line + " " + word
        if fnt.getlength(trial) <= width or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def brackets(draw, box, length, width, fill):
    """Corner brackets of a tactical frame."""
    x0, y0, x1, y1 = box
    for cx, cy, dx, dy in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
        draw.line([(cx, cy + dy * length), (cx, cy), (cx + dx * length, cy)], fill=fill, width=width)


def panel(draw, box, fill=rgba(SLATE, 235), edge=rgba(STEEL), accent=rgba(PLAYER), corner=18):
    """A dark panel with a thin frame and cyan corner brackets."""
    draw.rectangle(box, fill=fill, outline=edge, width=1)
    x0, y0, x1, y1 = box
    brackets(draw, (x0 - 3, y0 - 3, x1 + 3, y1 + 3), corner, 3, accent)


def grid(draw, w, h, step, fill, offset=(0, 0)):
    ox, oy = offset
    for x in range(ox % step, w, step):
        draw.line([(x, 0), (x, h)], fill=fill, width=1)
    for y in range(oy % step, h, step):
        draw.line([(0, y), (w, y)], fill=fill, width=1)


def overlay(img, layer):
    """Alpha-composites layer (RGBA, same size) over img in place and returns img."""
    img.alpha_composite(layer)
    return img


def vignette(img, strength=0.55):
    """Darkens the picture towards its edges."""
    w, h = img.size
    g = Image.radial_gradient("L").resize((w, h), Image.BICUBIC)
    g = g.point(lambda v: int(max(0, min(255, (v - 90) * 1.6)) * strength))
    black = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    black.putalpha(g)
    return overlay(img, black)


def scanlines(img, step=4, alpha=16):
    w, h = img.size
    layer = new_rgba(w, h)
    d = ImageDraw.Draw(layer)
    for y in range(0, h, step):
        d.line([(0, y), (w, y)], fill=(0, 0, 0, alpha))
    return overlay(img, layer)


def dark_backdrop(w, h, grid_step=40):
    """The plain background of the text screens: ink with a faint grid and a vignette."""
    img = Image.new("RGBA", (w, h), rgba(INK))
    d = ImageDraw.Draw(img)
    grid(d, w, h, grid_step, rgba(mix(INK, STEEL, 0.22)))
    grid(d, w, h, grid_step * 4, rgba(mix(INK, STEEL, 0.40)))
    vignette(img, 0.7)
    return scanlines(img)


def keycap(draw, x, y, label, fnt, h=30, min_w=30, lit=False):
    """A keyboard key with its label; (x, y) is its top-left corner. Returns its width."""
    w = max(min_w, int(fnt.getlength(label)) + 18)
    face = mix(SLATE, PLAYER, 0.35) if lit else mix(SLATE, STEEL, 0.45)
    draw.rounded_rectangle((x, y + 3, x + w, y + h), radius=5, fill=rgba(mix(INK, SLATE, 0.5)))
    draw.rounded_rectangle((x, y, x + w, y + h - 3), radius=5, fill=rgba(face),
                           outline=rgba(mix(STEEL, FOG, 0.5)), width=1)
    draw.text((x + w / 2, y + (h - 3) / 2), label, font=fnt, fill=rgba(WHITE), anchor="mm")
    return w


def mouse_glyph(draw, x, y, button, h=32):
    """A mouse seen from above with the left or right button lit; returns its width."""
    w = int(h * 0.7)
    body = rgba(mix(SLATE, STEEL, 0.45))
    rim = rgba(mix(STEEL, FOG, 0.5))
    draw.rounded_rectangle((x, y, x + w, y + h), radius=w // 2, fill=body, outline=rim, width=2)
    split = y + int(h * 0.42)
    half = (x + 2, y + 2, x + w // 2, split) if button == "left" else (x + w // 2, y + 2, x + w - 2, split)
    lit = Image.new("L", draw.im.size, 0)
    ImageDraw.Draw(lit).rounded_rectangle((x + 2, y + 2, x + w - 2, y + h - 2), radius=w // 2 - 2, fill=255)
    box = Image.new("L", draw.im.size, 0)
    ImageDraw.Draw(box).rectangle(half, fill=255)
    draw.bitmap((0, 0), ImageChops.multiply(lit, box), fill=rgba(PLAYER))
    draw.line([(x + w // 2, y + 2), (x + w // 2, split)], fill=rim, width=2)
    draw.line([(x + 2, split), (x + w - 2, split)], fill=rim, width=2)
    return w


def hint_row(draw, centre_x, y, pairs, key_font, text_font, gap=28):
    """A centred row of 'key  meaning' hints; (centre_x, y) is the row's centre top."""
    scratch = ImageDraw.Draw(new_rgba(4, 4))
    widths = []
    for key, text in pairs:
        kw = keycap(scratch, 0, 0, key, key_font, h=26)
        widths.append(kw + 8 + text_font.getlength(text))
    x = centre_x - (sum(widths) + gap * (len(pairs) - 1)) / 2
    for (key, text), width in zip(pairs, widths):
        kw = keycap(draw, x, y, key, key_font, h=26)
        draw.text((x + kw + 8, y + 12), text, font=text_font, fill=rgba(FOG), anchor="lm")
        x += width + gap


def glow_text(img, xy, text, fnt, fill, glow, spacing=0, anchor="ls", radius=8):
    """Letter-spaced text with a soft coloured glow behind it."""
    layer = new_rgba(*img.size)
    spaced_text(ImageDraw.Draw(layer), xy, text, fnt, rgba(glow, 200), spacing, anchor)
    overlay(img, soft(layer, radius))
    spaced_text(ImageDraw.Draw(img), xy, text, fnt, rgba(fill), spacing, anchor)


# ---- mission symbols (level select icons and the instructions) ---------------------------

MISSION_COLOUR = {1: TARGET, 2: GUARD, 3: OBJECTIVE}


def symbol_assassination(d, cx, cy, r):
    """A figure with a crosshair over it; drawn in a box of radius r around (cx, cy)."""
    body = rgba(mix(FOG, WHITE, 0.4))
    d.ellipse((cx - 0.28 * r, cy - 0.62 * r, cx + 0.28 * r, cy - 0.06 * r), fill=body)
    d.chord((cx - 0.62 * r, cy + 0.02 * r, cx + 0.62 * r, cy + 1.2 * r), 180, 360, fill=body)
    red = rgba(TARGET)
    lw = max(2, int(r * 0.09))
    d.ellipse((cx - 0.78 * r, cy - 0.78 * r, cx + 0.78 * r, cy + 0.78 * r), outline=red, width=lw)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        d.line([(cx + dx * 0.42 * r, cy + dy * 0.42 * r), (cx + dx * 1.0 * r, cy + dy * 1.0 * r)],
               fill=red, width=lw)
    d.ellipse((cx - 0.1 * r, cy - 0.1 * r, cx + 0.1 * r, cy + 0.1 * r), fill=red)


def symbol_sabotage(d, cx, cy, r):
    """A round bomb with a burning fuse."""
    body = rgba(mix(INK, STEEL, 0.55))
    rim = rgba(mix(FOG, WHITE, 0.4))
    bx, by, br = cx - 0.08 * r, cy + 0.14 * r, 0.66 * r
    d.ellipse((bx - br, by - br, bx + br, by + br), fill=body, outline=rim, width=max(2, int(r * 0.07)))
    d.ellipse((bx - 0.42 * br, by - 0.62 * br, bx - 0.05 * br, by - 0.3 * br), fill=rgba(mix(STEEL, WHITE, 0.5)))
    cap = (bx + 0.36 * br, by - 1.02 * br, bx + 0.76 * br, by - 0.62 * br)
    d.polygon([(cap[0], cap[3]), (cap[0] + 0.1 * br, cap[1]), (cap[2], cap[1] + 0.12 * br), (cap[2], cap[3])],
              fill=rim)
    fuse = [(cap[2] - 0.08 * br, cap[1] + 0.05 * br)]
    for k in range(1, 9):
        t = k / 8.0
        fuse.append((fuse[0][0] + 0.5 * r * t, fuse[0][1] - 0.34 * r * math.sin(t * math.pi * 0.9)))
    d.line(fuse, fill=rgba(GUARD), width=max(2, int(r * 0.07)), joint="curve")
    sx, sy = fuse[-1]
    for k in range(8):
        a = k * math.pi / 4
        length = (0.26 if k % 2 == 0 else 0.15) * r
        d.line([(sx, sy), (sx + math.cos(a) * length, sy + math.sin(a) * length)],
               fill=rgba(WARN), width=max(2, int(r * 0.05)))
    d.ellipse((sx - 0.07 * r, sy - 0.07 * r, sx + 0.07 * r, sy + 0.07 * r), fill=rgba(WHITE))


def symbol_recon(d, cx, cy, r):
    """Binoculars seen from the front."""
    rim = rgba(mix(FOG, WHITE, 0.4))
    body = rgba(mix(INK, STEEL, 0.55))
    lens = rgba(mix(OBJECTIVE, INK, 0.35))
    lw = max(2, int(r * 0.07))
    for side in (-1, 1):
        ex = cx + side * 0.45 * r
        d.rounded_rectangle((ex - 0.2 * r, cy - 0.72 * r, ex + 0.2 * r, cy - 0.05 * r), radius=0.06 * r,
                            fill=body, outline=rim, width=lw)
    d.rectangle((cx - 0.3 * r, cy - 0.45 * r, cx + 0.3 * r, cy - 0.2 * r), fill=rim)
    for side in (-1, 1):
        ox = cx + side * 0.5 * r
        oy = cy + 0.32 * r
        d.ellipse((ox - 0.44 * r, oy - 0.44 * r, ox + 0.44 * r, oy + 0.44 * r), fill=body, outline=rim, width=lw)
        d.ellipse((ox - 0.28 * r, oy - 0.28 * r, ox + 0.28 * r, oy + 0.28 * r), fill=lens)
        d.chord((ox - 0.22 * r, oy - 0.22 * r, ox + 0.1 * r, oy + 0.1 * r), 190, 260, fill=rgba(WHITE, 220))


SYMBOLS = {1: symbol_assassination, 2: symbol_sabotage, 3: symbol_recon}


def mission_badge(size, mission, with_number=True):
    """A round mission badge with its symbol, on a transparent background (supersampled)."""
    s = size * SUPER
    img = new_rgba(s, s)
    d = ImageDraw.Draw(img)
    colour = MISSION_COLOUR[mission]
    c = s / 2.0
    cy = s * 0.46
    r = s * 0.36
    d.ellipse((c - r, cy - r, c + r, cy + r), fill=rgba(mix(INK, SLATE, 0.5), 235),
              outline=rgba(colour), width=int(s * 0.018))
    inner = r * 0.86
    d.ellipse((c - inner, cy - inner, c + inner, cy + inner), outline=rgba(mix(colour, INK, 0.55)),
              width=int(s * 0.006))
    for k in range(24):
        a = k * math.pi / 12
        t0 = r * (0.90 if k % 6 else 0.80)
        d.line([(c + math.cos(a) * t0, cy + math.sin(a) * t0), (c + math.cos(a) * r * 0.97, cy + math.sin(a) * r * 0.97)],
               fill=rgba(colour), width=int(s * 0.008))
    SYMBOLS[mission](d, c, cy - r * 0.08, r * 0.62)
    if with_number:
        fnt = font(FONT_MONO, int(s * 0.075))
        label = "%02d" % mission
        lw = fnt.getlength(label)
        top = cy - r - s * 0.012
        d.rectangle((c - lw / 2 - s * 0.03, top - s * 0.05, c + lw / 2 + s * 0.03, top + s * 0.045),
                    fill=rgba(mix(INK, SLATE, 0.5)), outline=rgba(colour), width=int(s * 0.008))
        d.text((c, top), label, font=fnt, fill=rgba(WHITE), anchor="mm")
    return reduced(img)


# ---- text of the game -------------------------------------------------------------------

MISSIONS = [
    # number, name, goal (instructions), short goal (pause instructions)
    (1, "ASSASSINATION", "Eliminate the marked target (red), then reach the exit.",
     "Eliminate the marked target (red), then reach the exit."),
    (2, "SABOTAGE", "Plant bombs at three sites, then reach the exit within 30 seconds.",
     "Plant bombs at three sites, then reach the exit within 30 seconds."),
    (3, "RECONNAISSANCE", "Inspect three sites without ever being spotted, then reach the exit.",
     "Inspect three sites unseen, then reach the exit."),
]

# keys: a list of key labels, or ("mouse", button, note)
CONTROLS = [
    (["W", "A", "S", "D"], "Move", "Move"),
    (["LEFT SHIFT"], "Sprint: faster, but guards hear you", "Sprint (guards hear you)"),
    (("mouse", "right", "HOLD"), "Aim: shows the aiming line, you stand still", "Hold to aim"),
    (("mouse", "left", "CLICK"), "Fire while aiming: one shot, then 3 seconds to reload",
     "Fire while aiming (3 s reload)"),
    (["1", "2", "3"], "Choose the shot: normal, piercing (passes through one wall) or explosive",
     "Normal, piercing (one wall), explosive shot"),
    (["SPACE"], "Show or hide the flashbang target; the left mouse button throws it: "
                "it stuns a guard near where it bursts",
     "Flashbang target; left button throws it"),
    (["E"], "Pick up ammunition and flashbangs, plant bombs, inspect sites",
     "Pick up items, plant bombs, inspect sites"),
    (["ESCAPE"], "Pause the mission", "Pause"),
]


def draw_keys(draw, x, y, keys, key_font, note_font, h=30):
    """The key column of a control row; returns the width used."""
    if isinstance(keys, tuple):
        _, button, note = keys
        w = mouse_glyph(draw, x, y - 1, button, h=h + 2)
        label = ("RIGHT" if button == "right" else "LEFT") + " BUTTON"
        draw.text((x + w + 10, y + h / 2 - 7), label, font=key_font, fill=rgba(WHITE), anchor="lm")
        draw.text((x + w + 10, y + h / 2 + 9), note, font=note_font, fill=rgba(PLAYER), anchor="lm")
        return w + 10 + key_font.getlength(label)
    cx = x
    for key in keys:
        cx += keycap(draw, cx, y, key, key_font, h=h) + 6
    return cx - x


# ---- title ------------------------------------------------------------------------------

def logo(entry):
    """The makers' logo: a hexagonal emblem holding a vision cone drawn as a V, and the makers' name."""
    w, h = entry["size"]
    s = SUPER
    img = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 255))
    d = ImageDraw.Draw(img)
    cx, cy, r = w * s / 2, h * s * 0.40, w * s * 0.25
    hexagon = [(cx + r * math.cos(math.radians(90 + 60 * k)), cy + r * math.sin(math.radians(90 + 60 * k)))
               for k in range(6)]
    d.polygon(hexagon, fill=rgba(mix(INK, SLATE, 0.6)))
    d.line(hexagon + [hexagon[0]], fill=rgba(PLAYER), width=int(7 * s), joint="curve")
    inner = [(cx + (x - cx) * 0.84, cy + (y - cy) * 0.84) for x, y in hexagon]
    d.line(inner + [inner[0]], fill=rgba(mix(PLAYER, INK, 0.55)), width=int(2 * s))
    # a vision cone opening upwards from a point: the V of the name
    apex = (cx, cy + r * 0.62)
    spread = math.radians(30)
    length = r * 1.5
    cone = [apex]
    for k in range(33):
        a = -math.pi / 2 - spread + 2 * spread * k / 32
        cone.append((apex[0] + math.cos(a) * length, apex[1] + math.sin(a) * length))
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).polygon(cone, fill=255)
    fade = Image.radial_gradient("L").resize((int(2 * length), int(2 * length)), Image.BICUBIC)
    fade = fade.point(lambda v: max(0, 235 - v) * 200 // 235)
    glow = Image.new("L", img.size, 0)
    glow.paste(fade, (int(apex[0] - length), int(apex[1] - length)))
    hex_mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(hex_mask).polygon(inner, fill=255)
    mask = ImageChops.multiply(ImageChops.multiply(mask, glow), hex_mask)
    cone_layer = Image.new("RGBA", img.size, rgba(PLAYER))
    cone_layer.putalpha(mask)
    img.alpha_composite(cone_layer)
    d = ImageDraw.Draw(img)
    for dist in (0.45, 0.75, 1.05):
        rr = r * dist
        d.arc((apex[0] - rr, apex[1] - rr, apex[0] + rr, apex[1] + rr), -90 - 30, -90 + 30,
              fill=rgba(mix(PLAYER, WHITE, 0.3), 160), width=int(2 * s))
    edge = r * 1.02
    for side in (-1, 1):
        a = -math.pi / 2 + side * spread
        d.line([apex, (apex[0] + math.cos(a) * edge, apex[1] + math.sin(a) * edge)], fill=rgba(WHITE),
               width=int(14 * s))
    d.ellipse((apex[0] - 13 * s, apex[1] - 13 * s, apex[0] + 13 * s, apex[1] + 13 * s), fill=rgba(WHITE))
    d.ellipse((apex[0] - 6 * s, apex[1] - 6 * s, apex[0] + 6 * s, apex[1] + 6 * s), fill=rgba(PLAYER))
    img = reduced(img)
    d = ImageDraw.Draw(img)
    name = font(FONT_BODY, 40)
    spaced_text(d, (w / 2, h * 0.80), "the Vexlor developers", name, rgba(WHITE), 2, anchor="ms")
    d.line([(w * 0.30, h * 0.84), (w * 0.70, h * 0.84)], fill=rgba(PLAYER), width=2)
    return img


def word_sheet(entry, words, align="centre", pad=8, max_cap=24):
    """A sheet of menu words, one per band, for pictures drawn at half their pixel size.

    words: each a string or a list of (text, colour) parts. Light lettering with a dark rim
    on a transparent background, all words of a sheet at one size.
    """
    w, h = entry["size"]
    n = entry["frames_v"]
    bw, bh = w // 2, h // n // 2
    margin = band_margin_rows(bh)
    parts = [[(word, WHITE)] if isinstance(word, str) else word for word in words]
    longest = max(parts, key=lambda p: font(FONT_HEAD, 40).getlength("".join(t for t, _ in p)))
    longest = "".join(t for t, _ in longest)
    size = 60
    while size > 8:
        f = font(FONT_HEAD, size)
        if f.getlength(longest) + 2 <= bw - 2 * pad and cap_height(f) <= min(max_cap, bh - 2 * margin - 6):
            break
        size -= 1
    fnt = font(FONT_HEAD, size)
    baseline = bh / 2 + cap_height(fnt) / 2
    bands = []
    for word in parts:
        band = new_rgba(bw, bh)
        d = ImageDraw.Draw(band)
        total = sum(fnt.getlength(t) for t, _ in word)
        x = pad + 1 if align == "left" else (bw - total) / 2
        for text, colour in word:
            d.text((x, baseline), text, font=fnt, fill=rgba(colour), anchor="ls",
                   stroke_width=1, stroke_fill=rgba(OUTLINE, 230))
            x += fnt.getlength(text)
        bands.append(band)
    return doubled(stack_bands(bands))


def start_words(entry):
    """The five title menu words, top to bottom in the order of the title's menu."""
    return word_sheet(entry, ["START", "CREDITS", "INSTRUCTIONS", "OPTIONS", "EXIT"], align="left")


# A small facility for the key art: '#' walls, '.' floor, 'c' crate; 50-pixel cells as in a mission.
FACILITY = [
    "##########################",
    "#........#.......#.......#",
    "#..c.....#.......#..cc...#",
    "#...##...#..........##...#",
    "#...##...#####..###.##...#",
    "#..............#.........#",
    "#######..#.....#....######",
    "#........#.....c....#....#",
    "#........#####..#...#....#",
    "#..##...........#........#",
    "#..##....#......####..####",
    "#........#..........c....#",
    "####..####..##......#....#",
    "#...................#...##",
    "##########################",
]
CELL = 50


def facility_wall(col, row):
    if row < 0 or row >= len(FACILITY) or col < 0 or col >= len(FACILITY[0]):
        return True
    return FACILITY[row][col] == "#"


def cast_cone(ox, oy, heading, spread, reach, rays=200):
    """The outline of a vision cone from (ox, oy), cut short by the walls (image coordinates)."""
    points = [(ox, oy)]
    for k in range(rays + 1):
        a = math.radians(heading - spread / 2 + spread * k / rays)
        dx, dy = math.cos(a), math.sin(a)
        dist = 0.0
        while dist < reach:
            dist += 2.0
            if facility_wall(int((ox + dx * dist) // CELL), int((oy + dy * dist) // CELL)):
                break
        points.append((ox + dx * dist, oy + dy * dist))
    return points


def draw_cone(img, ox, oy, heading, spread, reach, colour, strength):
    """A vision cone fading with distance, composited over img (both at the same scale)."""
    mask = Image.new("L", img.size, 0)
    s = img.width // 1280
    ImageDraw.Draw(mask).polygon([(x * s, y * s) for x, y in cast_cone(ox, oy, heading, spread, reach)],
                                 fill=255)
    fade = Image.radial_gradient("L").resize((int(2 * reach * s), int(2 * reach * s)), Image.BICUBIC)
    fade = fade.point(lambda v: int(strength * max(0, 255 - v) ** 1.0))
    full = Image.new("L", img.size, 0)
    full.paste(fade, (int((ox - reach) * s), int((oy - reach) * s)))
    layer = Image.new("RGBA", img.size, rgba(colour))
    layer.putalpha(ImageChops.multiply(mask, full))
    img.alpha_composite(layer)


def draw_agent(d, x, y, heading, colour, s, radius=15):
    """A person seen from above (as the mission sprites): shoulders, head and a facing mark."""
    a = math.radians(heading)
    fx, fy = math.cos(a), math.sin(a)
    px, py = -fy, fx
    x, y, r = x * s, y * s, radius * s
    d.ellipse((x - r, y - r, x + r, y + r), fill=rgba(mix(colour, INK, 0.45)), outline=rgba(colour), width=2 * s)
    d.polygon([(x + fx * r * 1.5, y + fy * r * 1.5), (x + px * r * 0.5, y + py * r * 0.5),
               (x - px * r * 0.5, y - py * r * 0.5)], fill=rgba(colour))
    d.ellipse((x - r * 0.45, y - r * 0.45, x + r * 0.45, y + r * 0.45), fill=rgba(mix(colour, WHITE, 0.3)))


def start_screen(entry):
    """Key art: a facility seen from above with guards' vision cones, the title, and a calm
    dark left side for the menu words (x 150, rows 420 to 660 of the picture, 60 apart)."""
    w, h = entry["size"]
    s = 2
    img = Image.new("RGBA", (w * s, h * s), rgba(mix(INK, SLATE, 0.35)))
    d = ImageDraw.Draw(img)
    grid(d, w * s, h * s, CELL * s // 2, rgba(mix(INK, SLATE, 0.55)))
    grid(d, w * s, h * s, CELL * s, rgba(mix(INK, SLATE, 0.8)))
    walls = Image.new("L", img.size, 0)
    wd = ImageDraw.Draw(walls)
    for row, line in enumerate(FACILITY):
        for col, ch in enumerate(line):
            if ch == "#":
                wd.rectangle((col * CELL * s, row * CELL * s, (col + 1) * CELL * s - 1, (row + 1) * CELL * s - 1),
                             fill=255)
    shadow = Image.new("RGBA", img.size, (0, 0, 0, 255))
    shadow.putalpha(soft(ImageChops.offset(walls, 8 * s, 10 * s), 8 * s).point(lambda v: v * 170 // 255))
    img.alpha_composite(shadow)
    wall_layer = Image.new("RGBA", img.size, rgba(mix(STEEL, INK, 0.45)))
    wall_layer.putalpha(walls)
    img.alpha_composite(wall_layer)
    d = ImageDraw.Draw(img)
    edge = rgba(mix(STEEL, FOG, 0.25))
    for row, line in enumerate(FACILITY):
        for col, ch in enumerate(line):
            x0, y0 = col * CELL * s, row * CELL * s
            x1, y1 = x0 + CELL * s - 1, y0 + CELL * s - 1
            if ch == "#":
                if not facility_wall(col, row - 1):
                    d.line([(x0, y0), (x1, y0)], fill=edge, width=2 * s)
                if not facility_wall(col, row + 1):
                    d.line([(x0, y1), (x1, y1)], fill=edge, width=2 * s)
                if not facility_wall(col - 1, row):
                    d.line([(x0, y0), (x0, y1)], fill=edge, width=2 * s)
                if not facility_wall(col + 1, row):
                    d.line([(x1, y0), (x1, y1)], fill=edge, width=2 * s)
            elif ch == "c":
                d.rectangle((x0 + 9 * s, y0 + 9 * s, x1 - 9 * s, y1 - 9 * s), fill=rgba(mix(SLATE, STEEL, 0.4)),
                            outline=rgba(STEEL), width=2 * s)
                d.line([(x0 + 9 * s, y0 + 9 * s), (x1 - 9 * s, y1 - 9 * s)], fill=rgba(STEEL), width=2 * s)
    # the exit marker at the lower right
    ex, ey = 23 * CELL * s, 11 * CELL * s
    d.rectangle((ex + 8 * s, ey + 8 * s, ex + 42 * s, ey + 42 * s), outline=rgba(OBJECTIVE), width=3 * s)
    d.polygon([(ex + 16 * s, ey + 25 * s), (ex + 32 * s, ey + 15 * s), (ex + 32 * s, ey + 35 * s)],
              fill=rgba(OBJECTIVE))
    guards = [(1012, 262, 150, 70, 380), (1175, 475, 180, 62, 360), (560, 262, 350, 60, 420)]
    for gx, gy, heading, spread, reach in guards:
        draw_cone(img, gx, gy, heading, spread, reach, GUARD, 0.55)
    d = ImageDraw.Draw(img)
    for gx, gy, heading, _, _ in guards:
        draw_agent(d, gx, gy, heading, GUARD, s)
    draw_agent(d, 870, 610, 300, PLAYER, s)
    # sprint noise ring around the player
    d.ellipse(((870 - 45) * s, (610 - 45) * s, (870 + 45) * s, (610 + 45) * s), outline=rgba(PLAYER, 110), width=2 * s)
    img = img.resize((w, h), Image.LANCZOS)
    # darken the left side so the title and the menu words read
    ramp = Image.new("L", (w, 1))
    ramp.putdata([int(245 * max(0.0, min(1.0, (780.0 - x) / 380.0)) ** 0.8) for x in range(w)])
    shade = ramp.resize((w, h))
    black = Image.new("RGBA", (w, h), rgba(INK))
    black.putalpha(shade)
    img.alpha_composite(black)
    vignette(img, 0.6)
    scanlines(img)
    d = ImageDraw.Draw(img)
    glow_text(img, (78, 235), "VEXLOR", font(FONT_HEAD, 150), WHITE, PLAYER, spacing=10, radius=12)
    d = ImageDraw.Draw(img)
    d.rectangle((82, 262, 470, 265), fill=rgba(PLAYER))
    spaced_text(d, (84, 298), "TOP-DOWN STEALTH", font(FONT_MONO, 20), rgba(FOG), 4)
    # a quiet rule beside the menu column with a tick at every word
    d.line([(22, 395), (22, 685)], fill=rgba(PLAYER, 120), width=2)
    for y in (420, 480, 540, 600, 660):
        d.line([(14, y), (30, y)], fill=rgba(PLAYER, 200), width=2)
    hint_row(d, 1010, 672, [("UP / DOWN", "choose"), ("ENTER", "confirm")],
             font(FONT_MONO, 14), font(FONT_BODY, 16))
    return img.convert("RGB")


# ---- level select ---------------------------------------------------------------------------

def land_mask(w, h, seed=7):
    """Stylised continents: smooth noise of two octaves, cut at a level (fixed seed)."""
    rnd = random.Random(seed)
    octaves = []
    for rows in (9, 26):
        cols = rows * 16 // 9
        noise = Image.new("L", (cols, rows))
        noise.putdata([int(rnd.random() * 255) for _ in range(cols * rows)])
        octaves.append(noise.resize((w, h), Image.BICUBIC).filter(ImageFilter.GaussianBlur(w / cols / 3)))
    total = Image.blend(octaves[0], octaves[1], 0.3).filter(ImageFilter.GaussianBlur(3))
    return total.point(lambda v: 255 if v > 138 else 0)


def world_map(entry):
    """A dark world map with a coordinate grid; the mission icons and the back arrow sit on it."""
    w, h = entry["size"]
    img = Image.new("RGBA", (w, h), rgba(mix(INK, (10, 24, 34), 0.6)))
    d = ImageDraw.Draw(img)
    grid(d, w, h, 40, rgba(mix(INK, PLAYER, 0.06)))
    land = land_mask(w, h)
    land_fill = Image.new("RGBA", (w, h), rgba(mix(SLATE, (36, 52, 58), 0.5)))
    land_fill.putalpha(land)
    img.alpha_composite(land_fill)
    # hatching on the land
    hatch = new_rgba(w, h)
    hd = ImageDraw.Draw(hatch)
    for x in range(-h, w, 9):
        hd.line([(x, h), (x + h, 0)], fill=rgba(mix(SLATE, STEEL, 0.5), 70), width=1)
    hatch.putalpha(ImageChops.multiply(hatch.getchannel("A"), land))
    img.alpha_composite(hatch)
    coast = land.filter(ImageFilter.FIND_EDGES).filter(ImageFilter.MaxFilter(3))
    coast_layer = Image.new("RGBA", (w, h), rgba(PLAYER))
    coast_layer.putalpha(coast.point(lambda v: 150 if v > 0 else 0))
    img.alpha_composite(coast_layer)
    d = ImageDraw.Draw(img)
    small = font(FONT_MONO, 12)
    for x in range(0, w + 1, 160):
        d.line([(x, 0), (x, h)], fill=rgba(mix(INK, PLAYER, 0.22)), width=1)
        lon = int(round(-180 + 360.0 * x / w))
        label = "%d%s" % (abs(lon), "W" if lon < 0 else ("E" if lon > 0 else ""))
        if 420 < x < 860:
            continue  # the hint row sits there
        d.text((x + 4, h - 30), label, font=small, fill=rgba(mix(FOG, INK, 0.3)))
    for y in range(0, h + 1, 120):
        d.line([(0, y), (w, y)], fill=rgba(mix(INK, PLAYER, 0.22)), width=1)
        lat = int(round(90 - 180.0 * y / h))
        label = "%d%s" % (abs(lat), "N" if lat > 0 else ("S" if lat < 0 else ""))
        d.text((w - 8, y + 4), label, font=small, fill=rgba(mix(FOG, INK, 0.3)), anchor="ra")
    # routes between the mission sites (screen positions of the icons' centres)
    sites = [(400, 260), (760, 370), (1020, 290)]
    for (x0, y0), (x1, y1) in zip(sites, sites[1:]):
        steps = int(math.hypot(x1 - x0, y1 - y0) // 14)
        for k in range(0, steps, 2):
            a, b = k / steps, (k + 1) / steps
            d.line([(x0 + (x1 - x0) * a, y0 + (y1 - y0) * a), (x0 + (x1 - x0) * b, y0 + (y1 - y0) * b)],
                   fill=rgba(WARN, 150), width=2)
    for x, y in sites:
        d.ellipse((x - 120, y - 120, x + 120, y + 120), outline=rgba(PLAYER, 40), width=1)
    vignette(img, 0.75)
    scanlines(img)
    d = ImageDraw.Draw(img)
    spaced_text(d, (640, 52), "SELECT MISSION", font(FONT_HEAD, 34), rgba(WHITE), 6, anchor="ms",
                stroke=1, stroke_fill=rgba(OUTLINE))
    d.line([(470, 64), (810, 64)], fill=rgba(PLAYER), width=2)
    hint_row(d, 640, 672, [("LEFT / RIGHT", "choose"), ("ENTER", "confirm")],
             font(FONT_MONO, 14), font(FONT_BODY, 16))
    return img.convert("RGB")


def back_arrow(entry):
    """Left: the arrow (slides left while selected); right: its resting base with the word BACK."""
    w, h = entry["size"]
    fw = w // entry["frames_u"]
    s = SUPER
    arrow = new_rgba(fw * s, h * s)
    d = ImageDraw.Draw(arrow)
    c = fw * s / 2
    cy = h * s * 0.44
    pts = [(c - 30 * s, cy), (c + 2 * s, cy - 26 * s), (c + 2 * s, cy - 11 * s), (c + 28 * s, cy - 11 * s),
           (c + 28 * s, cy + 11 * s), (c + 2 * s, cy + 11 * s), (c + 2 * s, cy + 26 * s)]
    d.polygon(pts, fill=rgba(WHITE), outline=rgba(OUTLINE), width=2 * s)
    base = new_rgba(fw * s, h * s)
    d = ImageDraw.Draw(base)
    r = 46 * s
    d.ellipse((c - r, cy - r, c + r, cy + r), fill=rgba(mix(INK, SLATE, 0.5), 220), outline=rgba(PLAYER), width=3 * s)
    r2 = 38 * s
    d.ellipse((c - r2, cy - r2, c + r2, cy + r2), outline=rgba(mix(PLAYER, INK, 0.55)), width=s)
    base = reduced(base)
    arrow = reduced(arrow)
    d = ImageDraw.Draw(base)
    d.rectangle((fw / 2 - 26, h - 26, fw / 2 + 26, h - 8), fill=rgba(mix(INK, SLATE, 0.5), 230),
                outline=rgba(PLAYER), width=1)
    d.text((fw / 2, h - 17), "BACK", font=font(FONT_HEAD, 15), fill=rgba(WHITE), anchor="mm")
    return row_frames([arrow, base])


def level_icon(entry):
    """Mission icons: 1 assassination, 2 sabotage, 3 reconnaissance (by file)."""
    mission = {"AssasLevel.png": 1, "SaboLevel.png": 2, "ReconLevel.png": 3}[entry["file"]]
    w, h = entry["size"]
    return mission_badge(w, mission)


def sight_line(entry):
    """The two thin lines of the level select's gun sight: one flat, opaque colour."""
    return Image.new("RGBA", entry["size"], (255, 96, 48, 255))


# Bands of the description sheet in the order the level select picks them: missions 1, 3, 2.
DESCRIPTIONS = [
    (1, "ASSASSINATION", "Eliminate the marked officer, then reach the exit."),
    (3, "RECONNAISSANCE", "Inspect three sites unseen, then reach the exit."),
    (2, "SABOTAGE", "Plant three bombs, escape within 30 seconds."),
]


def level_descriptions(entry):
    """Three description panels stacked, drawn at half size beside the selected icon.

    Each band is lettered at its drawn size (254 columns, 85 rows); the rows are doubled and
    the columns spread to the sheet's width so that every lettered pixel is shown."""
    w, h = entry["size"]
    n = entry["frames_v"]
    bw, bh = entry["drawn"][0], h // n // 2
    margin = band_margin_rows(bh)
    title_font = font(FONT_HEAD, 16)
    tag_font = font(FONT_MONO, 10)
    body_font = font(FONT_BODY, 12)
    bands = []
    for mission, name, goal in DESCRIPTIONS:
        band = new_rgba(bw, bh)
        d = ImageDraw.Draw(band)
        colour = MISSION_COLOUR[mission]
        box = (1, margin, bw - 2, bh - 1 - margin)
        d.rectangle(box, fill=rgba(mix(INK, SLATE, 0.4), 240), outline=rgba(mix(STEEL, FOG, 0.3)), width=1)
        d.rectangle((box[0], box[1], box[0] + 3, box[3]), fill=rgba(colour))
        d.text((box[0] + 10, box[1] + 17), name, font=title_font, fill=rgba(WHITE), anchor="ls")
        d.text((box[2] - 6, box[1] + 16), "MISSION %d" % mission, font=tag_font, fill=rgba(colour), anchor="rs")
        y = box[1] + 33
        for line in wrap(goal, body_font, bw - 22):
            d.text((box[0] + 10, y), line, font=body_font, fill=rgba(mix(FOG, WHITE, 0.4)), anchor="ls")
            y += 15
        bands.append(band)
    sheet = stack_bands(bands)
    sheet = sheet.resize((bw, h), Image.NEAREST)
    return spread_columns(sheet, w)


def progress_plates(entry):
    """Progress.png: the plate under a mission icon, lettered at the size shown:
    not yet won (dim), then won as OPERATIVE, SHADOW and GHOST (a check, the
    rating in its colour, and BEST over the lower line where the game prints
    the best time from x 100)."""
    fw, fh = entry["size"][0] // entry["frames_u"], entry["size"][1]
    head = font(FONT_HEAD, 19)
    small = font(FONT_HEAD, 13)
    frames = []
    for k in range(entry["frames_u"]):
        plate = new_rgba(fw, fh)
        d = ImageDraw.Draw(plate)
        box = (2, 2, fw - 3, fh - 3)
        if k == 0:
            d.rounded_rectangle(box, 6, fill=rgba(mix(INK, SLATE, 0.4), 215), outline=rgba(STEEL), width=1)
            d.ellipse((14, fh / 2 - 10, 34, fh / 2 + 10), outline=rgba(FOG), width=2)
            d.text((46, fh / 2), "NOT YET WON", font=head, fill=rgba(FOG), anchor="lm")
        else:
            word, colour = RATINGS[k - 1]
            d.rounded_rectangle(box, 6, fill=rgba(mix(INK, SLATE, 0.5), 235), outline=rgba(colour), width=2)
            d.rectangle((box[0] + 1, box[1] + 6, box[0] + 4, box[3] - 6), fill=rgba(colour))
            big = Image.new("RGBA", (36 * SUPER, 36 * SUPER), (0, 0, 0, 0))
            b = ImageDraw.Draw(big)
            b.ellipse((2 * SUPER, 2 * SUPER, 34 * SUPER, 34 * SUPER), fill=rgba(mix(OBJECTIVE, INK, 0.55)),
                      outline=rgba(OBJECTIVE), width=2 * SUPER)
            b.line([(10 * SUPER, 18 * SUPER), (16 * SUPER, 24 * SUPER), (26 * SUPER, 12 * SUPER)],
                   fill=rgba(WHITE), width=4 * SUPER, joint="curve")
            plate.alpha_composite(big.resize((36, 36), Image.LANCZOS), (8, (fh - 36) // 2))
            d.text((52, 22), word, font=head, fill=rgba(colour), anchor="lm")
            d.text((52, 45), "BEST", font=small, fill=rgba(FOG), anchor="lm")
        frames.append(plate)
    return row_frames(frames)


# ---- instructions and credits -------------------------------------------------------------

def controls_block(d, x, y, bottom, width, key_w, key_font, note_font, text_font, line_h, short, key_h=30):
    """The list of controls between y and bottom; rows of more lines get more room."""
    rows = [(keys, wrap(short_text if short else text, text_font, width - key_w))
            for keys, text, short_text in CONTROLS]
    extra = sum(len(lines) - 1 for _, lines in rows)
    base = (bottom - y - extra * line_h) / float(len(rows))
    for keys, lines in rows:
        row_h = base + (len(lines) - 1) * line_h
        top = y + (row_h - key_h) / 2
        draw_keys(d, x, int(top), keys, key_font, note_font, h=key_h)
        ty = y + row_h / 2 - (len(lines) - 1) * line_h / 2
        for line in lines:
            d.text((x + key_w, ty), line, font=text_font, fill=rgba(WHITE), anchor="lm")
            ty += line_h
        y += row_h


def missions_block(img, x, y, width, card_h, icon, name_font, text_font, line_h, short):
    d = ImageDraw.Draw(img)
    for mission, name, goal, short_goal in MISSIONS:
        colour = MISSION_COLOUR[mission]
        badge = mission_badge(icon, mission, with_number=False)
        img.alpha_composite(badge, (int(x), int(y + (card_h - icon) / 2 - 4)))
        d = ImageDraw.Draw(img)
        tx = x + icon + 10
        d.text((tx, y + 20), "MISSION %d  %s" % (mission, name), font=name_font, fill=rgba(colour), anchor="ls")
        ty = y + 20 + line_h + 2
        for line in wrap(short_goal if short else goal, text_font, width - icon - 10):
            d.text((tx, ty), line, font=text_font, fill=rgba(WHITE), anchor="ls")
            ty += line_h
        y += card_h


def heading(d, x, y, text, fnt, colour=PLAYER, width=None):
    spaced_text(d, (x, y), text, fnt, rgba(colour), 3)
    if width:
        d.line([(x, y + 8), (x + width, y + 8)], fill=rgba(mix(colour, INK, 0.5)), width=1)


def instructions(entry):
    """The full-screen instructions: the controls and the three mission goals."""
    w, h = entry["size"]
    img = dark_backdrop(w, h)
    d = ImageDraw.Draw(img)
    spaced_text(d, (60, 74), "INSTRUCTIONS", font(FONT_HEAD, 46), rgba(WHITE), 4)
    spaced_text(d, (1220, 74), "VEXLOR", font(FONT_MONO, 20), rgba(FOG), 4, anchor="rs")
    d.rectangle((60, 90, 1220, 92), fill=rgba(PLAYER))
    panel(d, (40, 118, 660, 640))
    panel(d, (690, 118, 1240, 640))
    heading(d, 64, 152, "CONTROLS", font(FONT_HEAD, 22), width=570)
    controls_block(d, 64, 166, 632, 580, 196, font(FONT_MONO, 14), font(FONT_MONO, 11), font(FONT_BODY, 16),
                   20, short=False)
    heading(d, 714, 152, "MISSIONS", font(FONT_HEAD, 22), width=500)
    missions_block(img, 712, 172, 510, 132, 96, font(FONT_HEAD, 20), font(FONT_BODY, 17), 22, short=False)
    d = ImageDraw.Draw(img)
    tip = "Stay out of the guards' vision cones: walls cut them short. A fallen agent starts again at the entry point."
    ty = 585
    for line in wrap(tip, font(FONT_BODY, 15), 500):
        d.text((714, ty), line, font=font(FONT_BODY, 15), fill=rgba(FOG), anchor="ls")
        ty += 20
    footer(d, w, 682, "Press Enter to return")
    return img.convert("RGB")


def footer(d, w, y, text):
    """The centred 'press a key' line at the bottom of a screen."""
    fnt = font(FONT_BODY_BOLD, 20)
    tw = fnt.getlength(text)
    d.text((w / 2, y), text, font=fnt, fill=rgba(WHITE), anchor="mm")
    for side in (-1, 1):
        x = w / 2 + side * (tw / 2 + 18)
        d.polygon([(x, y - 6), (x + side * 9, y), (x, y + 6)], fill=rgba(PLAYER))
        d.line([(x + side * 16, y), (x + side * 120, y)], fill=rgba(mix(PLAYER, INK, 0.5)), width=1)


CREDITS = [
    ("THIRD-PARTY COMPONENTS",
     ["SDL2  \u00b7  SDL2_image  \u00b7  SDL2_mixer  \u00b7  GLEW",
      "OpenGL (Mesa)  \u00b7  FreeType  \u00b7  fontconfig  \u00b7  libvorbis"]),
    ("FONTS",
     ["DejaVu Sans, Sans Condensed, Sans Mono (Bitstream Vera licence,",
      "DejaVu changes in the public domain)  \u00b7  Bebas Neue (SIL Open Font Licence)"]),
    ("PICTURES AND SOUNDS",
     ["made for this game by our own generators,",
      "with Pillow, vorbis-tools and SoX"]),
]


def credits(entry):
    """The credits: the game, its makers, its engine, third-party components and fonts."""
    w, h = entry["size"]
    img = dark_backdrop(w, h)
    # a faint cone opening from the top centre behind the text
    cone = Image.new("L", (w, h), 0)
    ImageDraw.Draw(cone).polygon([(w / 2, -40), (w / 2 - 560, h), (w / 2 + 560, h)], fill=255)
    fade = Image.linear_gradient("L").resize((w, h)).point(lambda v: int((255 - v) * 0.10))
    layer = Image.new("RGBA", (w, h), rgba(PLAYER))
    layer.putalpha(ImageChops.multiply(cone, fade))
    img.alpha_composite(layer)
    d = ImageDraw.Draw(img)
    glow_text(img, (w / 2, 150), "VEXLOR", font(FONT_HEAD, 96), WHITE, PLAYER, spacing=8, anchor="ms", radius=10)
    d = ImageDraw.Draw(img)
    d.text((w / 2, 198), "made by the Vexlor developers", font=font(FONT_BODY, 26), fill=rgba(WHITE), anchor="ms")
    d.text((w / 2, 232), "built on our own Tavrel Engine", font=font(FONT_BODY, 19), fill=rgba(FOG), anchor="ms")
    panel(d, (230, 272, 1050, 626))
    y = 316
    for title, lines in CREDITS:
        spaced_text(d, (w / 2, y), title, font(FONT_HEAD, 20), rgba(PLAYER), 3, anchor="ms")
        y += 32
        for line in lines:
            d.text((w / 2, y), line, font=font(FONT_BODY, 19), fill=rgba(WHITE), anchor="ms")
            y += 27
        y += 22
    footer(d, w, 672, "Press Enter to return")
    return img.convert("RGB")


# ---- pause menu, options, quit confirmation ---------------------------------------------------

def menu_panel(w, h, title, alpha=255, title_y=78):
    """The common frame of the pause menu screens, with the title at the top."""
    img = new_rgba(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), fill=rgba(mix(INK, SLATE, 0.55), alpha))
    grid(d, w, h, 32, rgba(mix(INK, SLATE, 0.85), alpha))
    d.rectangle((0, 0, w - 1, h - 1), outline=rgba(mix(INK, STEEL, 0.5), alpha), width=2)
    d.rectangle((4, 4, w - 5, h - 5), outline=rgba(STEEL), width=2)
    brackets(d, (8, 8, w - 9, h - 9), 34, 4, rgba(PLAYER))
    if title:
        glow_text(img, (w / 2, title_y), title, font(FONT_HEAD, 50), WHITE, PLAYER, spacing=8, anchor="ms", radius=7)
        d = ImageDraw.Draw(img)
        tw = text_width(font(FONT_HEAD, 50), title, 8)
        d.line([(w / 2 - tw / 2 - 120, title_y + 18), (w / 2 + tw / 2 + 120, title_y + 18)],
               fill=rgba(PLAYER), width=2)
    return img


def pause_panel(entry):
    """The pause panel: title and frame; entries go in the middle column (x 380 to 690)."""
    w, h = entry["size"]
    img = menu_panel(w, h, "PAUSED", alpha=240, title_y=80)
    d = ImageDraw.Draw(img)
    key_font, text_font = font(FONT_MONO, 14), font(FONT_BODY, 17)
    spaced_text(d, (60, 200), "MENU", font(FONT_HEAD, 18), rgba(PLAYER), 3)
    for k, (key, text) in enumerate([("UP / DOWN", "choose"), ("ENTER", "confirm"), ("ESCAPE", "resume")]):
        y = 222 + k * 52
        kw = keycap(d, 60, y, key, key_font)
        d.text((60 + kw + 12, y + 14), text, font=text_font, fill=rgba(FOG), anchor="lm")
    d.line([(350, 150), (350, 500)], fill=rgba(mix(PLAYER, INK, 0.6)), width=1)
    d.line([(710, 150), (710, 500)], fill=rgba(mix(PLAYER, INK, 0.6)), width=1)
    # a small radar with a sweeping cone on the right
    radar = new_rgba(200 * SUPER, 200 * SUPER)
    rd = ImageDraw.Draw(radar)
    c = 100 * SUPER
    for r in (90, 62, 34):
        rd.ellipse((c - r * SUPER, c - r * SUPER, c + r * SUPER, c + r * SUPER),
                   outline=rgba(mix(PLAYER, INK, 0.4)), width=2 * SUPER)
    rd.line([(c - 90 * SUPER, c), (c + 90 * SUPER, c)], fill=rgba(mix(PLAYER, INK, 0.6)), width=SUPER)
    rd.line([(c, c - 90 * SUPER), (c, c + 90 * SUPER)], fill=rgba(mix(PLAYER, INK, 0.6)), width=SUPER)
    rd.pieslice((c - 88 * SUPER, c - 88 * SUPER, c + 88 * SUPER, c + 88 * SUPER), 290, 330, fill=rgba(GUARD, 90))
    rd.ellipse((c + 38 * SUPER, c - 46 * SUPER, c + 50 * SUPER, c - 34 * SUPER), fill=rgba(GUARD))
    rd.ellipse((c - 6 * SUPER, c - 6 * SUPER, c + 6 * SUPER, c + 6 * SUPER), fill=rgba(PLAYER))
    img.alpha_composite(reduced(radar), (740, 210))
    d = ImageDraw.Draw(img)
    d.text((840, 440), "MISSION ON HOLD", font=font(FONT_MONO, 13), fill=rgba(FOG), anchor="mm")
    return img


def pause_words(entry):
    """The five pause menu entries, top to bottom."""
    return word_sheet(entry, ["RESUME", "INSTRUCTIONS", "OPTIONS", "RESTART", "QUIT"])


def instructions_page(entry):
    """The instructions inside the pause menu: the controls and the goals, closed with Escape."""
    w, h = entry["size"]
    img = menu_panel(w, h, None)
    d = ImageDraw.Draw(img)
    spaced_text(d, (30, 52), "INSTRUCTIONS", font(FONT_HEAD, 32), rgba(WHITE), 3)
    d.rectangle((30, 62, w - 30, 63), fill=rgba(PLAYER))
    heading(d, 30, 92, "CONTROLS", font(FONT_HEAD, 16), width=420)
    controls_block(d, 30, 100, 432, 440, 152, font(FONT_MONO, 11), font(FONT_MONO, 9), font(FONT_BODY, 13),
                   16, short=True, key_h=26)
    heading(d, 492, 92, "MISSIONS", font(FONT_HEAD, 16), width=330)
    missions_block(img, 488, 104, 340, 104, 64, font(FONT_HEAD, 15), font(FONT_BODY, 13), 17, short=True)
    d = ImageDraw.Draw(img)
    fnt = font(FONT_BODY_BOLD, 16)
    d.text((w / 2, h - 28), "Press Escape to close", font=fnt, fill=rgba(WHITE), anchor="mm")
    tw = fnt.getlength("Press Escape to close")
    for side in (-1, 1):
        x = w / 2 + side * (tw / 2 + 14)
        d.polygon([(x, h - 33), (x + side * 8, h - 28), (x, h - 23)], fill=rgba(PLAYER))
    return img


def options_panel(entry):
    """The options background: title; lines on the left (x 66 to 426), volume bar at x 446 to 646."""
    w, h = entry["size"]
    img = menu_panel(w, h, "OPTIONS", title_y=76)
    d = ImageDraw.Draw(img)
    d.text((546, 288), "Left / Right to change", font=font(FONT_BODY, 15), fill=rgba(FOG), anchor="mm")
    for side in (-1, 1):
        x = 546 + side * 95
        d.polygon([(x, 282), (x + side * 7, 288), (x, 294)], fill=rgba(PLAYER))
    hint_row(d, w / 2, 440, [("UP / DOWN", "choose"), ("ENTER", "switch"), ("ESCAPE", "back")],
             font(FONT_MONO, 12), font(FONT_BODY, 14), gap=22)
    return img


def option_words(entry):
    """The option lines in the order of the options table."""
    value_on, value_off = PLAYER, GUARD
    return word_sheet(entry, [[("SOUND: ", WHITE), ("ON", value_on)], [("SOUND: ", WHITE), ("OFF", value_off)],
                              "VOLUME", "WINDOWED", "FULL SCREEN", "BACK"], align="left", pad=10)


def volume_bar(entry):
    """Six bands: volume level k of 5, from empty (band 0) to full (band 5)."""
    w, h = entry["size"]
    n = entry["frames_v"]
    bw, bh = w // 2, h // n // 2
    margin = band_margin_rows(bh)
    top, bottom = margin + 3, bh - margin - 3
    cells = 5
    gap = 6
    cell_w = (bw - 8 - gap * (cells - 1)) / cells
    bands = []
    for level in range(n):
        band = new_rgba(bw, bh)
        d = ImageDraw.Draw(band)
        for k in range(cells):
            x0 = 4 + k * (cell_w + gap)
            y0 = bottom - (bottom - top) * (0.45 + 0.55 * (k + 1) / cells)
            box = (int(x0), int(y0), int(x0 + cell_w), bottom)
            if k < level:
                d.rectangle(box, fill=rgba(PLAYER), outline=rgba(OUTLINE), width=1)
                d.rectangle((box[0] + 1, box[1] + 1, box[2] - 1, box[1] + 3), fill=rgba(mix(PLAYER, WHITE, 0.5)))
            else:
                d.rectangle(box, fill=rgba(mix(INK, SLATE, 0.5), 220), outline=rgba(mix(STEEL, FOG, 0.3)), width=2)
        bands.append(band)
    return doubled(stack_bands(bands))


def quit_panel(entry):
    """Asks whether to go back to the world map; the yes and no words go on rows 300 to 380."""
    w, h = entry["size"]
    img = menu_panel(w, h, None)
    d = ImageDraw.Draw(img)
    cx = w / 2
    tri = new_rgba(120 * SUPER, 100 * SUPER)
    td = ImageDraw.Draw(tri)
    S = SUPER
    td.polygon([(60 * S, 8 * S), (108 * S, 92 * S), (12 * S, 92 * S)], fill=rgba(WARN))
    td.polygon([(60 * S, 24 * S), (96 * S, 86 * S), (24 * S, 86 * S)], fill=rgba(mix(INK, SLATE, 0.5)))
    td.rectangle((56 * S, 42 * S, 64 * S, 70 * S), fill=rgba(WARN))
    td.rectangle((56 * S, 75 * S, 64 * S, 82 * S), fill=rgba(WARN))
    img.alpha_composite(reduced(tri), (int(cx - 60), 42))
    d = ImageDraw.Draw(img)
    d.text((cx, 196), "Return to the world map?", font=font(FONT_HEAD, 40), fill=rgba(WHITE), anchor="ms")
    d.text((cx, 240), "Progress in this mission will be lost.", font=font(FONT_BODY, 20), fill=rgba(FOG), anchor="ms")
    d.line([(cx - 260, 268), (cx + 260, 268)], fill=rgba(mix(WARN, INK, 0.4)), width=2)
    hint_row(d, cx, 430, [("LEFT / RIGHT", "choose"), ("ENTER", "confirm"), ("ESCAPE", "cancel")],
             font(FONT_MONO, 12), font(FONT_BODY, 14), gap=22)
    return img


def yes_no(entry):
    """The confirmation's two answers."""
    return word_sheet(entry, ["YES", "NO"], max_cap=22)
