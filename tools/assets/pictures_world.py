"""Mission pictures: sprites, overlays, HUD and the window icon.

One function per picture family (the `family` column of picture_table). Each
takes its table entry and returns a PIL image of the entry's size. Sizes and
frame counts always come from the entry, never from constants here.

Sprites that turn (player, guards, shots, the aiming line) face +x, to the
right. Shapes are drawn supersampled (SS times larger) and reduced with a box
filter, which gives clean anti-aliased edges at the small sizes the game draws
them at. Anything random uses random.Random with a fixed seed, so every run
writes the same bytes.
"""
import math
import random

from PIL import Image, ImageDraw, ImageChops

import picture_table
import style
from style import (INK, STEEL, FOG, WHITE, PLAYER, GUARD, TARGET, OBJECTIVE, WARN,
                   FONT_HEAD, FONT_BODY_BOLD, FONT_MONO, stack_bands, row_frames, soft)
from picture_table import BAND_MARGIN

SS = 4  # supersampling factor of every Pen

# a few mission-only shades next to the shared palette
BRASS = (214, 170, 80)
COPPER = (190, 110, 60)
OLIVE = (88, 98, 58)
GUARD_DARK = (120, 78, 24)
TARGET_DARK = (120, 18, 26)
GOLD = (240, 196, 80)
GUN = (28, 30, 34)
SKIN = (196, 150, 118)
WOOD = (92, 66, 46)
PAPER = (226, 222, 206)


# ---- helpers --------------------------------------------------------------------

def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (int(alpha),)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class Pen:
    """Draws in final-pixel coordinates on an SS-times larger transparent canvas.

    Shapes in translucent colours are blended over what is already drawn (PIL's
    own drawing would replace the pixels instead).
    """

    def __init__(self, w, h, ss=SS, background=(0, 0, 0, 0)):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), background)
        self.d = ImageDraw.Draw(self.img)

    def _paint(self, colours, fn):
        if all(col is None or len(col) < 4 or col[3] == 255 for col in colours):
            fn(self.d)
            return
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        fn(ImageDraw.Draw(layer))
        self.img.alpha_composite(layer)

    def _box(self, x0, y0, x1, y1):
        s = self.ss
        return [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1]

    def _w(self, width):
        return max(1, int(round(width * self.ss)))

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=1.0):
        box = self._box(cx - rx, cy - ry, cx + rx, cy + ry)
        wd = self._w(width) if outline else 0
        self._paint((fill, outline), lambda d: d.ellipse(box, fill=fill, outline=outline, width=wd))

    def circle(self, cx, cy, r, fill=None, outline=None, width=1.0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1.0, radius=0.0):
        box = self._box(x0, y0, x1, y1)
        wd = self._w(width) if outline else 0
        if radius > 0:
            self._paint((fill, outline), lambda d: d.rounded_rectangle(box, radius=radius * self.ss, fill=fill,
                                                                      outline=outline, width=wd))
        else:
            self._paint((fill, outline), lambda d: d.rectangle(box, fill=fill, outline=outline, width=wd))

    def poly(self, pts, fill=None, outline=None, width=1.0):
        s = self.ss
        p = [(x * s, y * s) for x, y in pts]
        if fill:
            self._paint((fill,), lambda d: d.polygon(p, fill=fill))
        if outline:
            self.line(pts + [pts[0]], outline, width)

    def line(self, pts, fill, width=1.0):
        s = self.ss
        p = [(x * s, y * s) for x, y in pts]
        self._paint((fill,), lambda d: d.line(p, fill=fill, width=self._w(width), joint="curve"))

    def arc(self, cx, cy, r, start, end, fill, width=1.0):
        box = self._box(cx - r, cy - r, cx + r, cy + r)
        self._paint((fill,), lambda d: d.arc(box, start, end, fill=fill, width=self._w(width)))

    def text(self, box, text, path, size, fill, stroke=0, stroke_fill=None):
        """Text centred in box, at most size pixels high, shrunk until it fits the box."""
        s = self.ss
        x0, y0, x1, y1 = [v * s for v in box]
        px = int(round(size * s))
        while True:
            fnt = style.font(path, px)
            l, t, r, b = self.d.textbbox((0, 0), text, font=fnt, stroke_width=int(stroke * s))
            if (r - l <= x1 - x0 and b - t <= y1 - y0) or px <= 6:
                break
            px -= 1
        pos = (x0 + (x1 - x0 - (r - l)) / 2 - l, y0 + (y1 - y0 - (b - t)) / 2 - t)
        self._paint((fill, stroke_fill), lambda d: d.text(pos, text, font=fnt, fill=fill,
                                                           stroke_width=int(stroke * s), stroke_fill=stroke_fill))

    def text_left(self, x, cy, text, path, size, fill):
        s = self.ss
        fnt = style.font(path, int(round(size * s)))
        l, t, r, b = self.d.textbbox((0, 0), text, font=fnt)
        pos = (x * s - l, cy * s - (b - t) / 2 - t)
        self._paint((fill,), lambda d: d.text(pos, text, font=fnt, fill=fill))

    def result(self):
        if self.ss == 1:
            return self.img.copy()
        return self.img.resize((self.w, self.h), Image.BOX)


def with_shadow(img, dx=1.5, dy=2.0, blur=1.6, strength=0.55):
    """The picture over a soft dark drop shadow made from its own alpha."""
    alpha = img.getchannel("A").point(lambda a: int(a * strength))
    shadow = Image.new("RGBA", img.size, (0, 0, 0, 0))
    shadow.putalpha(alpha)
    shadow = ImageChops.offset(shadow, int(round(dx)), int(round(dy)))
    shadow = soft(shadow, blur)
    return Image.alpha_composite(shadow, img)


def glow(img, colour, blur, strength=1.0):
    """A soft coloured halo around the opaque parts of img, under img."""
    alpha = soft(img.getchannel("A"), blur).point(lambda a: min(255, int(a * strength)))
    halo = Image.new("RGBA", img.size, rgba(colour, 0))
    halo.putalpha(alpha)
    return Image.alpha_composite(halo, img)


def clear_rows(img, top, bottom):
    """Makes the top and bottom rows of img fully transparent."""
    w, h = img.size
    out = img.copy()
    if top:
        out.paste((0, 0, 0, 0), (0, 0, w, top))
    if bottom:
        out.paste((0, 0, 0, 0), (0, h - bottom, w, h))
    return out


def clear_columns(img, left, right):
    w, h = img.size
    out = img.copy()
    if left:
        out.paste((0, 0, 0, 0), (0, 0, left, h))
    if right:
        out.paste((0, 0, 0, 0), (w - right, 0, w, h))
    return out


def band_margin_rows(band_h):
    return int(math.ceil(band_h * BAND_MARGIN))


def frame_size(entry):
    w, h = entry["size"]
    return w // entry["frames_u"], h // entry["frames_v"]


def finish_bands(bands):
    """Stacks V bands after clearing the band margin of each."""
    m = band_margin_rows(bands[0].size[1])
    return stack_bands([clear_rows(b, m, m) for b in bands])


def finish_frames(frames, margin=1):
    """Places U frames side by side after clearing a thin column at each side."""
    return row_frames([clear_columns(f, margin, margin) for f in frames])


def tile_noise(size, cells, rng):
    """Smooth value noise (L) of size x size that tiles seamlessly, cells x cells lattice."""
    lattice = Image.new("L", (cells, cells))
    lattice.putdata([rng.randrange(256) for _ in range(cells * cells)])
    tiled = Image.new("L", (cells * 3, cells * 3))
    for i in range(3):
        for j in range(3):
            tiled.paste(lattice, (i * cells, j * cells))
    big = tiled.resize((size * 3, size * 3), Image.BICUBIC)
    return big.crop((size, size, 2 * size, 2 * size))


