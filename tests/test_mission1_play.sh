#!/usr/bin/env bash
# Mission 1 as shipped (its own map and guard files), played through the real
# game and read from its trace: a careful player wins - he shoots the target,
# the last guard of the file, from a spot where he has him on screen, no
# guard ever noticing him, and then reaches the exit alive - and a careless
# player who walks into the guards' view is shot down, carried back to the
# start and revived with health 100. The committed scripts are what
# tools/playtest/plan2script.py makes of the committed plans.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

scripts="$source/tests/scripts"

# Each script is its plan's: a plan edited without its script made again
# (or the other way round) fails here.
for name in mission1_win mission1_lose; do
  "$py" "$source/tools/playtest/plan2script.py" "$scripts/$name.plan" -o "$out/$name.made" \
    || fail "$name: plan2script refused the plan"
  cmp -s "$out/$name.made" "$scripts/$name.script" \
    || fail "$name: the script is not what plan2script makes of the plan"
done

# A run folder playing the shipped mission files.
mkdir -p "$out/shipped/bin" "$out/shipped/Vexlor"
ln -s "$source/resources" "$out/shipped/Vexlor/resources"

# Plays a committed script to the frame its plan ends on: play_shipped NAME;
# the trace is $out/NAME.jsonl.
play_shipped() {
  local name="$1" frames
  frames=$(sed -n 's/^# the plan ends at frame \([0-9]*\)$/\1/p' "$scripts/$name.script")
  run "$out/shipped/bin" --mission 1 --script "$scripts/$name.script" --trace "$out/$name.jsonl" \
    --frames "$frames"
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$out/err.txt")"
}

play_shipped mission1_win
win="$out/mission1_win.jsonl"
check "$win" '
w = first(lambda f: f["mission"]["won"])
target = len(t[0]["guards"]) - 1
d = first(lambda f: g(f, target)["state"] == "ENEMY_DEAD")
p = t[w]["player"] if w is not None else {}
(w is not None and d is not None and d < w and all(f["mission"]["won"] for f in t[w:])
 and all(f["state"] == "GS_MISSION_1" for f in t) and p["health"] > 0
 and (p["x"] - 2275) ** 2 + (p["y"] - 1475) ** 2 < 37 ** 2)' \
  "win: the target (the last guard) dead, then the exit reached alive and the mission won"
check "$win" '
target = len(t[0]["guards"]) - 1
(runs(states(target)) == ["ENEMY_PATROL", "ENEMY_DEAD"]
 and all(runs(states(i)) == ["ENEMY_PATROL"] for i in range(target))
 and not any(f["player"]["detected"] for f in t) and all(f["player"]["health"] == 100 for f in t))' \
  "win: no guard ever notices the careful player and he is never hit"
check "$win" '
target = len(t[0]["guards"]) - 1
s = [k for k in range(1, len(t)) if t[k]["player"]["ammo"] < t[k - 1]["player"]["ammo"]]
d = first(lambda f: g(f, target)["state"] == "ENEMY_DEAD")
p, a = t[s[0]]["player"], g(t[s[0]], target)
(len(s) == 1 and t[s[0]]["player"]["ammo"] == 7 and 0 < d - s[0] < 60 and p["shot"]["active"]
 and abs(a["x"] - p["x"]) < 640 - 40 and abs(a["y"] - p["y"]) < 360 - 40
 and all(t[k]["player"]["objectiveDone"] == (k > d) for k in range(len(t))))' \
  "win: one shot, fired with the target on screen, kills him and does the objective"

play_shipped mission1_lose
lose="$out/mission1_lose.jsonl"
check "$lose" '
a = first(lambda f: any(x["state"] == "ENEMY_ALERTED" for x in f["guards"]))
c = first(lambda f: any(x["state"] == "ENEMY_CHASE" for x in f["guards"]))
h = [f["player"]["health"] for f in t]
drops = [k for k in range(1, len(h)) if h[k] < h[k - 1]]
(a is not None and c is not None and a < c and t[a]["player"]["y"] > 150
 and len(drops) >= 6 and drops[0] > c and all(h[k - 1] - h[k] == 15 or h[k] == 0 for k in drops)
 and h[drops[-1]] == 0)' \
  "lose: the careless player walks into view, a guard alerts, chases and shoots him down"
check "$lose" '
d = first(lambda f: f["player"]["health"] == 0)
r = next((k for k in range(d, len(t)) if t[k]["player"]["health"] > 0), None) if d is not None else None
target = len(t[0]["guards"]) - 1
(r is not None and t[r]["player"]["health"] == 100 and abs(t[r]["player"]["x"] - 125) < 3.2
 and abs(t[r]["player"]["y"] - 75) < 3.2 and t[d]["player"]["y"] > 250
 and all(f["player"]["health"] == 0 for f in t[d:r]) and all(f["player"]["health"] == 100 for f in t[r:])
 and not any(f["mission"]["won"] or f["player"]["objectiveDone"] for f in t)
 and all(f["guards"][target]["state"] != "ENEMY_DEAD" for f in t))' \
  "lose: shot down, carried back to the start and revived with health 100, the mission not won"

finish_shell_test "mission 1 play"
