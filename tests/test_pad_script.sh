#!/usr/bin/env bash
# Scripted pads through the real game: the shipped careful play of mission 1
# made into pad lines (the left stick for W, A, S, D, the left shoulder for
# the sprint, the right stick pointing where the mouse aimed, the right
# trigger for the left button) walks frame for frame where the keys walked,
# aims where the mouse aimed and wins the mission with its one shot; the
# trace says which device was used last and where the player aims. A short
# pad script pauses with Start and drives the pause menu with the D-pad, A
# and B. Bad pad lines are refused with the line and what is wrong.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

mkdir -p "$out/shipped/bin" "$out/shipped/Vexlor"
ln -s "$source/resources" "$out/shipped/Vexlor/resources"
keys_script="$source/tests/scripts/mission1_win.script"
frames=$(sed -n 's/^# the plan ends at frame \([0-9]*\)$/\1/p' "$keys_script")

# The keys' script as pad lines, line for line.
"$py" - "$keys_script" "$out/pad.script" <<'PYEOF'
import math, sys
stick = {"W": ("lefty", "-1"), "S": ("lefty", "1"), "A": ("leftx", "-1"), "D": ("leftx", "1")}
mouse = (640, 360)
out = []
for line in open(sys.argv[1]):
    words = line.split("#")[0].split()
    if not words:
        continue
    frame, what = words[0], words[1:]
    if what[0] == "key" and what[1] in stick:
        axis, value = stick[what[1]]
        out.append("%s pad axis %s %s" % (frame, axis, value if what[2] == "down" else "0"))
    elif what[0] == "key" and what[1] == "LSHIFT":
        out.append("%s pad button leftshoulder %s" % (frame, what[2]))
    elif what[0] == "mouse":
        mouse = (int(what[1]), int(what[2]))
    elif what[0] == "button" and what[1] == "right":
        dx, dy = mouse[0] - 640, mouse[1] - 360
        n = math.hypot(dx, dy)
        down = what[2] == "down"
        out.append("%s pad axis rightx %.6f" % (frame, dx / n if down else 0))
        out.append("%s pad axis righty %.6f" % (frame, dy / n if down else 0))
    elif what[0] == "button" and what[1] == "left":
        out.append("%s pad axis righttrigger %s" % (frame, "1" if what[2] == "down" else "0"))
    else:
        sys.exit("no pad line for: " + line)
open(sys.argv[2], "w").write("\n".join(out) + "\n")
PYEOF
[ -s "$out/pad.script" ] || fail "the pad script was not made"

for name in keys pad; do
  script="$keys_script"
  [ "$name" = pad ] && script="$out/pad.script"
  run "$out/shipped/bin" --mission 1 --script "$script" --trace "$out/$name.jsonl" --frames "$frames"
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$out/err.txt")"
done

"$py" - "$out/keys.jsonl" "$out/pad.jsonl" <<'PYEOF' || fail "the pad's run is not the keys' run"
import json, math, sys
keys = [json.loads(l) for l in open(sys.argv[1])]
pad = [json.loads(l) for l in open(sys.argv[2])]
problems = []
if len(keys) != len(pad):
    problems.append("%d frames against %d" % (len(pad), len(keys)))
aimed = next(k for k, f in enumerate(keys) if f["player"]["ammo"] < 8) - 1
for k, (a, b) in enumerate(zip(keys, pad)):
    pa, pb = a["player"], b["player"]
    if k <= aimed and (pa["x"], pa["y"]) != (pb["x"], pb["y"]):
        problems.append("frame %d: the pad walked to (%s, %s), the keys to (%s, %s)"
                        % (k + 1, pb["x"], pb["y"], pa["x"], pa["y"]))
        break
    if math.hypot(pa["aim"]["x"] - pb["aim"]["x"], pa["aim"]["y"] - pb["aim"]["y"]) > 1e-5:
        problems.append("frame %d: the pad aims %s, the mouse %s" % (k + 1, pb["aim"], pa["aim"]))
        break
    if a["input"]["device"] != "keys" or b["input"]["device"] != "pad":
        problems.append("frame %d: devices %s and %s" % (k + 1, a["input"], b["input"]))
        break
shots = [k for k in range(1, len(pad)) if pad[k]["player"]["ammo"] < pad[k - 1]["player"]["ammo"]]
if len(shots) != 1 or shots[0] != aimed + 1:
    problems.append("the pad fired in frames %s, the mouse in frame %d" % ([s + 1 for s in shots], aimed + 2))
if not pad[-1]["mission"]["won"] or not keys[-1]["mission"]["won"]:
    problems.append("won: keys %s, pad %s" % (keys[-1]["mission"]["won"], pad[-1]["mission"]["won"]))
if abs(math.hypot(pad[aimed + 1]["player"]["aim"]["x"], pad[aimed + 1]["player"]["aim"]["y"]) - 1) > 1e-5:
    problems.append("the aim is not a unit vector: %s" % pad[aimed + 1]["player"]["aim"])
print("\n".join(problems))
sys.exit(1 if problems else 0)
PYEOF

# Start pauses; the D-pad moves the selection; A opens the instructions
# page, B closes it, B on the bare menu resumes; Start pauses again and
# Start resumes; B alone never pauses.
cat >"$out/menu.script" <<'EOF2'
10 pad button start down
11 pad button start up
20 pad button dpdown down
21 pad button dpdown up
30 pad button a down
31 pad button a up
40 pad button b down
41 pad button b up
50 pad button b down
51 pad button b up
60 pad button b down
61 pad button b up
70 pad button start down
71 pad button start up
80 pad axis lefty 0.8
81 pad axis lefty 0
90 pad button start down
91 pad button start up
EOF2
run "$out/shipped/bin" --mission 1 --script "$out/menu.script" --trace "$out/menu.jsonl" --frames 100
[ "$status" -eq 0 ] || fail "menu: status $status: $(cat "$out/err.txt")"
check "$out/menu.jsonl" '
def at(frame):
    f = t[frame - 1]
    return (f["mission"]["paused"], f.get("pause", {}).get("selection"), f.get("pause", {}).get("open"))
[at(n) for n in (9, 10, 20, 30, 40, 50, 60, 70, 80, 90)] == [(False, None, None), (True, 0, "none"), (True, 1, "none"), (True, 1, "instructions"),
         (True, 1, "none"), (False, None, None), (False, None, None), (True, 0, "none"),
         (True, 1, "none"), (False, None, None)]' \
  "menu: Start, the D-pad, A, B and the left stick in the pause menu"

# Bad pad lines: the line and what is wrong.
while IFS='|' read -r line words; do
  printf '%s\n' "$line" >"$out/bad.script"
  run "$out/shipped/bin" --mission 1 --script "$out/bad.script" --frames 2
  [ "$status" -eq 2 ] && grep -q "line 1: .*$words" "$out/err.txt" ||
    fail "\"$line\" is not refused naming \"$words\": status $status: $(cat "$out/err.txt")"
done <<'EOF2'
5 pad button z down|NAME one of a, b, x, y
5 pad button a|F pad button NAME down
5 pad axis leftx 1.5|the leftx axis takes a number from -1 to 1
5 pad axis lefttrigger -0.5|the lefttrigger axis takes a number from 0 to 1
5 pad axis righty 0.5.5|the righty axis takes
5 pad axis righty -|the righty axis takes
5 pad axis wheel 0|F pad axis NAME VALUE
5 pad stick leftx 0|down|up" or "F pad axis NAME VALUE"
EOF2

finish_shell_test "scripted pad"