def fractal_noise(size, rng, octaves=((4, 0.45), (8, 0.25), (16, 0.15), (32, 0.1), (64, 0.05))):
    """Sum of tiling noises, normalised to 0..255."""
    acc = [0.0] * (size * size)
    for cells, weight in octaves:
        data = tile_noise(size, cells, rng).getdata()
        for i, v in enumerate(data):
            acc[i] += v * weight
    lo, hi = min(acc), max(acc)
    out = Image.new("L", (size, size))
    out.putdata([int((v - lo) * 255 / (hi - lo)) for v in acc])
    return out


def per_pixel(w, h, fn):
    """An RGBA picture whose pixel (x, y) is fn(x, y)."""
    img = Image.new("RGBA", (w, h))
    img.putdata([fn(x, y) for y in range(h) for x in range(w)])
    return img


# ---- mission sprites --------------------------------------------------------------

def _person(p, c, body, body_dark, head, head_mark, gun_len, stride, epaulettes=None, zoom=1.0, sway=0.0):
    """Top-down person in a 64-unit frame facing +x, turning about the frame centre.

    c = frame pixels per unit of the 64-unit design, zoom = size of the person in it,
    stride = how far the left foot is ahead (-1..1), sway = turn of the shoulders in
    degrees against the feet (counter-clockwise in the picture).
    """
    def S(v):
        return v * c * zoom
    cx, cy = 32 * c - S(2), 32 * c
    boot, rim = (74, 80, 90), (14, 16, 20)
    # feet: the stepping foot pokes out ahead of the shoulders, the other behind
    for side, s in ((-1, stride), (1, -stride)):
        fx = cx + S(11) * s
        fy = cy + S(8) * side
        p.ellipse(fx, fy, S(6.5), S(4.0), fill=rgba(boot), outline=rgba(rim), width=S(1.0))
    # everything above the feet goes on its own layer, so it can turn with the stride
    feet = p
    p = Pen(feet.w, feet.h, feet.ss)
    # shoulders and back
    p.ellipse(cx, cy, S(10.0), S(17.0), fill=rgba(rim))
    p.ellipse(cx, cy, S(9.0), S(16.0), fill=rgba(body_dark))
    p.ellipse(cx + S(0.8), cy, S(7.6), S(14.4), fill=rgba(body))
    p.ellipse(cx + S(2.5), cy - S(5.0), S(3.4), S(5.5), fill=rgba(mix(body, WHITE, 0.3)))
    if epaulettes:
        p.rect(cx - S(4), cy - S(15.5), cx + S(4), cy - S(11.5), fill=rgba(epaulettes), radius=S(1))
        p.rect(cx - S(4), cy + S(11.5), cx + S(4), cy + S(15.5), fill=rgba(epaulettes), radius=S(1))
    # gun held at the right side (picture down), pointing +x
    gy = cy + S(4.5)
    p.rect(cx + S(8), gy - S(2.0), cx + S(8) + S(gun_len), gy + S(2.0), fill=rgba((92, 98, 108)),
           outline=rgba(rim), width=S(1.0))
    # arms: sleeves from the shoulders to the hands on the gun
    for pts in ([(cx + S(1), cy - S(13)), (cx + S(10), cy - S(8)), (cx + S(17), gy - S(0.5))],
                [(cx + S(1), cy + S(13)), (cx + S(8), cy + S(10)), (cx + S(12), gy + S(0.5))]):
        p.line(pts, rgba(rim), S(5.0))
        p.line(pts, rgba(body_dark), S(3.2))
    p.circle(cx + S(17), gy - S(0.5), S(2.4), fill=rgba(SKIN), outline=rgba(rim), width=S(0.7))
    p.circle(cx + S(12), gy + S(0.5), S(2.4), fill=rgba(SKIN), outline=rgba(rim), width=S(0.7))
    # head with the mark that shows where it looks (+x)
    p.circle(cx + S(0.5), cy - S(1), S(6.8), fill=rgba(head), outline=rgba(rim), width=S(1.0))
    head_mark(p, cx + S(0.5), cy - S(1), c * zoom)
    upper = p.img
    if sway:
        upper = upper.rotate(sway, resample=Image.BICUBIC, center=(cx * p.ss, cy * p.ss))
    feet.img.alpha_composite(upper)


def player(entry):
    """Player3.png: four walking frames then the standing frame, cyan operative."""
    fw, fh = frame_size(entry)
    c = fw / 64.0
    body, dark = (40, 150, 176), (22, 84, 102)

    def visor(p, hx, hy, c):
        p.arc(hx, hy, 5.4 * c, -60, 60, rgba((150, 240, 255)), 2.4 * c)

    # walking: left foot ahead, passing, right foot ahead, passing; the shoulders
    # turn against the leading foot; the last frame stands with the feet together
    walk = [(1.0, 4.0), (0.3, 1.0), (-1.0, -4.0), (-0.3, -1.0)]
    frames = []
    for k in range(entry["frames_u"]):
        p = Pen(fw, fh)
        stride, sway = walk[k] if k < len(walk) else (0.0, 0.0)
        _person(p, c, body, dark, (34, 40, 46), visor, 16, stride, zoom=1.3, sway=sway)
        frames.append(with_shadow(p.result()))
    return finish_frames(frames)


def enemy(entry):
    """Enemy.png: left the mission-1 target (red officer, marked), right the ordinary guard."""
    fw, fh = frame_size(entry)
    c = fw / 64.0

    def cap(p, hx, hy, c):            # officer's peaked cap with a gold badge
        p.ellipse(hx + 5.0 * c, hy, 3.0 * c, 5.6 * c, fill=rgba((30, 8, 10)))
        p.circle(hx, hy, 5.6 * c, fill=rgba((170, 24, 34)))
        p.circle(hx + 1.5 * c, hy, 1.8 * c, fill=rgba(GOLD))

    def helmet(p, hx, hy, c):         # round helmet with a strap line
        p.circle(hx, hy, 5.8 * c, fill=rgba((112, 108, 64)))
        p.line([(hx - 4 * c, hy), (hx + 4 * c, hy)], rgba((74, 70, 40)), 1.2 * c)
        p.arc(hx, hy, 5.0 * c, -50, 50, rgba((255, 190, 80)), 2.0 * c)

    # the target: red coat, gold epaulettes, pistol, inside a red marker ring
    t = Pen(fw, fh)
    t.circle(32 * c, 32 * c, 29.5 * c, outline=rgba(TARGET, 230), width=1.6 * c)
    for a in range(0, 360, 90):
        r0, r1 = 25 * c, 31.5 * c
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        t.line([(32 * c + ca * r0, 32 * c + sa * r0), (32 * c + ca * r1, 32 * c + sa * r1)],
               rgba(TARGET), 2.4 * c)
    _person(t, c, (196, 36, 46), TARGET_DARK, (150, 20, 30), cap, 10, 0.0, epaulettes=GOLD, zoom=1.12)
    target = with_shadow(t.result())

    g = Pen(fw, fh)
    _person(g, c, mix(GUARD, INK, 0.25), GUARD_DARK, (96, 92, 54), helmet, 18, 0.0, zoom=1.2)
    guard = with_shadow(g.result())
    return finish_frames([target, guard])


def building(entry):
    """Build.png: one roof slab of a building; cells sit edge to edge."""
    w, h = entry["size"]
    rng = random.Random(1101)
    base = (66, 78, 94)
    noise = fractal_noise(w, rng, ((4, 0.5), (8, 0.3), (16, 0.2)))
    nd = noise.getdata()
    img = Image.new("RGBA", (w, h))
    img.putdata([rgba(mix(base, (84, 98, 116), v / 255.0)) for v in nd])
    d = ImageDraw.Draw(img)
    # bevelled slab edge: light top-left, dark bottom-right, so the wall mass reads as raised
    d.line([(0, 0), (w - 1, 0)], fill=rgba((120, 136, 154)), width=2)
    d.line([(0, 0), (0, h - 1)], fill=rgba((110, 126, 144)), width=2)
    d.line([(0, h - 2), (w - 1, h - 2)], fill=rgba((36, 44, 54)), width=2)
    d.line([(w - 2, 0), (w - 2, h - 1)], fill=rgba((40, 48, 58)), width=2)
    # a faint inset panel gives the roof some scale
    d.rectangle([6, 6, w - 7, h - 7], outline=rgba((60, 72, 86)), width=1)
    return img


