#!/usr/bin/env bash
# Mission 2, the sabotage, played through the real game on its shipped map
# and guard routes. A careful player (tests/scripts/mission2_win.plan) plants
# the three bombs without a guard ever noticing him and reaches the exit with
# time left on the countdown. A careless one plants them the same way, then
# forgets the countdown (mission2_lose.plan): the bombs go off 30 s after the
# third, the screen goes black and the mission starts again from its files
# with no bomb planted. The committed script is the one plan2script.py makes
# from the plan.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

scripts="$source/tests/scripts"
plan2script="$source/tools/playtest/plan2script.py"

# The committed script is what the plan says.
"$py" "$plan2script" "$scripts/mission2_win.plan" -o "$out/win.script" ||
  fail "win: plan2script refused the plan"
cmp -s "$out/win.script" "$scripts/mission2_win.script" ||
  fail "win: tests/scripts/mission2_win.script is not what plan2script.py makes from mission2_win.plan"

# The careless run: the winning plan up to its third bomb, then the lapse.
awk '{ print } /^press E/ && ++bombs == 3 { exit }' "$scripts/mission2_win.plan" >"$out/lose.plan"
cat "$scripts/mission2_lose.plan" >>"$out/lose.plan"
"$py" "$plan2script" "$out/lose.plan" -o "$out/lose.script" || fail "lose: plan2script refused the plan"
# The mission starts again on frame 3607 (checked below): a look at it.
echo "3607 capture $out/restart.png" >>"$out/lose.script"

# Both runs play the shipped mission from the game's own run folder, at the
# same time (together they take less time than one after the other), the
# winning run on an X screen of its own beside this test's. The losing run
# is long (the countdown alone is 1800 frames): each may take up to the
# test's own time limit.
screen=()
if [ -n "${VEXLOR_MISSION_RUN_SCREEN:-}" ]; then screen=(xvfb-run -a -s "-screen 0 1920x1080x24"); fi
play_shipped() {
  local name="$1" script="$2" frames="$3"; shift 3
  (cd "$build/bin" && exec "$@" timeout 290 "$game" --draw-every "$draw_every" --mission 2 \
    --script "$script" --trace "$out/$name.jsonl" --frames "$frames" \
    >"$out/$name.out" 2>"$out/$name.err" </dev/null)
}
win_frames=$(sed -n 's/^# the plan ends at frame \([0-9]*\)$/\1/p' "$scripts/mission2_win.script")
play_shipped win "$scripts/mission2_win.script" "$win_frames" "${screen[@]}" &
winning=$!
play_shipped lose "$out/lose.script" 3608
status=$?
[ "$status" -eq 0 ] || fail "lose: status $status: $(cat "$out/lose.err")"
wait "$winning"
status=$?
[ "$status" -eq 0 ] || fail "win: status $status: $(cat "$out/win.err")"

# The careful player: never noticed, never hit; the bombs one at a time;
# the win with all three planted and the countdown still running.
win="$out/win.jsonl"
count='lambda f: f["mission"]["objectiveCount"]'
check "$win" '
all(all(x["state"] == "ENEMY_PATROL" for x in f["guards"]) and f["player"]["health"] == 100 for f in t)' \
  "win: no guard ever notices the careful player, none hits him"
check "$win" "
c = $count
third = first(lambda f: c(f) == 3)
(runs([c(f) for f in t]) == [0, 1, 2, 3] and third is not None
 and all(f['player']['objectiveDone'] == (k >= third) for k, f in enumerate(t)))" \
  "win: the three bombs planted one at a time, the objective done with the third"
check "$win" '
w = first(lambda f: f["mission"]["won"])
(w is not None and w < len(t) - 1 and all(f["mission"]["won"] for f in t[w:]) and t[w]["state"] == "GS_MISSION_2"
 and t[w]["player"]["health"] > 0 and t[w]["mission"]["objectiveCount"] == 3 and t[w]["mission"]["escapeTimer"] > 0)' \
  "win: the exit reached alive with the three bombs planted before the countdown ran out"

# The careless player: the same bombs, never noticed either, then no win;
# 30 s after the third the bombs go off and the mission starts again.
lose="$out/lose.jsonl"
check "$lose" "
c = $count
third = first(lambda f: c(f) == 3)
zero = first(lambda f: f['mission']['escapeTimer'] == 0)
(third is not None and zero is not None and zero - third == 1799 and runs([c(f) for f in t]) == [0, 1, 2, 3, 0]
 and not any(f['mission']['won'] for f in t)
 and all(f['player']['health'] == 100 and all(x['state'] == 'ENEMY_PATROL' for x in f['guards']) for f in t))" \
  "lose: three bombs, no escape, and 30 s after the third the countdown is out (the guards had no part)"
check "$lose" '
third = first(lambda f: f["mission"]["objectiveCount"] == 3)
r = first(lambda f: f["frame"] > third + 1 and f["mission"]["objectiveCount"] == 0)
f = t[r]
(f["frame"] == 3607 and f["state"] == "GS_MISSION_2" and (f["player"]["x"], f["player"]["y"]) == (125, 125)
 and not f["player"]["objectiveDone"] and f["player"]["ammo"] == t[0]["player"]["ammo"]
 and f["mission"]["escapeTimer"] == 30 and f["mission"]["fade"] == 1 and t[r + 1]["mission"]["fade"] < 1
 and t[r + 1]["guards"] == t[0]["guards"] and t[r - 1]["mission"]["fade"] > 0.99)' \
  "lose: after the blast fades to black the mission starts again from its files, the player at the start"
look "lose: the frame the mission starts again on is black" '
(p,) = im
for box in ((0, 0, 1280, 310), (0, 410, 1280, 720), (0, 310, 590, 410), (690, 310, 1280, 410)):
    assert bright(p, box) < 20, (box, bright(p, box))' "$out/restart.png"

finish_shell_test "mission 2 play"
