#!/usr/bin/python3
"""Draws a mission's map and guard routes into a PNG for judging a layout.

Cells are coloured by type, each guard's patrol walk is traced as the game
walks it (head for the next point, reached within 25 units, turn by
3 * angle / 60 a frame, one unit a frame), and each guard's vision cone is
drawn at the start of its route (the target's long cone in mission 1).

usage: render_map.py MAPFILE COUNTERFILE DATAFILE OUT.png [--mission N]
"""
import math
import sys

from PIL import Image, ImageDraw

COLOURS = {0: (70, 70, 64), 1: (150, 140, 120), 2: (40, 200, 60), 3: (230, 160, 20),
           4: (60, 140, 255), 8: (240, 40, 200), 9: (250, 240, 60)}
GUARD_COLOURS = [(255, 60, 60), (60, 230, 230), (255, 150, 40), (200, 90, 255),
                 (120, 255, 120), (255, 255, 255), (255, 120, 180), (150, 180, 255)]
PX = 16  # pixels per cell


def read_numbers(path):
    with open(path) as f:
        return f.read().split()


def walk(points, frames):
    x, y = points[0]
    fx, fy = points[1][0] - x, points[1][1] - y
    n = math.hypot(fx, fy)
    fx, fy = fx / n, fy / n
    node, forward, last = 0, True, len(points) - 1
    trail = []
    for _ in range(frames):
        trail.append((x, y))
        ti = node + 1 if forward else node - 1
        tx, ty = points[ti]
        if (x - tx) ** 2 + (y - ty) ** 2 < 625:
            if forward and node < last:
                node += 1
                ti = node + 1 if node < last else node - 1
            elif not forward and node > 0:
                node -= 1
                ti = node - 1 if node > 0 else node + 1
            if node == last:
                forward = False
            if node == 0:
                forward = True
            tx, ty = points[ti]
        dx, dy = tx - x, ty - y
        d = math.hypot(dx, dy)
        if d > 0:
            dx, dy = dx / d, dy / d
            a = math.acos(max(-1.0, min(1.0, fx * dx + fy * dy)))
            if fx * dy - fy * dx < 0:
                a = -a
            t = 3 * a / 60
            fx, fy = fx * math.cos(t) - fy * math.sin(t), fx * math.sin(t) + fy * math.cos(t)
            n = math.hypot(fx, fy)
            fx, fy = fx / n, fy / n
        x, y = x + fx, y + fy
    return trail


def main():
    args = sys.argv[1:]
    mission = 0
    if '--mission' in args:
        i = args.index('--mission')
        mission = int(args[i + 1])
        del args[i:i + 2]
    map_path, counter_path, data_path, out_path = args
    nums = [int(v) for v in read_numbers(map_path)]
    width, height = nums[0], nums[1]
    codes = nums[2:]
    image = Image.new('RGB', (width * PX, height * PX))
    draw = ImageDraw.Draw(image, 'RGBA')
    for top_row in range(height):
        for c in range(width):
            code = codes[top_row * width + c]
            draw.rectangle([c * PX, top_row * PX, c * PX + PX - 1, top_row * PX + PX - 1],
                           fill=COLOURS.get(code, COLOURS[0]))
    for c in range(0, width, 5):
        draw.line([c * PX, 0, c * PX, height * PX], fill=(0, 0, 0, 60))
    for r in range(0, height, 5):
        y = (height - r) * PX
        draw.line([0, y, width * PX, y], fill=(0, 0, 0, 60))

    def to_px(x, y):
        return x / 50 * PX, (height - y / 50) * PX

    counts = [int(v) for v in read_numbers(counter_path)]
    reals = [float(v) for v in read_numbers(data_path)]
    k = 0
    for g in range(counts[0]):
        n = counts[1 + g]
        points = [(reals[k + 2 * i], reals[k + 2 * i + 1]) for i in range(n)]
        k += 2 * n
        colour = GUARD_COLOURS[g % len(GUARD_COLOURS)]
        is_target = mission == 1 and g == counts[0] - 1
        if n >= 2:
            length = sum(math.dist(points[i], points[i + 1]) for i in range(n - 1))
            trail = walk(points, int(2 * length) + 400)
            draw.line([to_px(*p) for p in trail], fill=colour + (255,), width=2)
            x, y = points[0]
            fx, fy = points[1][0] - x, points[1][1] - y
            d = math.hypot(fx, fy)
            fx, fy = fx / d, fy / d
            # the game's cone (Enemy.h): 45 degrees either side of the
            # facing, 350 units long (650 for the target), walls aside
            reach = 650 if is_target else 350
            facing = math.atan2(fy, fx)
            arc = [(x + reach * math.cos(facing + math.radians(a)),
                    y + reach * math.sin(facing + math.radians(a))) for a in range(-45, 46, 5)]
            draw.polygon([to_px(x, y)] + [to_px(*p) for p in arc], fill=colour + (50,))
        for i, p in enumerate(points):
            px, py = to_px(*p)
            r = 4 if i == 0 else 2
            draw.ellipse([px - r, py - r, px + r, py + r], fill=colour + (255,))
        px, py = to_px(*points[0])
        draw.text((px + 4, py - 12), ('T' if is_target else str(g)), fill=colour + (255,))
    image.save(out_path)


if __name__ == '__main__':
    main()