def bullet(entry):
    """Bullet.png: a tracer flying towards +x (bright head on the right, tail to the left)."""
    w, h = entry["size"]
    p = Pen(w, h)
    cy = h / 2
    p.poly([(w * 0.06, cy), (w * 0.62, cy - h * 0.09), (w * 0.62, cy + h * 0.09)], fill=rgba((255, 170, 60), 150))
    p.ellipse(w * 0.68, cy, w * 0.22, h * 0.11, fill=rgba((255, 214, 110)))
    p.ellipse(w * 0.72, cy, w * 0.15, h * 0.06, fill=rgba((255, 250, 230)))
    img = p.result()
    return glow(img, (255, 160, 50), 2.0, 1.4)


def _ammo_box(p, c):
    p.rect(13 * c, 17 * c, 51 * c, 47 * c, fill=rgba(OLIVE), outline=rgba((40, 46, 26)), width=1.4 * c, radius=3 * c)
    p.rect(15 * c, 19 * c, 49 * c, 24 * c, fill=rgba((110, 122, 72)))
    for row in range(2):
        for col in range(4):
            x = 19 * c + col * 7.6 * c
            y = 31 * c + row * 9 * c
            p.circle(x, y, 3.3 * c, fill=rgba(BRASS), outline=rgba((120, 86, 30)), width=0.7 * c)
            p.circle(x, y, 1.4 * c, fill=rgba(COPPER))
    p.rect(46 * c, 27 * c, 49 * c, 44 * c, fill=rgba(WARN))


def _flashbang(p, c):
    # a stun grenade seen from the side: lever on top, yellow warning bands
    p.rect(23 * c, 20 * c, 41 * c, 49 * c, fill=rgba((70, 76, 84)), outline=rgba((24, 26, 30)), width=1.2 * c, radius=4 * c)
    p.rect(23 * c, 25 * c, 41 * c, 29 * c, fill=rgba(WARN))
    p.rect(23 * c, 40 * c, 41 * c, 44 * c, fill=rgba(WARN))
    for y in (33, 37):
        for x in (27, 32, 37):
            p.circle(x * c, y * c, 1.3 * c, fill=rgba((30, 32, 36)))
    p.rect(28 * c, 14 * c, 36 * c, 20 * c, fill=rgba((120, 126, 134)))
    p.line([(36 * c, 16 * c), (43 * c, 19 * c), (43 * c, 36 * c)], rgba((150, 156, 164)), 2.2 * c)
    p.circle(24 * c, 14 * c, 4 * c, outline=rgba((200, 204, 210)), width=1.4 * c)


def items(entry):
    """Items.png: left the ammunition box, right the throwable; both with a pick-up halo."""
    fw, fh = frame_size(entry)
    c = fw / 64.0
    frames = []
    for draw, halo in ((_ammo_box, BRASS), (_flashbang, WARN)):
        ring = Pen(fw, fh)
        ring.circle(32 * c, 32 * c, 27 * c, fill=rgba(halo, 34), outline=rgba(halo, 120), width=1.2 * c)
        p = Pen(fw, fh)
        draw(p, c)
        sprite = with_shadow(p.result())
        frames.append(Image.alpha_composite(ring.result(), sprite))
    return finish_frames(frames)


def vision_cone(entry):
    """VisionCone.png: one ray strip, guard at the left, far end at the right.

    180 strips 7 units wide fan out over 90 degrees, so a point at distance r is
    covered by about 800 / r strips, each at transparency 0.2. The strip's alpha
    rises along its length to make up for the thinning overlap: the fan reads as
    a soft light that is somewhat denser near the guard and fades outwards.
    """
    w, h = entry["size"]
    warm = (255, 232, 168)

    def alpha_at(u):
        return 0.07 + 0.25 * u ** 0.8

    def px(x, y):
        u = (x + 0.5) / w
        a = alpha_at(u)
        if y in (0, h - 1):          # softer long edges
            a *= 0.6
        if x >= w - 2:               # the far tip fades out instead of ending hard
            a *= 0.7
        return rgba(warm, round(255 * a))
    return per_pixel(w, h, px)


def trajectory(entry):
    """Trajectory.png: the aiming line, every row the same; brighter dot where it meets the wall."""
    w, h = entry["size"]
    aim = (120, 232, 255)

    def px(x, y):
        u = x / (w - 1)
        if x >= w - 3:
            return rgba(WHITE, 255)
        return rgba(mix(aim, (70, 180, 220), u), round(255 * (0.85 - 0.35 * u)))
    return per_pixel(w, h, px)


def flash(entry):
    """Detected.png: the full-screen hit flash, white with a pale warm edge."""
    w, h = entry["size"]

    def px(x, y):
        dx = (x + 0.5) / w * 2 - 1
        dy = (y + 0.5) / h * 2 - 1
        r = min(1.0, math.sqrt(dx * dx + dy * dy) / math.sqrt(2))
        t = r ** 2
        return rgba(mix((255, 255, 252), (255, 226, 196), t), round(255 * (0.88 + 0.12 * t)))
    return per_pixel(w, h, px)


def damage(entry):
    """Damage.png: the alert overlay, red at the edges and clear in the middle."""
    w, h = entry["size"]

    def px(x, y):
        dx = (x + 0.5) / w * 2 - 1
        dy = (y + 0.5) / h * 2 - 1
        # rounded-rectangle distance so the red hugs all four edges
        e = (abs(dx) ** 4 + abs(dy) ** 4) ** 0.25
        t = max(0.0, min(1.0, (e - 0.5) / 0.48))
        t = t * t * (3 - 2 * t)
        edge = min(x, y, w - 1 - x, h - 1 - y)
        if edge < 4:                  # a hard red rim right at the screen edge
            t = 1.0
        return rgba(mix((170, 0, 12), (255, 30, 40), t), round(255 * t))
    return per_pixel(w, h, px)


def bomb_guide(entry):
    """Bomb_Guide.png: left the throw target with its blast circle, right the sprint noise ring."""
    fw, fh = frame_size(entry)
    c = fw / 2.0
    r_edge = c - 3                     # keeps a clear column against the other frame

    target = Pen(fw, fh, ss=2)
    target.circle(c, c, r_edge, fill=rgba((255, 150, 40), 46), outline=rgba((255, 176, 60), 230), width=4)
    target.circle(c, c, r_edge - 10, outline=rgba((255, 176, 60), 90), width=2)
    for k in range(24):                # dashed inner ring
        a0 = k * 15
        target.arc(c, c, r_edge * 0.62, a0, a0 + 8, rgba(WARN, 150), 2)
    gap, arm = 10, 34
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        target.line([(c + dx * gap, c + dy * gap), (c + dx * (gap + arm), c + dy * (gap + arm))],
                    rgba(WHITE, 235), 3)
    target.circle(c, c, 3.5, fill=rgba(WHITE))

    ring = Pen(fw, fh, ss=2)
    steps = 24
    for k in range(steps):             # a pulse: sharp at the edge, fading inwards
        t = k / float(steps - 1)
        ring.circle(c, c, r_edge - k * 1.2, outline=rgba((190, 240, 255), round(210 * (1 - t) ** 2)), width=1.4)
    ring.circle(c, c, r_edge, outline=rgba((225, 250, 255), 250), width=3)
    return finish_frames([target.result(), ring.result()], margin=1)


def black(entry):
    """BlackScreen.png: opaque black."""
    return Image.new("RGBA", tuple(entry["size"]), (0, 0, 0, 255))


