#!/usr/bin/env bash
# Mission 3, the reconnaissance, as shipped (its own map and guard files),
# played through the real game and read from its trace:
# - a careful player (tests/scripts/mission3_win.plan) inspects the three
#   tables, each where it stands, and wins at the exit with no guard ever
#   alerted, never spotted and never hit;
# - a careless one (tests/scripts/mission3_spotted.plan, the same opening
#   without its wait) inspects the first table and is heard by the guard of
#   its room: "spotted" comes with the alert, the screen fades to black and
#   the mission starts again from its files, with no table inspected, the
#   player at the start and every guard at the first point of its route.
# The committed scripts must be what tools/playtest/plan2script.py makes of
# their plans.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

scripts="$source/tests/scripts"
for name in mission3_win mission3_spotted; do
  if ! "$py" "$source/tools/playtest/plan2script.py" "$scripts/$name.plan" -o "$out/$name.script"; then
    fail "$name: plan2script.py refuses the plan"
  elif ! cmp -s "$out/$name.script" "$scripts/$name.script"; then
    fail "$name.script is not what plan2script.py makes of $name.plan:"
    diff "$out/$name.script" "$scripts/$name.script" | head -n 10
  fi
done

# The game's own run folder reads the shipped mission files.
shipped="$build/bin"

# The facts of the shipped map both runs rely on: the start cell's centre,
# the exit cell's centre, the three tables' sites (the lower-left corners of
# their cells, in the order the map file lists them, top row first) and the
# first point of every guard's route.
facts='
START = (175, 175)
EXIT = (2075, 1375)
SITES = [(1450, 1300), (1450, 550), (2100, 250)]
FIRST_POINTS = [(150, 750), (550, 1375), (1650, 100), (725, 350), (1150, 950)]
def near(f, point, reach):
    return (f["player"]["x"] - point[0]) ** 2 + (f["player"]["y"] - point[1]) ** 2 < reach ** 2
'

# 1. The careful player: the tables in the south middle room, the south-east
# room and the north middle room, then the exit in the north-east room.
run "$shipped" --mission 3 --script "$scripts/mission3_win.script" --trace "$out/win.jsonl" --frames 3140
[ "$status" -eq 0 ] || fail "win: status $status: $(cat "$out/err.txt")"
win="$out/win.jsonl"
check "$win" "$facts"'
w = first(lambda f: f["mission"]["won"])
(w is not None and all(f["state"] == "GS_MISSION_3" for f in t)
 and all(f["mission"]["won"] for f in t[w:]) and near(t[w], EXIT, 37))' \
  "win: the mission is won at the exit"
check "$win" '
w = first(lambda f: f["mission"]["won"])
(all(s != "ENEMY_ALERTED" for f in t[:w + 1] for s in (guard["state"] for guard in f["guards"]))
 and not any(f["mission"]["spotted"] for f in t[:w + 1])
 and all(f["player"]["health"] == 100 and not f["player"]["detected"] for f in t[:w + 1]))' \
  "win: no guard ever alerted, never spotted, the player never hit"
check "$win" "$facts"'
count = [f["mission"]["objectiveCount"] for f in t]
steps = [k for k in range(1, len(t)) if count[k] != count[k - 1]]
w = first(lambda f: f["mission"]["won"])
inspected = [next(i for i, site in enumerate(SITES) if near(t[k], site, 8258 ** 0.5)) for k in steps]
(runs(count) == [0, 1, 2, 3] and steps[-1] < w and inspected == [1, 2, 0]
 and all(not f["player"]["objectiveDone"] for f in t[:steps[-1]])
 and all(f["player"]["objectiveDone"] for f in t[steps[-1]:w + 1]))' \
  "win: the three tables inspected one by one, each within reach, before the exit"

# 2. The careless player: the same opening without the wait for the room's
# guard; he inspects the first table and sprints on, within earshot of it.
run "$shipped" --mission 3 --script "$scripts/mission3_spotted.script" --trace "$out/spotted.jsonl" --frames 782
[ "$status" -eq 0 ] || fail "spotted: status $status: $(cat "$out/err.txt")"
spotted="$out/spotted.jsonl"
check "$spotted" '
alerted = lambda f: [i for i, guard in enumerate(f["guards"]) if guard["state"] == "ENEMY_ALERTED"]
a = first(lambda f: alerted(f))
s = first(lambda f: f["mission"]["spotted"])
e = first(lambda f: f["mission"]["objectiveCount"] == 1)
(e is not None and a is not None and e < a and s == a and alerted(t[a]) == [3]
 and all(f["mission"]["objectiveCount"] == 1 for f in t[e:a + 1]) and t[a - 1]["mission"]["fade"] == 0)' \
  "spotted: the table inspected, then the room's guard alerted and spotted in the same frame"
check "$spotted" "$facts"'
a = first(lambda f: f["mission"]["spotted"])
r = first(lambda f: f["frame"] > a + 1 and not f["mission"]["spotted"])
(r is not None and 59 <= r - a <= 61 and all(t[k]["mission"]["spotted"] for k in range(a, r))
 and all(t[k]["mission"]["fade"] > t[k - 1]["mission"]["fade"] for k in range(a + 1, r))
 and t[r]["mission"]["fade"] == 1 and t[r + 1]["mission"]["fade"] < 1)' \
  "spotted: the screen fades to black over a second, then fades in again"
check "$spotted" "$facts"'
a = first(lambda f: f["mission"]["spotted"])
r = first(lambda f: f["frame"] > a + 1 and not f["mission"]["spotted"])
after = t[r:]
(len(after) > 5 and all(f["state"] == "GS_MISSION_3" for f in t)
 and [(g["x"], g["y"], g["state"]) for g in t[r]["guards"]] == [p + ("ENEMY_PATROL",) for p in FIRST_POINTS]
 and all((f["player"]["x"], f["player"]["y"]) == START and f["player"]["health"] == 100
         and not f["player"]["objectiveDone"] and f["mission"]["objectiveCount"] == 0
         and not f["mission"]["spotted"] for f in after))' \
  "spotted: the mission starts again from its files: no table inspected, the player and the guards at their starts"

finish_shell_test "mission 3 play"
