"""Checks the generated pictures against the picture table and the way the game draws them.

For every picture of the table: its size, and for sheets of stacked bands that
the band margin (the top and bottom BAND_MARGIN of each band) is clear, so that
offsets just off a band boundary never show a sliver of the next band.
For the mission pictures (pictures_world) also what their drawing relies on:
clear frame edges, the transparent parts of the HUD frame, identical rows of the
aiming line, a seamless ground, the overlays' fades, and that drawing them again
gives exactly the bytes that are committed.

Run with Debian's python3: /usr/bin/python3 tools/assets/check_pictures.py
Exit status 0 when every check passes.
"""
import hashlib
import io
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image  # noqa: E402

import picture_table  # noqa: E402
import pictures_world  # noqa: E402
from picture_table import PICTURES, ICON, BAND_MARGIN  # noqa: E402

IMG = os.path.join(HERE, "..", "..", "resources", "img")
ICON_PATH = os.path.join(HERE, "..", "..", "resources", ICON["file"])

failures = []
warnings = []


def fail(msg):
    failures.append(msg)
    print("FAIL  " + msg)


def ok(msg):
    print("ok    " + msg)


def world_entries():
    return [e for e in PICTURES if hasattr(pictures_world, e["family"])]


def alpha_of(img):
    return img.convert("RGBA").getchannel("A")


def region_max_alpha(img, box):
    return alpha_of(img).crop(box).getextrema()[1]


# ---- every picture: size and band margins --------------------------------------------

def check_table():
    for e in PICTURES:
        path = os.path.join(IMG, e["file"])
        if not os.path.exists(path):
            warnings.append(e["file"] + " missing")
            print("warn  %s missing" % e["file"])
            continue
        img = Image.open(path)
        if img.size != tuple(e["size"]):
            fail("%s is %s, table says %s" % (e["file"], img.size, e["size"]))
            continue
        if e["frames_v"] > 1 and e["file"].endswith(".png"):
            w, h = img.size
            bh = h // e["frames_v"]
            m = int(math.ceil(bh * BAND_MARGIN))
            bad = []
            for k in range(e["frames_v"]):
                top = region_max_alpha(img, (0, k * bh, w, k * bh + m))
                bottom = region_max_alpha(img, (0, (k + 1) * bh - m, w, (k + 1) * bh))
                if top or bottom:
                    bad.append(k)
            if bad:
                fail("%s: content inside the band margin of bands %s" % (e["file"], bad))
                continue
        ok("%s %dx%d" % (e["file"], img.size[0], img.size[1]))


# ---- mission pictures ------------------------------------------------------------------

def load(name):
    return Image.open(os.path.join(IMG, name))


def check_frame_edges():
    """U sheets of the mission keep one clear column at each side of every frame."""
    for e in world_entries():
        if e["frames_u"] < 2 or e["family"] == "ggbar":   # the bar runs edge to edge on purpose
            continue
        img = load(e["file"])
        w, h = img.size
        fw = w // e["frames_u"]
        for k in range(e["frames_u"]):
            left = region_max_alpha(img, (k * fw, 0, k * fw + 1, h))
            right = region_max_alpha(img, ((k + 1) * fw - 1, 0, (k + 1) * fw, h))
            if left or right:
                fail("%s: frame %d touches its side" % (e["file"], k))
                break
        else:
            ok("%s: frame sides clear" % e["file"])


