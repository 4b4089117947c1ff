#!/usr/bin/env bash
# The quickest routes scripted play found through the shipped missions, each
# a shooting rush (tests/scripts/mission{1,2,3}_rush.plan), played through
# the real game and read from its trace: none of them wins any more.
# - mission 1: the shot at the red officer from off the screen meets the
#   hall's new wall: he is never killed and the mission is not won;
# - mission 2: the guards shot one by one are found: a guard is alerted by a
#   fallen colleague or a gunshot, and the mission is not won;
# - mission 3: the first kill is noticed (heard, and a kill counts as
#   noticed): spotted, and the mission starts again with no table done.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

scripts="$source/tests/scripts"
shipped="$build/bin"
for m in 1 2 3; do
  "$py" "$source/tools/playtest/plan2script.py" "$scripts/mission${m}_rush.plan" \
    -o "$out/rush$m.script" || fail "rush $m: plan2script.py refuses the plan"
done

# Each run goes a second past the end of its plan.
run "$shipped" --mission 1 --script "$out/rush1.script" --trace "$out/rush1.jsonl" --frames 2080
[ "$status" -eq 0 ] || fail "rush 1: status $status: $(cat "$out/err.txt")"
check "$out/rush1.jsonl" '
fired = first(lambda f: f["player"]["ammo"] < 8)
target = lambda f: f["guards"][-1]
(fired is not None and len(t) == 2080
 and not any(target(f)["state"] == "ENEMY_DEAD" for f in t)
 and not any(f["mission"]["won"] for f in t))' \
  "rush 1: the shot from off the screen never reaches the officer, and the mission is not won"

run "$shipped" --mission 2 --script "$out/rush2.script" --trace "$out/rush2.jsonl" --frames 1930
[ "$status" -eq 0 ] || fail "rush 2: status $status: $(cat "$out/err.txt")"
check "$out/rush2.jsonl" '
killed = first(lambda f: any(guard["state"] == "ENEMY_DEAD" for guard in f["guards"]))
found = first(lambda f: any(guard["alertedBy"] in ("body", "gunshot") for guard in f["guards"]))
(killed is not None and found is not None and len(t) == 1930
 and not any(f["mission"]["won"] for f in t))' \
  "rush 2: a guard finds a body or hears a shot, and the mission is not won"

run "$shipped" --mission 3 --script "$out/rush3.script" --trace "$out/rush3.jsonl" --frames 2480
[ "$status" -eq 0 ] || fail "rush 3: status $status: $(cat "$out/err.txt")"
check "$out/rush3.jsonl" '
killed = first(lambda f: any(guard["state"] == "ENEMY_DEAD" for guard in f["guards"]))
spotted = first(lambda f: f["mission"]["spotted"])
restart = first(lambda f: spotted is not None and f["frame"] > t[spotted]["frame"] and not f["mission"]["spotted"])
(killed is not None and spotted is not None and spotted <= killed and restart is not None
 and restart - spotted <= 61 and t[restart]["mission"]["objectiveCount"] == 0
 and not any(f["mission"]["won"] for f in t))' \
  "rush 3: the first kill is noticed, and the mission starts again"

finish_shell_test "mission rushes"
