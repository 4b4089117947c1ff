#!/usr/bin/env python3
"""plan2script.py - turns a play plan into a Vexlor input script.

A plan says what a player does, in order, in words close to the game's
controls; this tool counts the frames and writes the script that
`vexlor --script` reads (one event a line: `F key NAME down|up`,
`F mouse X Y`, `F button left|right down|up`, `F capture PATH`).

Usage:
    tools/playtest/plan2script.py PLAN [-o SCRIPT]     (stdout without -o)

Plan lines (one command a line, '#' starts a comment):
    wait N                     let N frames pass with nothing changed
    walk DIRS N                hold the walking keys for N frames
    walkto DIRS UNITS          hold them long enough to cover UNITS on each
                               held axis at walking speed (115 units/s)
    sprint DIRS N              as walk, with Left Shift held
    sprintto DIRS UNITS        as walkto, at sprinting speed (170 units/s)
    mouse DX DY                put the cursor DX units right of and DY
                               units above the player (the screen centre)
    aim DX DY                  cursor there and the right button held
    fire                       left button down for one frame, then up
                               (fires while aiming, throws while the throw
                               target shows)
    unaim                      right button up
    press KEY                  KEY down for one frame, then up
    hold KEY / release KEY     KEY down / up from now on
    capture PATH               save the current frame as a PNG
    mark NAME                  print "NAME F" on standard error: the frame
                               the next command starts on

DIRS is one of up, down, left, right or two joined by '-' (up-left...).
KEY is a script key name (A-Z, 0-9, LSHIFT, SPACE, ENTER, ESCAPE, UP, DOWN,
LEFT, RIGHT). The script starts at frame 1. Every frame of game time is
1/60 s (scripted runs use the fixed step), so the player covers exactly
115/60 units per held axis per frame walking and 170/60 sprinting, unless a
wall stops him.
"""
import argparse
import math
import sys

WALK_STEP = 115.0 / 60.0
SPRINT_STEP = 170.0 / 60.0
CENTRE_X, CENTRE_Y = 640, 360
DIR_KEYS = {"up": "W", "down": "S", "left": "A", "right": "D"}


class PlanError(Exception):
    pass


def dir_keys(word):
    keys = []
    for part in word.split("-"):
        if part not in DIR_KEYS:
            raise PlanError(f"unknown direction {part!r}")
        keys.append(DIR_KEYS[part])
    return keys


def frames_for(units, step):
    return max(1, int(math.ceil(float(units) / step - 1e-9)))


def convert(lines):
    """Returns the script lines for the plan's lines."""
    out = []
    frame = 1

    def emit(f, text):
        out.append(f"{f} {text}")

    for number, raw in enumerate(lines, 1):
        text = raw.split("#", 1)[0].strip()
        if not text:
            continue
        words = text.split()
        cmd, args = words[0], words[1:]
        try:
            if cmd == "wait":
                frame += int(args[0])
            elif cmd in ("walk", "sprint", "walkto", "sprintto"):
                keys = dir_keys(args[0])
                step = SPRINT_STEP if cmd.startswith("sprint") else WALK_STEP
                n = int(args[1]) if cmd in ("walk", "sprint") else frames_for(args[1], step)
                if cmd.startswith("sprint"):
                    emit(frame, "key LSHIFT down")
                for k in keys:
                    emit(frame, f"key {k} down")
                frame += n
                for k in keys:
                    emit(frame, f"key {k} up")
                if cmd.startswith("sprint"):
                    emit(frame, "key LSHIFT up")
            elif cmd in ("mouse", "aim"):
                dx, dy = float(args[0]), float(args[1])
                emit(frame, f"mouse {int(round(CENTRE_X + dx))} {int(round(CENTRE_Y - dy))}")
                if cmd == "aim":
                    emit(frame, "button right down")
                    frame += 1
            elif cmd == "fire":
                emit(frame, "button left down")
                emit(frame + 1, "button left up")
                frame += 2
            elif cmd == "unaim":
                emit(frame, "button right up")
                frame += 1
            elif cmd == "press":
                emit(frame, f"key {args[0]} down")
                emit(frame + 1, f"key {args[0]} up")
                frame += 2
            elif cmd == "hold":
                emit(frame, f"key {args[0]} down")
            elif cmd == "release":
                emit(frame, f"key {args[0]} up")
            elif cmd == "capture":
                emit(frame, f"capture {args[0]}")
            elif cmd == "mark":
                print(f"{args[0]} {frame}", file=sys.stderr)
            else:
                raise PlanError(f"unknown command {cmd!r}")
        except (IndexError, ValueError, PlanError) as error:
            raise PlanError(f"line {number}: {text}: {error}") from None
    out.append(f"# the plan ends at frame {frame}")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("plan")
    parser.add_argument("-o", "--output")
    options = parser.parse_args()
    with open(options.plan, encoding="utf-8") as f:
        lines = f.readlines()
    try:
        script = convert(lines)
    except PlanError as error:
        print(f"plan2script: {options.plan}: {error}", file=sys.stderr)
        return 2
    text = f"# generated from {options.plan.split('/')[-1]} by tools/playtest/plan2script.py\n"
    text += "\n".join(script) + "\n"
    if options.output:
        with open(options.output, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