def check_hud_frame():
    img = load("HUDFINAL.png").convert("RGBA")
    w, h = img.size
    # the panel lies in the top-left corner; everything right of x 410 or below y 155 is see-through
    outside = max(region_max_alpha(img, (410, 0, w, h)), region_max_alpha(img, (0, 155, w, h)))
    if outside:
        fail("HUDFINAL.png: alpha %d outside the panel" % outside)
    else:
        ok("HUDFINAL.png: transparent outside the panel")
    # the three live elements (centres and sizes in picture pixels) sit on the panel
    for name, (cx, cy), (ew, eh) in pictures_world.hud_slots(picture_table.by_file("HUDFINAL.png")):
        corners = [(cx - ew / 2 + 1, cy - eh / 2 + 2), (cx + ew / 2 - 1, cy + eh / 2 - 2)]
        if any(alpha_of(img).getpixel((int(x), int(y))) < 128 for x, y in corners + [(cx, cy)]):
            fail("HUDFINAL.png: no panel under %s at (%d, %d)" % (name, cx, cy))
        elif cx + ew / 2 > 410 or cy + eh / 2 > 155:
            fail("HUDFINAL.png: %s lies outside the panel area" % name)
    # the weapon panels: nothing below the rows that show on screen
    for name in ("HUD1.png", "HUD2.png", "HUD3.png"):
        panel = load(name).convert("RGBA")
        below = region_max_alpha(panel, (0, 95, panel.size[0], panel.size[1]))
        if below:
            fail("%s: content below row 95, which is off screen" % name)
        else:
            ok("%s: content within the top 95 rows" % name)


def check_trajectory():
    img = load("Trajectory.png").convert("RGBA")
    w, h = img.size
    rows = [img.crop((0, y, w, y + 1)).tobytes() for y in range(h)]
    if len(set(rows)) != 1:
        fail("Trajectory.png: rows differ")
    else:
        ok("Trajectory.png: every row the same")


def check_vision_cone():
    """The fan of 180 strips 7 wide at 0.2 stays translucent near the guard and visible far out."""
    img = load("VisionCone.png").convert("RGBA")
    w, h = img.size
    mid = h // 2
    length = 350.0

    def fan_opacity(r):
        a = img.getpixel((min(w - 1, int(r / length * w)), mid))[3] / 255.0
        n = 7.0 / (r * math.radians(0.5))
        return 1.0 - (1.0 - 0.2 * a) ** n
    near, far = fan_opacity(30.0), fan_opacity(340.0)
    if not (0.2 <= near <= 0.7 and 0.08 <= far <= 0.4 and near > far):
        fail("VisionCone.png: fan opacity %.2f near, %.2f far" % (near, far))
    else:
        ok("VisionCone.png: fan opacity %.2f near the guard, %.2f at the far end" % (near, far))


def check_background():
    img = load("BG2.jpg").convert("L")
    w, h = img.size
    px = img.load()

    def col_diff(x0, x1):
        return sum(abs(px[x0, y] - px[x1, y]) for y in range(h)) / float(h)

    def row_diff(y0, y1):
        return sum(abs(px[x, y0] - px[x, y1]) for x in range(w)) / float(w)
    # the tile edge must look like any joint line inside the tile (the grid starts at 0)
    cells = 10
    joints = [int(round(k * w / cells)) for k in range(1, cells)]
    inner_x = sum(col_diff(v - 1, v) for v in joints) / len(joints)
    inner_y = sum(row_diff(v - 1, v) for v in joints) / len(joints)
    seam_x, seam_y = col_diff(w - 1, 0), row_diff(h - 1, 0)
    if seam_x > 1.5 * inner_x + 2 or seam_y > 1.5 * inner_y + 2:
        fail("BG2.jpg: seams %.1f / %.1f against joints %.1f / %.1f inside" % (seam_x, seam_y, inner_x, inner_y))
    else:
        ok("BG2.jpg: tiles seamlessly (seams %.1f, %.1f; joints inside %.1f, %.1f)"
           % (seam_x, seam_y, inner_x, inner_y))


