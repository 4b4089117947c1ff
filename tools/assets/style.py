"""Shared look of every generated picture: palette, fonts and small drawing helpers.

A dark tactical look: near-black blue-greys for the world, a cold cyan for the
player and friendly interface, amber/orange for guards and danger, red for the
mission-1 target and alerts, green for objectives and the exit.
Fonts come from Debian's fonts-dejavu packages (DejaVu licence, free).
"""
from PIL import Image, ImageDraw, ImageFont, ImageFilter

# ---- palette (RGB) ------------------------------------------------------------
INK = (12, 16, 22)            # deepest background
SLATE = (30, 38, 48)          # panels, floors
STEEL = (70, 84, 100)         # walls, frames
FOG = (150, 165, 180)         # secondary text
WHITE = (235, 240, 245)       # primary text
PLAYER = (60, 200, 230)       # the player, friendly UI accents
GUARD = (230, 150, 40)        # ordinary guards
TARGET = (220, 40, 50)        # mission-1 target, alerts
OBJECTIVE = (80, 210, 110)    # objective sites, exit
WARN = (250, 210, 60)         # highlights, throwables

# the ratings of a won mission, from the lowest to the best (the game's 1 to 3),
# each with its colour on the debrief and on the world map
RATINGS = [("OPERATIVE", (240, 196, 80)), ("SHADOW", (170, 140, 240)), ("GHOST", PLAYER)]

# ---- fonts --------------------------------------------------------------------
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
FONT_HEAD = FONT_DIR + "DejaVuSansCondensed-Bold.ttf"   # titles, menu words
FONT_BODY = FONT_DIR + "DejaVuSans.ttf"                 # running text
FONT_BODY_BOLD = FONT_DIR + "DejaVuSans-Bold.ttf"
FONT_MONO = FONT_DIR + "DejaVuSansMono-Bold.ttf"         # key caps, numbers


def font(path, size):
    """A TrueType font of the given pixel size."""
    return ImageFont.truetype(path, size)


def new_rgba(w, h, colour=(0, 0, 0, 0)):
    """A fresh RGBA picture, transparent unless a colour is given."""
    return Image.new("RGBA", (w, h), colour)


def text_centred(draw, box, text, fnt, fill):
    """Draws text centred inside box = (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    l, t, r, b = draw.textbbox((0, 0), text, font=fnt)
    draw.text((x0 + (x1 - x0 - (r - l)) / 2 - l, y0 + (y1 - y0 - (b - t)) / 2 - t),
              text, font=fnt, fill=fill)


def fit_font(draw, text, path, max_w, max_h, start=200):
    """The largest font of the face at path whose rendering of text fits max_w by max_h."""
    size = start
    while size > 6:
        f = font(path, size)
        l, t, r, b = draw.textbbox((0, 0), text, font=f)
        if r - l <= max_w and b - t <= max_h:
            return f
        size -= 2
    return font(path, size)


def stack_bands(bands):
    """Stacks equally sized pictures top to bottom into one sheet (a V span sheet)."""
    w, h = bands[0].size
    sheet = new_rgba(w, h * len(bands))
    for k, band in enumerate(bands):
        sheet.paste(band, (0, k * h))
    return sheet


def row_frames(frames):
    """Places equally sized pictures left to right into one sheet (a U span sheet)."""
    w, h = frames[0].size
    sheet = new_rgba(w * len(frames), h)
    for k, frame in enumerate(frames):
        sheet.paste(frame, (k * w, 0))
    return sheet


def soft(img, radius):
    """A blurred copy, for glows and soft shadows."""
    return img.filter(ImageFilter.GaussianBlur(radius))
