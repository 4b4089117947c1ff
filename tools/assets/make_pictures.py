"""Rebuilds every picture under resources/img and the window icon, deterministically.

Each entry of picture_table.PICTURES is drawn by the function named by its
family, found in pictures_world (mission sprites, HUD, overlays) or
pictures_screens (title, level select, menus, instructions, credits). A family
function takes the table entry and returns a PIL image of the entry's size.
Run with Debian's python3 (python3-pil): /usr/bin/python3 make_pictures.py [names...]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import picture_table  # noqa: E402
import pictures_world  # noqa: E402
import pictures_screens  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "resources", "img")


def family_function(name):
    for module in (pictures_world, pictures_screens):
        fn = getattr(module, name, None)
        if fn is not None:
            return fn
    raise SystemExit("no drawing function for picture family '%s'" % name)


def save(img, path):
    if path.endswith(".jpg"):
        img.convert("RGB").save(path, "JPEG", quality=92, optimize=True)
    else:
        img.save(path, "PNG", optimize=True)


def ico_bitmap(img):
    """One picture of an ICO file: a 32-bit BGRA bitmap, bottom row first, with
    its (empty) AND mask. This classic layout is what every icon reader,
    SDL2_image's included, understands; PNG data inside an ICO is not."""
    img = img.convert("RGBA")
    w, h = img.size
    pixels = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = pixels[x, y]
            xor += bytes((b, g, r, a))
    mask_row = ((w + 31) // 32) * 4
    and_mask = bytes(mask_row * h)
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + bytes(xor) + and_mask


def write_ico(imgs, path):
    """Writes the pictures as one ICO file, one entry each (smallest first);
    a side of 256 is written as 0, as the format wants."""
    images = [ico_bitmap(img) for img in imgs]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for img, image in zip(imgs, images):
        w, h = img.size
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(directory + entries + b"".join(images))


def main(names):
    os.makedirs(OUT, exist_ok=True)
    for entry in picture_table.PICTURES:
        if names and entry["file"] not in names:
            continue
        img = family_function(entry["family"])(entry)
        if img.size != tuple(entry["size"]):
            raise SystemExit("%s: drawn %s, table says %s" % (entry["file"], img.size, entry["size"]))
        save(img, os.path.join(OUT, entry["file"]))
        print("img/%s %dx%d" % (entry["file"], img.size[0], img.size[1]))
    if not names or picture_table.ICON["file"] in names:
        sizes = picture_table.ICON["sizes"]
        icons = [pictures_world.icon(picture_table.ICON, size) for size in sizes]
        path = os.path.join(HERE, "..", "..", "resources", picture_table.ICON["file"])
        write_ico(icons, path)
        print("icon1.ico " + ", ".join("%dx%d" % size for size in sizes))
    if not names or "icons" in names:
        desk = picture_table.DESKTOP_ICONS
        folder = os.path.join(HERE, "..", "..", "resources", desk["folder"])
        os.makedirs(folder, exist_ok=True)
        for size in desk["sizes"]:
            save(pictures_world.icon(picture_table.ICON, (size, size)), os.path.join(folder, desk["png"] % size))
        with open(os.path.join(folder, desk["svg"]), "w") as f:
            f.write(pictures_world.icon_svg())
        print("icons/ " + ", ".join("%dx%d" % (size, size) for size in desk["sizes"]) + ", " + desk["svg"])


if __name__ == "__main__":
    main(sys.argv[1:])
