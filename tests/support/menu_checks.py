"""menu_checks.py - what the checks of the menu runs share: the trace and
the marks of a run, expectations that each report on their own, and
questions about captured frames and the game's pictures.

Run by tests/support/menu_runs.sh (menu_checks NAME): the test's Python code
is executed with everything below in its scope, plus
    t        the trace's frames in order (t[0] is frame 1)
    m        the plan's marks: name -> the frame the next command starts on
    out      the run's temporary folder, source the source folder
It reports through expect(); the program's exit status is the number of
failed expectations (an error in the code counts as one).
Needs Debian's python3-pil.
"""
import json
import os
import sys
import traceback

from PIL import Image, ImageChops, ImageStat

_failures = []


def expect(ok, message):
    """Counts a failed expectation and says what was wanted."""
    if not ok:
        _failures.append(message)
        print("FAIL: " + message)
    return bool(ok)


# ---- the trace and the marks ---------------------------------------------------------------


def load_trace(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def load_marks(path):
    marks = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if len(words) == 2 and words[1].isdigit():
                marks[words[0]] = int(words[1])
    return marks


def runs(values):
    """The values with repeats merged."""
    merged = []
    for v in values:
        if not merged or merged[-1] != v:
            merged.append(v)
    return merged


# ---- pictures -------------------------------------------------------------------------------


def picture(path):
    """A captured frame or a picture of the game, as RGB."""
    return Image.open(path).convert("RGB")


def game_picture(source, name, size=None, band=None, bands=1, over=(0, 0, 0)):
    """One of the game's pictures (resources/img), optionally one of its
    horizontal bands (0 at the top, of `bands`), laid over a plain colour
    and resized to the size it is drawn at."""
    image = Image.open(os.path.join(source, "resources", "img", name)).convert("RGBA")
    if band is not None:
        h = image.size[1] / bands
        image = image.crop((0, round(band * h), image.size[0], round((band + 1) * h)))
    base = Image.new("RGBA", image.size, over + (255,))
    base.alpha_composite(image)
    image = base.convert("RGB")
    if size:
        image = image.resize(size, Image.BILINEAR)
    return image


def is_cyan(p):
    """The menus' cyan frame corners and bars."""
    r, g, b = p
    return r < 110 and g > 150 and b > 190


def is_white(p):
    """The words of the menus."""
    r, g, b = p
    return r > 200 and g > 200 and b > 200


def count(image, test, box):
    """How many pixels in box (x0, y0, x1, y1) pass the test."""
    return sum(1 for p in image.crop(box).getdata() if test(p))


def bbox(image, test, box):
    """The smallest box (x0, y0, x1, y1) inside box holding every pixel that
    passes the test, in the picture's own coordinates; None if none does."""
    x0, y0, x1, y1 = box
    region = image.crop(box)
    w = x1 - x0
    xs, ys = [], []
    for i, p in enumerate(region.getdata()):
        if test(p):
            xs.append(i % w)
            ys.append(i // w)
    if not xs:
        return None
    return (x0 + min(xs), y0 + min(ys), x0 + max(xs) + 1, y0 + max(ys) + 1)


def centre(box):
    return ((box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0)


def difference(a, b):
    """The mean difference of two pictures of one size, per channel 0..255."""
    if a.size != b.size:
        return 255.0
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3.0


def mask(image, test):
    """A greyscale picture: 255 where the pixel passes the test, else 0."""
    result = Image.new("L", image.size)
    result.putdata([255 if test(p) else 0 for p in image.getdata()])
    return result


def line_counts(picture_mask):
    """How many pixels of each column and of each row of a mask are set:
    (columns, rows)."""
    w, h = picture_mask.size
    columns = picture_mask.resize((w, 1), Image.BOX).getdata()
    rows = picture_mask.resize((1, h), Image.BOX).getdata()
    return [c * h / 255.0 for c in columns], [r * w / 255.0 for r in rows]


def changed_box(before, after, threshold=10):
    """Where a picture changed: the box of the rows and columns more than
    half of whose pixels differ (in brightness, by more than the
    threshold) between the two pictures; None if none do."""
    changed = ImageChops.difference(before, after).convert("L").point(lambda v: 255 if v > threshold else 0)
    w, h = changed.size
    columns, rows = line_counts(changed)
    xs = [x for x in range(w) if columns[x] > h / 2]
    ys = [y for y in range(h) if rows[y] > w / 2]
    return (xs[0], ys[0], xs[-1] + 1, ys[-1] + 1) if xs and ys else None


def same_pixels(a, b):
    """True when two pictures are equal pixel for pixel."""
    return a.size == b.size and a.tobytes() == b.tobytes()


def near(a, b, tolerance):
    return a is not None and b is not None and abs(a - b) <= tolerance


# ---- running the checks ------------------------------------------------------------------------


def run_checks(out, source, name, code):
    scope = dict(globals())
    scope.update(out=out, source=source, name=name)
    try:
        scope["t"] = load_trace(os.path.join(out, name + ".jsonl"))
        marks = os.path.join(out, name + ".marks")
        scope["m"] = load_marks(marks) if os.path.exists(marks) else {}
        exec(compile(code, "<checks of %s>" % name, "exec"), scope)
    except Exception:
        traceback.print_exc()
        expect(False, "%s: the checks could not go on" % name)
    sys.exit(min(len(_failures), 100))