def check_overlays():
    black = load("BlackScreen.png").convert("RGBA")
    if set(black.getdata()) != {(0, 0, 0, 255)}:
        fail("BlackScreen.png: not pure opaque black")
    else:
        ok("BlackScreen.png: opaque black")
    dmg = load("Damage.png").convert("RGBA")
    w, h = dmg.size
    centre = region_max_alpha(dmg, (w // 3, h // 3, 2 * w // 3, 2 * h // 3))
    edge = alpha_of(dmg).crop((0, 0, w, 2)).getextrema()[0]
    if centre or edge < 200:
        fail("Damage.png: centre alpha %d, edge alpha %d" % (centre, edge))
    else:
        ok("Damage.png: clear centre, red edges")
    flash = load("Detected.png").convert("RGBA")
    lo = alpha_of(flash).getextrema()[0]
    if lo < 200:
        fail("Detected.png: alpha down to %d" % lo)
    else:
        ok("Detected.png: covers the whole screen")
    bar = load("GGBar.png").convert("RGBA")
    w, h = bar.size
    if any(bar.crop((0, y, w, y + 1)).tobytes() != bar.crop((0, h - 1 - y, w, h - y)).tobytes() for y in range(h // 2)):
        fail("GGBar.png: not symmetric top to bottom")
    else:
        ok("GGBar.png: symmetric top to bottom")
    ex = load("Explosion2.png").convert("RGBA")
    fw = ex.size[0] // 7
    corners = [ex.getpixel((k * fw + 3, 3))[:3] for k in range(7)]
    if any(sum(c) > 0 for c in corners):
        fail("Explosion2.png: frame corners are not black")
    else:
        ok("Explosion2.png: black around every frame")


def check_icon():
    """Every size of the table, each the emblem the generator draws at that size."""
    ico = Image.open(ICON_PATH)
    sizes = sorted(ico.info.get("sizes", {ico.size}))
    if sizes != sorted(tuple(s) for s in ICON["sizes"]):
        fail("icon1.ico holds %s, not %s" % (sizes, ICON["sizes"]))
        return
    for size in sizes:
        ico.size = size
        held = ico.convert("RGBA")
        drawn = pictures_world.icon(ICON, size).convert("RGBA")
        if held.tobytes() != drawn.tobytes():
            fail("icon1.ico %dx%d is not the emblem drawn at that size" % size)
            return
    ok("icon1.ico " + ", ".join("%dx%d" % size for size in sizes))


def check_desktop_icons():
    """The desktop's PNG icons, each the emblem at its size, and the scalable one the generator writes."""
    desk = picture_table.DESKTOP_ICONS
    folder = os.path.join(HERE, "..", "..", "resources", desk["folder"])
    for size in desk["sizes"]:
        path = os.path.join(folder, desk["png"] % size)
        if not os.path.exists(path):
            fail("%s is missing" % path)
            continue
        held = Image.open(path)
        drawn = pictures_world.icon(ICON, (size, size)).convert("RGBA")
        if held.size != (size, size) or held.convert("RGBA").tobytes() != drawn.tobytes():
            fail("%s is not the emblem drawn at %dx%d" % (desk["png"] % size, size, size))
    svg = os.path.join(folder, desk["svg"])
    if not os.path.exists(svg) or open(svg).read() != pictures_world.icon_svg():
        fail("%s is not the emblem the generator writes" % desk["svg"])
    ok("desktop icons " + ", ".join("%dx%d" % (s, s) for s in desk["sizes"]) + " and " + desk["svg"])


def encoded(img, name):
    buf = io.BytesIO()
    if name.endswith(".jpg"):
        img.convert("RGB").save(buf, "JPEG", quality=92, optimize=True)
    else:
        img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def check_deterministic():
    """Draws every mission picture twice; both must equal the committed file byte for byte."""
    for e in world_entries():
        fn = getattr(pictures_world, e["family"])
        a, b = encoded(fn(e), e["file"]), encoded(fn(e), e["file"])
        with open(os.path.join(IMG, e["file"]), "rb") as f:
            on_disk = f.read()
        if a != b:
            fail("%s: two drawings differ" % e["file"])
        elif hashlib.md5(a).digest() != hashlib.md5(on_disk).digest():
            fail("%s: committed file differs from the generator's output" % e["file"])
    if not any(f.endswith("differ") or "differs" in f for f in failures):
        ok("mission pictures drawn twice give the committed bytes")


def main():
    check_table()
    check_frame_edges()
    check_hud_frame()
    check_trajectory()
    check_vision_cone()
    check_background()
    check_overlays()
    check_icon()
    check_desktop_icons()
    check_deterministic()
    print("%d failures, %d warnings" % (len(failures), len(warnings)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