def cursor(entry):
    """Cursor.png: crosshair centred on the mouse, light with a dark rim for any ground."""
    w, h = entry["size"]
    c = w / 2.0
    p = Pen(w, h)
    for colour, wd in ((rgba(INK, 220), 4.6), (rgba((200, 245, 255)), 2.2)):
        p.circle(c, c, w * 0.30, outline=colour, width=wd)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            p.line([(c + dx * w * 0.14, c + dy * h * 0.14), (c + dx * w * 0.45, c + dy * h * 0.45)], colour, wd)
    p.circle(c, c, 2.4, fill=rgba(INK, 220))
    p.circle(c, c, 1.5, fill=rgba(PLAYER))
    return p.result()


def background(entry):
    """BG2.jpg: dark concrete ground with a faint grid on the map cells; tiles seamlessly."""
    w, h = entry["size"]
    rng = random.Random(2202)
    noise = fractal_noise(w, rng)
    stains = tile_noise(w, 6, rng)
    lo, hi = (24, 29, 35), (40, 47, 55)
    n, s = noise.getdata(), stains.getdata()
    img = Image.new("RGB", (w, h))
    px = []
    for i in range(w * h):
        t = n[i] / 255.0
        base = mix(lo, hi, t)
        st = max(0.0, (s[i] - 150) / 105.0)      # a few darker wet patches
        px.append(mix(base, (18, 22, 27), st * 0.6))
    img.putdata(px)
    d = ImageDraw.Draw(img)
    # faint joint lines on the 50-unit cell grid (the 500-unit tile holds 10 x 10 cells)
    cells = 10
    for k in range(cells):
        v = int(round(k * w / cells))
        d.line([(v, 0), (v, h - 1)], fill=(20, 24, 29), width=1)
        d.line([(0, v), (w - 1, v)], fill=(20, 24, 29), width=1)
    # sparse grit, wrapped around the edges so the tile stays seamless
    for _ in range(900):
        x, y = rng.randrange(w), rng.randrange(h)
        shade = rng.choice([(48, 56, 64), (16, 19, 23)])
        img.putpixel((x, y), shade)
    return img


FIRE_RAMP = [(0.0, (255, 252, 235)), (0.25, (255, 226, 120)), (0.5, (255, 150, 40)),
             (0.75, (230, 70, 16)), (1.0, (110, 20, 8))]


