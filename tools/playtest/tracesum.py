#!/usr/bin/env python3
"""tracesum.py - reads a Vexlor trace (JSON Lines) and tells what happened.

Usage:
    tools/playtest/tracesum.py TRACE [--every N]

Prints the state changes, every change of a guard's state, the frames the
player was detected, hit, went down or came back, objective progress, the
win, and (with --every N) the player's position every N frames.
"""
import argparse
import json
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("trace")
    parser.add_argument("--every", type=int, default=0)
    options = parser.parse_args()
    last_state = None
    guard_states = {}
    last = {}
    with open(options.trace, encoding="utf-8") as f:
        for raw in f:
            line = json.loads(raw)
            frame = line["frame"]
            if line["state"] != last_state:
                print(f"{frame:6d} state {line['state']}")
                last_state = line["state"]
                guard_states = {}
                last = {}
            player = line.get("player")
            if player:
                for key in ("health", "ammo", "throwables", "objectiveDone", "detected", "mode"):
                    if key in player and last.get(key) != player[key]:
                        if key in last:
                            print(f"{frame:6d} player {key} {last[key]} -> {player[key]}"
                                  f" at ({player['x']:.0f}, {player['y']:.0f})")
                        last[key] = player[key]
                if options.every and frame % options.every == 0:
                    print(f"{frame:6d} player at ({player['x']:.1f}, {player['y']:.1f})")
            for i, guard in enumerate(line.get("guards", [])):
                if guard_states.get(i) != guard["state"]:
                    if i in guard_states:
                        print(f"{frame:6d} guard {i} {guard_states[i]} -> {guard['state']}"
                              f" at ({guard['x']:.0f}, {guard['y']:.0f})")
                    guard_states[i] = guard["state"]
            mission = line.get("mission")
            if mission:
                for key, value in mission.items():
                    if key == "fade" or key == "escapeTimer":
                        continue
                    mkey = "mission." + key
                    if last.get(mkey) != value:
                        if mkey in last:
                            print(f"{frame:6d} mission {key} {last[mkey]} -> {value}")
                        last[mkey] = value
    return 0


if __name__ == "__main__":
    sys.exit(main())
