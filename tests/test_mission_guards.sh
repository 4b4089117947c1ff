#!/usr/bin/env bash
# Guards through the real game and its trace, on the fixture mission "yard"
# (mission 2): a two-point patrol turns at both ends; a flashbang picked up
# and thrown by script stuns every guard in its circle, and only those, for
# 2.5 s. (test_mission_search.sh plays the same yard for the search.)
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

# The yard's guards: 0 patrols (900, 775) - (1050, 775); 1 patrols
# (250, 325) - (350, 325) below the wall under the player's corridor; 2 and
# 3 stand in small loops at x 700 and 800 around (750, 425); 4 at x 1000.
# The player starts at (125, 425), a throwable lies at (175, 425).

# 1. Pick the throwable up, show the target 600 units to the right, throw.
play yard 2 450 <<'EOS'
1 mouse 1240 360
1 key D down
10 key D up
15 key E down
16 key E up
20 key SPACE down
21 key SPACE up
30 button left down
31 button left up
EOS
flash="$out/yard.jsonl"
check "$flash" 'len(t) == 450 and all(f["state"] == "GS_MISSION_2" for f in t)' "flash: a trace line per frame"
check "$flash" '[f["player"]["throwables"] for f in t[13:15]] == [0, 1] and t[28]["player"]["throwables"] == 1 and all(f["player"]["throwables"] == 0 for f in t[29:])' \
  "flash: E picks the throwable up, the click throws it"
# Guard 0 walks right, turns short of (1050, 775), walks back, turns short of
# (900, 775) and heads right again.
check "$flash" '
xs = [g(f, 0)["x"] for f in t]
a = max(range(250), key=lambda k: xs[k])
b = min(range(a, len(xs)), key=lambda k: xs[k])
(xs[a] >= 1025 and xs[b] <= 925 and xs[-1] > xs[b] + 20 and a < b < len(xs) - 20
 and all(abs(g(f, 0)["y"] - 775) < 60 for f in t) and runs(states(0)) == ["ENEMY_PATROL"])' \
  "patrol: a two-point route turned at both ends"
# The throw lands on the cursor's world point, 600 right of the player.
check "$flash" '
land = (t[29]["player"]["x"] + 600, t[29]["player"]["y"])
s = first(lambda f: g(f, 2)["state"] == "ENEMY_STUNNED")
near = lambda f, i: ((g(f, i)["x"] - land[0]) ** 2 + (g(f, i)["y"] - land[1]) ** 2) ** 0.5
(s is not None and 180 < s < 260 and g(t[s], 3)["state"] == "ENEMY_STUNNED"
 and near(t[s], 2) < 125 and near(t[s], 3) < 125 and near(t[s], 4) > 125)' \
  "flash: the blast reaches both guards in its circle at once"
check "$flash" '
(all(runs(states(i)) == ["ENEMY_PATROL", "ENEMY_STUNNED", "ENEMY_PATROL"]
     and 149 <= states(i).count("ENEMY_STUNNED") <= 152 for i in (2, 3))
 and all(runs(states(i)) == ["ENEMY_PATROL"] for i in (0, 1, 4)))' \
  "flash: 2.5 s stunned, then back on patrol; the guard outside the circle and the others untouched"
check "$flash" '
s = first(lambda f: g(f, 2)["state"] == "ENEMY_STUNNED")
all(g(t[k], i)["x"] == g(t[s], i)["x"] and g(t[k], i)["y"] == g(t[s], i)["y"] for k in range(s, s + 140) for i in (2, 3))' \
  "flash: a stunned guard stands still"
finish_shell_test "guard"