def fire_colour(t):
    """White-hot (t = 0) through yellow and orange to deep red (t = 1)."""
    t = max(0.0, min(1.0, t))
    for (t0, c0), (t1, c1) in zip(FIRE_RAMP, FIRE_RAMP[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return FIRE_RAMP[-1][1]


def explosion(entry):
    """Explosion2.png: seven frames of a blast, drawn additively (black adds nothing).

    The fireball flashes white, swells to the frame's edge through orange, then
    burns out from the middle into a red ring of embers.
    """
    fw, fh = frame_size(entry)
    c = fw / 2.0
    rng = random.Random(3303)
    # radius (fraction of the half frame), brightness, cooling (0 white-hot .. 1 red), hollow
    stages = [(0.42, 1.00, 0.00, 0.0), (0.66, 1.00, 0.10, 0.0), (0.84, 1.00, 0.25, 0.0),
              (0.93, 0.90, 0.42, 0.25), (0.96, 0.70, 0.58, 0.5), (0.97, 0.48, 0.72, 0.7),
              (0.97, 0.26, 0.85, 0.85)]
    frames = []
    for k in range(entry["frames_u"]):
        radius, bright, cool, hollow = stages[min(k, len(stages) - 1)]
        rmax = radius * (c - 4)
        tdata = tile_noise(fw, 9, rng).getdata()

        def px(x, y):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            q = math.sqrt(dx * dx + dy * dy) / rmax
            q += (tdata[y * fw + x] / 255.0 - 0.5) * 0.3
            if q >= 1.0:
                return (0, 0, 0, 255)
            q = max(0.0, q)
            e = bright * (1.0 - q) ** 0.35
            e *= 1.0 - hollow * max(0.0, 1.0 - q / 0.75) ** 1.5   # burnt-out middle
            col = fire_colour(cool + q * 0.55)
            return (int(col[0] * e), int(col[1] * e), int(col[2] * e), 255)
        frames.append(per_pixel(fw, fh, px))
    return finish_frames(frames, margin=2)


def endpoint(entry):
    """Endpoint.png: the exit pad, green, with an EXIT label and chevrons."""
    w, h = entry["size"]
    c = w / 64.0
    p = Pen(w, h)
    p.rect(4 * c, 4 * c, 60 * c, 60 * c, fill=rgba((20, 70, 40), 200), outline=rgba(OBJECTIVE), width=2.4 * c, radius=6 * c)
    p.rect(9 * c, 9 * c, 55 * c, 55 * c, outline=rgba(OBJECTIVE, 110), width=1 * c, radius=4 * c)
    for k in range(2):
        y = 36 * c + k * 8 * c
        p.line([(20 * c, y + 6 * c), (32 * c, y), (44 * c, y + 6 * c)], rgba((170, 255, 190)), 2.6 * c)
    p.text((4 * c, 10 * c, 60 * c, 32 * c), "EXIT", FONT_HEAD, 17 * c, rgba(WHITE))
    return glow(p.result(), OBJECTIVE, 2.5, 1.2)


def ebutton(entry):
    """Ebutton.png: the E key cap of the use prompt."""
    w, h = entry["size"]
    c = w / 64.0
    p = Pen(w, h)
    p.rect(5 * c, 7 * c, 59 * c, 61 * c, fill=rgba((120, 128, 138)), radius=9 * c)
    p.rect(5 * c, 3 * c, 59 * c, 55 * c, fill=rgba((236, 240, 244)), outline=rgba((150, 158, 168)), width=1.6 * c, radius=9 * c)
    p.text((5 * c, 3 * c, 59 * c, 55 * c), "E", FONT_MONO, 36 * c, rgba(INK))
    return p.result()


def abutton(entry):
    """Abutton.png: a game controller's round A button, the use prompt while a pad plays."""
    w, h = entry["size"]
    c = w / 64.0
    p = Pen(w, h)
    p.circle(32 * c, 35 * c, 27 * c, fill=rgba((40, 96, 52)))
    p.circle(32 * c, 31 * c, 27 * c, fill=rgba((88, 190, 104)), outline=rgba((44, 120, 60)), width=1.6 * c)
    p.text((5 * c, 4 * c, 59 * c, 58 * c), "A", FONT_MONO, 34 * c, rgba(WHITE))
    return p.result()


def ggbar(entry):
    """GGBar.png: letterbox bar, near black, the same accent line on both long edges."""
    w, h = entry["size"]
    img = Image.new("RGBA", (w, h), rgba((7, 9, 12)))
    d = ImageDraw.Draw(img)
    line = rgba(mix(PLAYER, INK, 0.35))
    dim = rgba(mix(PLAYER, INK, 0.75))
    for y in (1, h - 2):
        d.line([(0, y), (w - 1, y)], fill=line)
    for y in (3, h - 4):
        d.line([(0, y), (w - 1, y)], fill=dim)
    return img


def win(entry):
    """WinScreen.jpg: MISSION COMPLETE with the Enter hint."""
    w, h = entry["size"]
    p = Pen(w, h, ss=2, background=rgba(INK))
    for y in range(h):                       # faint vertical gradient
        t = y / float(h - 1)
        p.rect(0, y, w, y + 1, fill=rgba(mix((20, 30, 34), (8, 11, 15), t)))
    p.rect(6, 6, w - 6, h - 6, outline=rgba(OBJECTIVE), width=2)
    p.rect(12, 12, w - 12, h - 12, outline=rgba(mix(OBJECTIVE, INK, 0.6)), width=1)
    for x0, sx in ((6, 1), (w - 6, -1)):     # corner brackets
        for y0, sy in ((6, 1), (h - 6, -1)):
            p.line([(x0, y0 + sy * 28), (x0, y0), (x0 + sx * 28, y0)], rgba((170, 255, 190)), 4)
    # check mark emblem
    p.circle(w / 2, 62, 30, fill=rgba((24, 70, 42)), outline=rgba(OBJECTIVE), width=3)
    p.line([(w / 2 - 14, 62), (w / 2 - 4, 73), (w / 2 + 16, 50)], rgba(WHITE), 6)
    p.text((20, 100, w - 20, 170), "MISSION COMPLETE", FONT_HEAD, 50, rgba(WHITE))
    p.line([(70, 182), (w - 70, 182)], rgba(mix(OBJECTIVE, INK, 0.4)), 2)
    p.text((20, 192, w - 20, 236), "Press Enter", FONT_BODY_BOLD, 22, rgba(FOG))
    return p.result().convert("RGB")


# ---- debrief (beside the win picture) -----------------------------------------------

RATING_RULES = [["Mission complete"],
                ["Never seen"],
                ["Never seen", "No kill but the target", "No restart"]]
DEBRIEF_LABELS = ["TIME", "SEEN", "ALERTS", "SHOTS", "KILLS", "STUNS", "DAMAGE", "RESTARTS"]


def _debrief_frame(w, h, accent, heading):
    """The panel both debrief pictures share: the win picture's gradient and
    frame (one clear pixel on every side), its corner brackets in the accent
    colour, and a heading over a rule."""
    p = Pen(w, h, ss=2)
    for y in range(1, h - 1):
        t = y / float(h - 1)
        p.rect(1, y, w - 1, y + 1, fill=rgba(mix((20, 30, 34), (8, 11, 15), t), 240))
    p.rect(6, 6, w - 6, h - 6, outline=rgba(accent), width=2)
    p.rect(12, 12, w - 12, h - 12, outline=rgba(mix(accent, INK, 0.6)), width=1)
    _corner_brackets(p, 6, 6, w - 6, h - 6, rgba(mix(accent, WHITE, 0.5)), 26, 4)
    p.text((20, 24, w - 20, 62), heading, FONT_HEAD, 30, rgba(WHITE))
    p.line([(50, 72), (w - 50, 72)], rgba(mix(accent, INK, 0.4)), 2)
    return p


def debrief(entry):
    """Debrief.png: the figures' panel: DEBRIEF, then eight labelled rows (row k
    centred 100 + 38 k from the top) whose values the game prints from x 200."""
    w, h = entry["size"]
    p = _debrief_frame(w, h, OBJECTIVE, "DEBRIEF")
    for k, label in enumerate(DEBRIEF_LABELS):
        cy = 100 + 38 * k
        if k:
            p.line([(28, cy - 19), (w - 28, cy - 19)], rgba(mix(STEEL, INK, 0.5)), 1)
        p.circle(36, cy, 3, fill=rgba(OBJECTIVE))
        p.text_left(48, cy, label, FONT_HEAD, 20, rgba(FOG))
    return p.result()


def _rating_emblem(p, cx, cy, r, rating, colour):
    """GHOST: a faint figure in a dashed ring; SHADOW: an eye half in shade;
    OPERATIVE: a chevron badge."""
    dim = rgba(mix(colour, INK, 0.55))
    if rating == 2:
        for k in range(16):
            a0 = k * 22.5
            p.arc(cx, cy, r, a0, a0 + 12, rgba(colour), 3)
        p.circle(cx, cy - 14, 17, fill=rgba(colour, 110))
        p.ellipse(cx, cy + 24, 28, 18, fill=rgba(colour, 110))
    elif rating == 1:
        p.circle(cx, cy, r, fill=dim, outline=rgba(colour), width=3)
        p.ellipse(cx, cy, r * 0.72, r * 0.38, fill=rgba(WHITE), outline=rgba(colour), width=2)
        p.circle(cx, cy, r * 0.26, fill=rgba(INK))
        half = [(cx + (r - 3) * math.sin(math.radians(a)), cy - (r - 3) * math.cos(math.radians(a)))
                for a in range(0, 181, 6)]
        p.poly(half, fill=rgba(INK, 150))
    else:
        p.circle(cx, cy, r, fill=dim, outline=rgba(colour), width=3)
        for dy in (-16, 4):
            p.line([(cx - 28, cy + dy), (cx, cy + dy - 18), (cx + 28, cy + dy)], rgba(WHITE), 8)
        p.circle(cx, cy + 30, 6, fill=rgba(colour))


def ratings(entry):
    """Ratings.png: the rating's panel, one frame per rating side by side
    (OPERATIVE, SHADOW, GHOST): RATING, the emblem, the word and what earns it."""
    fw, fh = frame_size(entry)
    frames = []
    for k, (word, colour) in enumerate(style.RATINGS):
        p = _debrief_frame(fw, fh, colour, "RATING")
        _rating_emblem(p, fw / 2, 160, 62, k, colour)
        p.text((24, 238, fw - 24, 292), word, FONT_HEAD, 48, rgba(colour))
        rule_font = style.font(FONT_BODY_BOLD, 18 * p.ss)
        for i, rule in enumerate(RATING_RULES[k]):
            at = (fw / 2 * p.ss, (334 + 30 * i) * p.ss)   # on one baseline a line
            p._paint((rgba(FOG),), lambda d, at=at, rule=rule: d.text(at, rule, font=rule_font,
                                                                     fill=rgba(FOG), anchor="ms"))
        frames.append(p.result())
    return row_frames(frames)


# ---- HUD ----------------------------------------------------------------------------

def _corner_brackets(p, x0, y0, x1, y1, colour, arm, width):
    for x, sx in ((x0, 1), (x1, -1)):
        for y, sy in ((y0, 1), (y1, -1)):
            p.line([(x, y + sy * arm), (x, y), (x + sx * arm, y)], colour, width)


def _grenade_icon(p, cx, cy, s, body, band, outline=None):
    p.rect(cx - 6 * s, cy - 7 * s, cx + 6 * s, cy + 10 * s, fill=body, outline=outline, width=1.2, radius=3 * s)
    if band:
        p.rect(cx - 6 * s, cy - 3 * s, cx + 6 * s, cy - 0.5 * s, fill=band)
        p.rect(cx - 6 * s, cy + 4 * s, cx + 6 * s, cy + 6.5 * s, fill=band)
    p.rect(cx - 3 * s, cy - 11 * s, cx + 3 * s, cy - 7 * s, fill=outline if not body else body)
    p.line([(cx + 3 * s, cy - 10 * s), (cx + 8 * s, cy - 7 * s), (cx + 8 * s, cy + 4 * s)],
           outline or band or body, 1.6 * s)


def _cartridge_icon(p, x0, cy, length, thick, case, tip):
    """A round lying along +x, tip to the right."""
    p.rect(x0, cy - thick / 2, x0 + length * 0.68, cy + thick / 2, fill=case)
    p.poly([(x0 + length * 0.68, cy - thick / 2), (x0 + length * 0.86, cy - thick / 2),
            (x0 + length, cy), (x0 + length * 0.86, cy + thick / 2), (x0 + length * 0.68, cy + thick / 2)], fill=tip)
    p.rect(x0 - 1.5, cy - thick / 2 - 1, x0 + 1.5, cy + thick / 2 + 1, fill=case)


# Where the game puts the HUD: the frame's centre and the centres of the live
# elements it frames, in screen units relative to the player (y up).
HUD_FRAME_AT = (-270, 35)
HUD_ELEMENTS_AT = [("HPBAR.png", (-400, 282)), ("BulletHUD.png", (-470, 242)), ("FlashbangHUD.png", (-350, 242))]


def hud_slots(frame_entry):
    """(name, centre in the frame picture's pixels, drawn size) of each live HUD element."""
    fw, fh = frame_entry["size"]
    dw, dh = frame_entry["drawn"]
    left, top = HUD_FRAME_AT[0] - dw / 2.0, HUD_FRAME_AT[1] + dh / 2.0
    sx, sy = fw / float(dw), fh / float(dh)
    out = []
    for name, (x, y) in HUD_ELEMENTS_AT:
        ew, eh = picture_table.by_file(name)["drawn"]
        out.append((name, ((x - left) * sx, (top - y) * sy), (ew * sx, eh * sy)))
    return out


def hud_frame(entry):
    """HUDFINAL.png: the panel around health, ammunition and throwables; the rest transparent.

    The element centres in this picture come out as health bar (245, 78) 260x30,
    ammunition (175, 118) 120x35, throwables (295, 118) 80x40 (origin top-left).
    """
    w, h = entry["size"]
    p = Pen(w, h, ss=2)
    x0, y0, x1, y1 = 14, 8, 404, 148
    p.rect(x0, y0, x1, y1, fill=rgba((14, 20, 27), 205), outline=rgba(STEEL, 220), width=1.5, radius=6)
    _corner_brackets(p, x0 - 1, y0 - 1, x1 + 1, y1 + 1, rgba(PLAYER), 16, 3)
    # header strip
    p.text_left(28, 30, "OPERATIVE", FONT_HEAD, 14, rgba(PLAYER))
    p.line([(118, 30), (390, 30)], rgba(STEEL, 200), 1.5)
    for k in range(6):
        p.rect(330 + k * 10, 26, 336 + k * 10, 34, fill=rgba(mix(PLAYER, INK, 0.3 + 0.1 * k)))
    # recessed slots behind the three live elements
    for _, (cx, cy), (sw, sh) in hud_slots(entry):
        p.rect(cx - sw / 2 - 3, cy - sh / 2 + 1, cx + sw / 2 + 3, cy + sh / 2 - 1, fill=rgba((6, 9, 13), 235),
               outline=rgba((48, 58, 70)), width=1, radius=3)
    # labels
    p.text((24, 64, 108, 92), "HP", FONT_HEAD, 22, rgba(PLAYER))
    p.text((24, 104, 108, 132), "AMMO", FONT_HEAD, 17, rgba(FOG))
    p.text((338, 104, 400, 132), "FLASH", FONT_HEAD, 13, rgba(WARN))
    img = p.result()
    # everything outside the panel stays exactly transparent
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rectangle([x0 - 3, y0 - 3, x1 + 3, y1 + 3], fill=255)
    clear = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    return Image.composite(img, clear, mask)


WEAPONS = [("1", "NORMAL"), ("2", "PIERCING"), ("3", "EXPLOSIVE")]


def _weapon_icon(p, kind, cx, cy, colour, accent):
    if kind == 0:
        _cartridge_icon(p, cx - 14, cy, 28, 8, colour, accent)
    elif kind == 1:
        p.rect(cx - 2, cy - 11, cx + 2, cy + 11, fill=rgba(STEEL))   # the wall it goes through
        p.poly([(cx - 17, cy - 2.5), (cx + 10, cy - 2.5), (cx + 18, cy), (cx + 10, cy + 2.5), (cx - 17, cy + 2.5)], fill=colour)
        p.poly([(cx - 17, cy - 6), (cx - 12, cy - 2.5), (cx - 12, cy + 2.5), (cx - 17, cy + 6)], fill=accent)
    else:
        for k in range(8):
            a = math.radians(k * 45 + 22.5)
            p.line([(cx + math.cos(a) * 9, cy + math.sin(a) * 9), (cx + math.cos(a) * 15, cy + math.sin(a) * 15)], accent, 2.2)
        p.circle(cx, cy, 8, fill=colour)
        p.rect(cx - 8, cy - 2, cx + 8, cy + 2, fill=rgba(TARGET))


def hud_weapon(entry):
    """HUD1/2/3.png: weapon panel, the active slot (from the file name) highlighted.

    Only the top 95 of the 200 rows are on screen, so everything sits above row 90.
    """
    w, h = entry["size"]
    active = int(entry["file"][3]) - 1
    p = Pen(w, h, ss=2)
    p.rect(4, 4, w - 4, 91, fill=rgba((14, 20, 27), 215), outline=rgba(STEEL, 220), width=1.5, radius=6)
    _corner_brackets(p, 3, 3, w - 3, 92, rgba(PLAYER), 12, 2.5)
    key, name = WEAPONS[active]
    p.text((8, 7, w - 8, 33), key + "  " + name, FONT_HEAD, 20, rgba(WHITE))
    slot_w, gap = 70, 5
    x = (w - 3 * slot_w - 2 * gap) / 2.0
    for k in range(3):
        on = k == active
        x0, y0, x1, y1 = x, 38, x + slot_w, 86
        p.rect(x0, y0, x1, y1, fill=rgba((26, 70, 84), 240) if on else rgba((8, 12, 16), 220),
               outline=rgba(PLAYER) if on else rgba((56, 66, 78)), width=2.5 if on else 1.2, radius=4)
        p.rect(x0 + 3, y0 + 3, x0 + 17, y0 + 17, fill=rgba(PLAYER) if on else rgba((40, 48, 58)), radius=2)
        p.text((x0 + 3, y0 + 3, x0 + 17, y0 + 17), WEAPONS[k][0], FONT_MONO, 12, rgba(INK) if on else rgba(FOG))
        colour = rgba(BRASS) if on else rgba((90, 84, 70))
        accent = rgba(COPPER) if k == 0 else rgba(WHITE if on else FOG)
        if k == 2:
            colour, accent = (rgba((200, 206, 212)) if on else rgba((84, 90, 96))), (rgba(WARN) if on else rgba((110, 100, 60)))
        _weapon_icon(p, k, x0 + slot_w / 2 + 4, y0 + 28, colour, accent)
        x += slot_w + gap
    return p.result()


def hud_health(entry):
    """HPBAR.png: band k shows a bar filled k/(bands-1), with the health number."""
    bw, bh = frame_size(entry)
    n = entry["frames_v"]
    m = band_margin_rows(bh)
    bands = []
    for k in range(n):
        p = Pen(bw, bh, ss=2)
        y0, y1 = m + 1, bh - m - 1
        p.rect(1, y0, bw - 1, y1, fill=rgba((6, 9, 13), 230), outline=rgba(FOG, 200), width=1)
        frac = k / float(n - 1)
        if frac > 0.5:
            colour = (70, 205, 120)
        elif frac > 0.25:
            colour = WARN
        else:
            colour = TARGET
        inner_w = bw - 6
        if k > 0:
            fx = 3 + inner_w * frac
            p.rect(3, y0 + 2, fx, y1 - 2, fill=rgba(colour))
            p.rect(3, y0 + 2, fx, y0 + 2 + (y1 - y0 - 4) * 0.35, fill=rgba(mix(colour, WHITE, 0.35)))
        for t in range(1, 10):              # ticks every tenth
            tx = 3 + inner_w * t / 10.0
            p.line([(tx, y0 + 2), (tx, y1 - 2)], rgba(INK, 150), 1)
        p.text((bw - 48, y0, bw - 6, y1), str(round(100 * frac)), FONT_HEAD, 15, rgba(WHITE), stroke=1.2,
               stroke_fill=rgba(INK))
        bands.append(p.result())
    return finish_bands(bands)


def hud_ammo(entry):
    """BulletHUD.png: band k shows k of the (bands-1) rounds."""
    bw, bh = frame_size(entry)
    n = entry["frames_v"]
    rounds = n - 1
    m = band_margin_rows(bh)
    bands = []
    for k in range(n):
        p = Pen(bw, bh)
        step = (bw - 8) / float(rounds)
        top, bottom = m + 2, bh - m - 2
        for i in range(rounds):
            cx = 4 + step * (i + 0.5)
            if i < k:
                p.rect(cx - 4, top + 7, cx + 4, bottom, fill=rgba(BRASS), outline=rgba((110, 80, 30)), width=0.8)
                p.poly([(cx - 4, top + 7), (cx - 3, top + 2), (cx, top), (cx + 3, top + 2), (cx + 4, top + 7)], fill=rgba(COPPER))
                p.rect(cx - 4, bottom - 3, cx + 4, bottom, fill=rgba((150, 112, 50)))
            else:
                p.rect(cx - 4, top + 2, cx + 4, bottom, outline=rgba((70, 80, 92)), width=1.2, radius=2)
        bands.append(p.result())
    return finish_bands(bands)


def hud_flashbang(entry):
    """FlashbangHUD.png: band k shows k of the (bands-1) carried throwables."""
    bw, bh = frame_size(entry)
    n = entry["frames_v"]
    slots = n - 1
    m = band_margin_rows(bh)
    bands = []
    for k in range(n):
        p = Pen(bw, bh)
        step = bw / float(slots)
        cy = bh / 2.0 + 1.5
        for i in range(slots):
            cx = step * (i + 0.5)
            if i < k:
                _grenade_icon(p, cx, cy, 1.0, rgba(WARN), rgba((60, 54, 30)), rgba((60, 54, 30)))
            else:
                _grenade_icon(p, cx, cy, 1.0, None, None, rgba((80, 88, 98)))
        bands.append(clear_rows(p.result(), m, m))
    return finish_bands(bands)


def _bomb_mark(p, cx, cy, done):
    if done:
        p.circle(cx, cy, 17, fill=rgba((90, 20, 24)), outline=rgba(TARGET), width=2)
        p.rect(cx - 10, cy - 6, cx + 10, cy + 8, fill=rgba((150, 40, 40)), radius=2)
        p.line([(cx - 10, cy - 1), (cx + 10, cy - 1)], rgba(INK), 1.5)
        p.circle(cx + 5, cy - 10, 3.5, fill=rgba((255, 60, 50)))
    else:
        p.circle(cx, cy, 17, outline=rgba((80, 90, 100)), width=2)
        p.rect(cx - 10, cy - 6, cx + 10, cy + 8, outline=rgba((80, 90, 100)), width=1.5, radius=2)


def _doc_mark(p, cx, cy, done):
    col = rgba(OBJECTIVE) if done else rgba((80, 90, 100))
    p.circle(cx, cy, 17, fill=rgba((20, 60, 36)) if done else None, outline=col, width=2)
    p.rect(cx - 8, cy - 11, cx + 8, cy + 10, fill=rgba(PAPER) if done else None, outline=col, width=1.5)
    for k in range(3):
        p.line([(cx - 5, cy - 6 + k * 5), (cx + 5, cy - 6 + k * 5)], rgba(INK) if done else col, 1.2)
    if done:
        p.line([(cx - 7, cy + 3), (cx - 1, cy + 9), (cx + 11, cy - 6)], rgba(OBJECTIVE), 3.5)


def _objective_band(bw, bh, title, title_colour):
    m = band_margin_rows(bh)
    p = Pen(bw, bh, ss=2)
    y0, y1 = m + 2, bh - m - 2
    p.rect(6, y0, bw - 6, y1, fill=rgba((14, 20, 27), 210), outline=rgba(STEEL, 220), width=1.5, radius=6)
    _corner_brackets(p, 5, y0 - 1, bw - 5, y1 + 1, rgba(title_colour), 14, 2.5)
    p.text((14, y0 + 4, bw - 14, y0 + 32), title, FONT_HEAD, 24, rgba(title_colour))
    return p, y0, y1


def hud_objective(entry):
    """Sabotage.png / Recon.png: band k shows k of 3 sites done; Kill.png: target alive, target down."""
    bw, bh = frame_size(entry)
    n = entry["frames_v"]
    kind = entry["file"].split(".")[0]
    bands = []
    for k in range(n):
        if kind == "Kill":
            p, y0, y1 = _objective_band(bw, bh, "ASSASSINATE", TARGET)
            cx, cy = 64, y0 + 62
            p.circle(cx, cy, 22, fill=rgba((70, 14, 20)), outline=rgba(TARGET), width=2)
            p.circle(cx, cy - 5, 8, fill=rgba((196, 36, 46)))
            p.ellipse(cx, cy + 12, 14, 8, fill=rgba((196, 36, 46)))
            p.rect(cx - 8, cy - 13, cx + 8, cy - 9, fill=rgba(GOLD))
            if k == 0:
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    p.line([(cx + dx * 16, cy + dy * 16), (cx + dx * 28, cy + dy * 28)], rgba(WHITE), 2)
                status = ["TARGET: RED OFFICER", "ELIMINATE HIM"]
                colour = WHITE
            else:
                p.line([(cx - 20, cy - 20), (cx + 20, cy + 20)], rgba(WHITE), 5)
                p.line([(cx - 20, cy + 20), (cx + 20, cy - 20)], rgba(WHITE), 5)
                status = ["TARGET DOWN", "GO TO THE EXIT"]
                colour = OBJECTIVE
            p.text((104, cy - 24, bw - 12, cy - 2), status[0], FONT_HEAD, 17, rgba(colour))
            p.text((104, cy + 2, bw - 12, cy + 24), status[1], FONT_HEAD, 15, rgba(FOG))
        else:
            sab = kind == "Sabotage"
            p, y0, y1 = _objective_band(bw, bh, "SABOTAGE" if sab else "RECON", OBJECTIVE if not sab else WARN)
            total = n - 1
            for i in range(total):
                cx = bw / 2.0 + (i - 1) * 60
                (_bomb_mark if sab else _doc_mark)(p, cx, y0 + 56, i < k)
            if k < total:
                status = ("BOMBS PLANTED %d/3" if sab else "SITES INSPECTED %d/3") % k
                colour = FOG
            else:
                status = "ESCAPE TO THE EXIT!" if sab else "GO TO THE EXIT"
                colour = TARGET if sab else OBJECTIVE
            p.text((14, y1 - 26, bw - 14, y1 - 6), status, FONT_HEAD, 16, rgba(colour))
        bands.append(p.result())
    return finish_bands(bands)


# ---- objective sites ------------------------------------------------------------------

def _dashed_ring(p, c, r, colour, width, dashes=16, fill=0.55):
    step = 360.0 / dashes
    for k in range(dashes):
        p.arc(c, c, r, k * step, k * step + step * fill, colour, width)


def _console(p, c, s):
    """A generator/console block seen from above (frame centre c, scale s)."""
    p.rect(c - 30 * s, c - 20 * s, c + 30 * s, c + 22 * s, fill=rgba((62, 72, 84)), outline=rgba((24, 30, 36)), width=2 * s, radius=4 * s)
    p.rect(c - 26 * s, c - 16 * s, c + 4 * s, c + 18 * s, fill=rgba((46, 54, 64)))
    for k in range(5):
        y = c - 12 * s + k * 6 * s
        p.line([(c - 22 * s, y), (c, y)], rgba((30, 36, 42)), 2.2 * s)
    p.rect(c + 9 * s, c - 15 * s, c + 26 * s, c - 2 * s, fill=rgba((20, 40, 34)), outline=rgba((90, 110, 100)), width=1 * s)
    p.line([(c + 12 * s, c - 8 * s), (c + 16 * s, c - 11 * s), (c + 19 * s, c - 6 * s), (c + 23 * s, c - 10 * s)],
           rgba((110, 220, 150)), 1.3 * s)


def site(entry):
    """Bomb.png / Table.png: left the site not yet done, right done (100x100 on a cell corner)."""
    fw, fh = frame_size(entry)
    s = fw / 128.0
    c = fw / 2.0
    frames = []
    for done in (False, True):
        ring = Pen(fw, fh)
        p = Pen(fw, fh)
        if entry["file"].startswith("Bomb"):
            if not done:
                ring.circle(c, c, 58 * s, fill=rgba(OBJECTIVE, 28))
                _dashed_ring(ring, c, 58 * s, rgba(OBJECTIVE, 200), 3 * s)
                _console(p, c, s)
                p.circle(c + 20 * s, c + 13 * s, 3.5 * s, fill=rgba((80, 120, 90)))
            else:
                ring.circle(c, c, 58 * s, fill=rgba(TARGET, 26), outline=rgba(TARGET, 170), width=2.5 * s)
                _console(p, c, s)
                # the charge strapped on top, wires and a bright red light
                p.rect(c - 18 * s, c - 4 * s, c + 14 * s, c + 26 * s, fill=rgba((132, 40, 36)), outline=rgba((40, 10, 10)), width=1.6 * s, radius=3 * s)
                p.rect(c - 14 * s, c + 2 * s, c + 10 * s, c + 10 * s, fill=rgba((30, 30, 32)))
                p.text((c - 14 * s, c + 2 * s, c + 10 * s, c + 10 * s), "0:30", FONT_MONO, 7 * s, rgba((255, 80, 60)))
                p.line([(c - 18 * s, c + 16 * s), (c - 28 * s, c + 30 * s)], rgba((220, 60, 40)), 2 * s)
                p.line([(c + 14 * s, c + 18 * s), (c + 26 * s, c + 32 * s)], rgba((70, 120, 220)), 2 * s)
                light = Pen(fw, fh)
                light.circle(c + 6 * s, c + 19 * s, 13 * s, fill=rgba((255, 40, 30), 150))
                p.img.alpha_composite(soft(light.img, 6 * SS * s))
                p.circle(c + 6 * s, c + 19 * s, 5 * s, fill=rgba((255, 90, 70)))
                p.circle(c + 5 * s, c + 18 * s, 2 * s, fill=rgba((255, 230, 220)))
        else:
            if not done:
                ring.circle(c, c, 58 * s, fill=rgba(OBJECTIVE, 28))
                _dashed_ring(ring, c, 58 * s, rgba(OBJECTIVE, 200), 3 * s)
            else:
                ring.circle(c, c, 58 * s, fill=rgba(OBJECTIVE, 18), outline=rgba(OBJECTIVE, 120), width=2 * s)
            p.rect(c - 36 * s, c - 24 * s, c + 36 * s, c + 24 * s, fill=rgba(WOOD), outline=rgba((46, 32, 22)), width=2 * s, radius=3 * s)
            p.rect(c - 32 * s, c - 20 * s, c + 32 * s, c + 20 * s, outline=rgba((110, 82, 58)), width=1 * s)
            if not done:   # papers spread out, a folder and a photo
                p.poly([(c - 26 * s, c - 14 * s), (c - 6 * s, c - 18 * s), (c - 2 * s, c + 6 * s), (c - 22 * s, c + 10 * s)],
                       fill=rgba(PAPER), outline=rgba((150, 146, 130)))
                p.poly([(c + 2 * s, c - 12 * s), (c + 26 * s, c - 10 * s), (c + 24 * s, c + 16 * s), (c, c + 14 * s)],
                       fill=rgba((206, 176, 100)), outline=rgba((120, 100, 50)))
                p.rect(c + 6 * s, c - 6 * s, c + 18 * s, c + 6 * s, fill=rgba((70, 80, 90)))
                for k in range(4):
                    y = c - 10 * s + k * 4.5 * s
                    p.line([(c - 22 * s + k * 0.8 * s, y), (c - 8 * s + k * 0.8 * s, y - 3 * s)], rgba((90, 90, 90)), 1.2 * s)
                p.circle(c + 22 * s, c - 14 * s, 3 * s, fill=rgba(WARN))
            else:          # stacked neatly, checked
                p.rect(c - 20 * s, c - 16 * s, c + 12 * s, c + 16 * s, fill=rgba((150, 146, 130)))
                p.rect(c - 22 * s, c - 18 * s, c + 10 * s, c + 14 * s, fill=rgba(PAPER), outline=rgba((150, 146, 130)))
                for k in range(4):
                    p.line([(c - 18 * s, c - 12 * s + k * 5 * s), (c + 4 * s, c - 12 * s + k * 5 * s)], rgba((110, 110, 110)), 1.2 * s)
                p.circle(c + 16 * s, c + 4 * s, 16 * s, fill=rgba((20, 70, 40), 230), outline=rgba(OBJECTIVE), width=2 * s)
                p.line([(c + 8 * s, c + 4 * s), (c + 14 * s, c + 11 * s), (c + 25 * s, c - 5 * s)], rgba(WHITE), 4 * s)
        sprite = with_shadow(p.result(), 2, 3, 2.5)
        frames.append(Image.alpha_composite(ring.result(), sprite))
    return finish_frames(frames, margin=2)


# ---- window icon ---------------------------------------------------------------------

# The emblem on a unit square (x right, y down), shared by the window icon
# (icon1.ico), the desktop's PNG icons and the scalable one: a cyan V under a
# watching cone, on a dark rounded square framed in cyan. Each shape: kind,
# points or box, colour, alpha, and for the frame its width and the corners'
# radius.
EMBLEM = [
    ("rect", (0.0, 0.0, 1.0, 1.0), INK, 255, 0.0, 0.2),
    ("frame", (0.04, 0.04, 0.96, 0.96), PLAYER, 255, 0.05, 0.17),
    ("poly", [(0.5, 0.2), (0.16, 0.52), (0.84, 0.52)], (255, 222, 140), 130, 0.0, 0.0),
    ("circle", (0.5, 0.22, 0.075), WARN, 255, 0.0, 0.0),
    ("poly", [(0.18, 0.34), (0.35, 0.34), (0.5, 0.66), (0.65, 0.34), (0.82, 0.34), (0.56, 0.86), (0.44, 0.86)],
     PLAYER, 255, 0.0, 0.0),
]


def icon(entry, size):
    """The emblem at one size (icon1.ico's sizes and the desktop's PNG icons): drawn 8 times larger, then reduced."""
    w, h = size
    big = 8
    p = Pen(w * big, h * big, ss=1)
    W = w * big
    for kind, shape, colour, alpha, width, radius in EMBLEM:
        fill = rgba(colour) if alpha == 255 else rgba(colour, alpha)
        if kind == "rect":
            x0, y0, x1, y1 = shape
            p.rect(W * x0, W * y0, W * x1, W * y1, fill=fill, radius=W * radius)
        elif kind == "frame":
            x0, y0, x1, y1 = shape
            p.rect(W * x0, W * y0, W * x1, W * y1, outline=fill, width=W * width, radius=W * radius)
        elif kind == "poly":
            p.poly([(W * x, W * y) for x, y in shape], fill=fill)
        else:
            cx, cy, r = shape
            p.circle(W * cx, W * cy, W * r, fill=fill)
    return p.img.resize((w, h), Image.BOX)


def icon_svg():
    """The emblem as a scalable icon (SVG text, 256 units across): the same shapes as icon(). A frame's stroke
    is centred on its outline in SVG, so it is drawn half its width inside the box, where PIL draws it."""
    S = 256

    def colour(c):
        return "#%02x%02x%02x" % tuple(c[:3])

    def n(v):
        return ("%.2f" % (v * S)).rstrip("0").rstrip(".")

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (S, S, S, S)]
    for kind, shape, c, alpha, width, radius in EMBLEM:
        opacity = "" if alpha == 255 else ' fill-opacity="%.3f"' % (alpha / 255.0)
        if kind == "rect":
            x0, y0, x1, y1 = shape
            out.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
                       % (n(x0), n(y0), n(x1 - x0), n(y1 - y0), n(radius), colour(c)))
        elif kind == "frame":
            x0, y0, x1, y1 = shape
            h = width / 2
            out.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="%s" '
                       'stroke-width="%s"/>' % (n(x0 + h), n(y0 + h), n(x1 - x0 - width), n(y1 - y0 - width),
                                                n(radius - h), colour(c), n(width)))
        elif kind == "poly":
            points = " ".join("%s,%s" % (n(x), n(y)) for x, y in shape)
            out.append('  <polygon points="%s" fill="%s"%s/>' % (points, colour(c), opacity))
        else:
            cx, cy, r = shape
            out.append('  <circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (n(cx), n(cy), n(r), colour(c)))
    out.append("</svg>")
    return "\n".join(out) + "\n"
