#!/usr/bin/env bash
# The player's shots through the real game and its trace, on the fixture
# mission "range" (mission 1): a normal shot kills the one guard it touches
# and no guard behind it; standing on the exit before the target is dead
# does nothing; an explosive shot kills the guard it touches and every guard
# in the 360 x 360 square around it that no wall hides, and is heard by the
# guard beyond it; on a wall it blows up just short of it, here killing the
# target; with the target dead the exit wins, and Enter leads to the level
# select.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

# The range: the player starts at (125, 325), the exit is at (125, 175).
# Guards walk up from y 175 one unit a frame: 0 at x 575, 1 at x 615 100
# units above it, and the target (the last guard) at x 925; a wall stands
# from x 1000. A shot fired right in frame 124 meets guard 0 at y 325, with
# the target on the same line 350 units further on.

# 1. A normal shot, then a walk onto the exit.
play range 1 260 <<'EOS'
1 mouse 1000 360
100 button right down
124 button left down
125 button left up
130 button right up
140 key S down
210 key S up
EOS
normal="$out/range.jsonl"
check "$normal" '[f["player"]["ammo"] for f in t[122:124]] == [8, 7] and t[123]["player"]["shot"]["active"]' \
  "normal: the click in frame 124 fires"
check "$normal" '
k = first(lambda f: g(f, 0)["state"] == "ENEMY_DEAD")
(k is not None and 140 < k < 160 and not t[k]["player"]["shot"]["active"]
 and abs(g(t[k], 0)["y"] - 325) < 25 and abs(g(t[k], 2)["y"] - 325) < 25
 and all(f["guards"][1]["state"] != "ENEMY_DEAD" and f["guards"][2]["state"] != "ENEMY_DEAD" for f in t)
 and not any(f["explosion"] for f in t))' \
  "normal: the guard touched dies, the shot is spent; the target on the same line lives, no blast"
check "$normal" '
e = first(lambda f: (f["player"]["x"] - 125) ** 2 + (f["player"]["y"] - 175) ** 2 < 37 ** 2)
(e is not None and e < len(t) - 30 and not any(f["mission"]["won"] or f["player"]["objectiveDone"] for f in t))' \
  "normal: on the exit with the target alive: no win"

# 2. Explosive: the first shot at guard 0, the second (after the reload) a
# little downward at the wall beside the target, who stands searching where
# the first blast found him, so that the shot passes below him; then onto
# the exit and Enter.
play range 1 450 <<'EOS'
1 mouse 1000 360
5 key 3 down
6 key 3 up
100 button right down
124 button left down
125 button left up
130 button right up
299 mouse 1000 380
300 button right down
320 button left down
321 button left up
330 button right up
340 key S down
410 key S up
430 key ENTER down
431 key ENTER up
EOS
blast="$out/range.jsonl"
check "$blast" 'all(f["player"]["mode"] == "SHOT_EXPLOSIVE" for f in t[5:430])' "explosive: key 3 chose the explosive shot"
check "$blast" '
k = first(lambda f: g(f, 0)["state"] == "ENEMY_DEAD")
hit = t[k - 1]["player"]["shot"]
inside = lambda i: abs(g(t[k], i)["x"] - hit["x"]) < 180 + 17 and abs(g(t[k], i)["y"] - hit["y"]) < 180 + 17
(k is not None and 140 < k < 160 and g(t[k], 1)["state"] == "ENEMY_DEAD" and g(t[k - 1], 2)["state"] == "ENEMY_PATROL"
 and g(t[k], 2)["state"] == "ENEMY_ALERTED" and g(t[k], 2)["alertedBy"] == "blast"
 and inside(1) and abs(g(t[k], 2)["x"] - hit["x"]) > 180 + 17 and t[k]["explosion"] and not t[k - 1]["explosion"])' \
  "explosive: the guard touched and the guard within the square die at once; the target beyond it lives and hears the blast"
check "$blast" '
k = first(lambda f: g(f, 0)["state"] == "ENEMY_DEAD")
55 <= sum(1 for f in t[k:k + 70] if f["explosion"]) <= 61' "explosive: the explosion shows for a second"
check "$blast" '
k = first(lambda f: g(f, 2)["state"] == "ENEMY_DEAD")
last = t[k - 1]["player"]["shot"]
(k is not None and k > 330 and t[k]["explosion"] and not t[k]["player"]["shot"]["active"]
 and 950 < last["x"] < 1000 and abs(g(t[k], 2)["y"] - last["y"]) > 18.75 + 10
 and not t[k - 1]["player"]["objectiveDone"] and all(f["player"]["objectiveDone"] for f in t[k + 1:430]))' \
  "explosive: the second shot blows up at the wall and kills the target; the objective is done"
check "$blast" '
w = first(lambda f: f["mission"]["won"])
e = first(lambda f: (f["player"]["x"] - 125) ** 2 + (f["player"]["y"] - 175) ** 2 < 37 ** 2)
(w is not None and w == e and all(f["mission"]["won"] and f["player"]["y"] == t[w]["player"]["y"] for f in t[w:430]))' \
  "explosive: the exit wins on the first frame the player reaches it; the world then stands"
check "$blast" '[f["state"] for f in t[427:432]] == ["GS_MISSION_1"] * 3 + ["GS_LEVEL_SELECT"] * 2 and "player" not in t[-1]' \
  "explosive: Enter after the win leads to the level select"

finish_shell_test "shot"
