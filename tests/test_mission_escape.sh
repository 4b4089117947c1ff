#!/usr/bin/env bash
# Mission 2's sabotage through the real game and its trace, on the fixture
# mission "sabotage": three bombs planted with E (E does nothing while the
# game is paused), the countdown "Escape!  -  30" in red in the screen's
# bottom-right corner (clear of the player's surroundings) on the first frame of the escape phase, 0 on the frame the bombs go off 30 s
# after the third, the screen fading to black, and the mission starting
# again from its files with no bomb planted.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

# The sabotage room: the player starts at (75, 175); the three devices stand
# on the centres of their cells (125, 225), (325, 225) and (525, 225), each
# within reach of the player standing below and left of it on y 175.
play sabotage 2 2230 <<'EOS'
1 mouse 640 600
70 key E down
71 key E up
80 key D down
197 key D up
200 key E down
201 key E up
210 key D down
314 key D up
320 key ESCAPE down
321 key ESCAPE up
330 key E down
331 key E up
340 key ESCAPE down
341 key ESCAPE up
340 capture OUT/before.png
350 key E down
351 key E up
350 capture OUT/first.png
2149 capture OUT/zero.png
EOS
trace="$out/sabotage.jsonl"
count='lambda f: f["mission"]["objectiveCount"]'
check "$trace" "
c = $count
([c(f) for f in (t[68], t[69], t[198], t[199], t[348], t[349])] == [0, 1, 1, 2, 2, 3]
 and all(c(f) == 2 for f in t[199:349]))" "sabotage: each E at a site plants one bomb"
check "$trace" '
paused = [k for k, f in enumerate(t) if f["mission"]["paused"]]
(paused == list(range(319, 339)) and all(t[k]["pause"] == {"selection": 0, "open": "none"} for k in paused)
 and all("pause" not in f for k, f in enumerate(t) if k not in paused))' \
  "sabotage: Escape pauses and resumes; the trace shows the bare pause menu"
check "$trace" 'all(not f["player"]["objectiveDone"] for f in t[:349]) and t[349]["player"]["objectiveDone"]' \
  "sabotage: three bombs do the objective"
check "$trace" '
timer = [f["mission"]["escapeTimer"] for f in t]
(all(v == 30 for v in timer[:349]) and "%.3g" % timer[349] == "30" and timer[2147] > 0.01
 and timer[2148] == 0 and all(v == 0 or v > 0.01 for v in timer[349:2209]))' \
  "escape: 30 on the first frame, 0 exactly 30 s (1800 frames) after the third bomb"
check "$trace" '
z = 2148
r = first(lambda f: f["frame"] > z and f["mission"]["objectiveCount"] == 0)
(all(abs(t[k]["mission"]["fade"] - (k - z + 1) / 60) < 1e-3 for k in range(z, r))
 and 59 <= r - z <= 61 and all(t[k]["player"]["x"] == t[z]["player"]["x"] for k in range(z, r)))' \
  "blast: the player frozen, the screen fades to black over a second"
check "$trace" '
r = first(lambda f: f["frame"] > 2149 and f["mission"]["objectiveCount"] == 0)
m = t[r]["mission"]
(m["escapeTimer"] == 30 and m["fade"] == 1 and t[r]["player"]["x"] == 75 and t[r]["player"]["y"] == 175
 and not t[r]["player"]["objectiveDone"] and t[r + 1]["mission"]["fade"] < 1 and len(t) - r > 15
 and all(f["mission"]["objectiveCount"] == 0 and f["state"] == "GS_MISSION_2" for f in t[r:]))' \
  "blast: the mission starts again from its files with no bomb planted"
look "escape: the countdown in red in the bottom-right corner" '
before, first, zero = im
box = (960, 630, 1275, 712)
def right_end(p):
    xs = [x for x in range(box[0], box[2]) for y in range(box[1], box[3], 2)
          if (lambda c: c[0] > 180 and c[1] < 70 and c[2] < 70)(p.getpixel((x, y)))]
    return max(xs) if xs else 0
assert red(before, box) == 0, red(before, box)
assert red(first, box) > 300 and red(zero, box) > 250, (red(first, box), red(zero, box))
# "30" is one digit wider than "0"
assert right_end(first) > right_end(zero) + 10, (right_end(first), right_end(zero))
assert red(first, (660, 630, 955, 712)) == 0, "red left of the text"' "$out/before.png" "$out/first.png" "$out/zero.png"

finish_shell_test "escape"
