#!/usr/bin/env bash
# A search through the real game and its trace, on the fixture mission
# "yard" (mission 2; test_mission_guards.sh tells its guards): a guard that
# hears the sprinting player through a wall but cannot see him is alerted,
# searches, walks back to its route and patrols again; no other guard
# notices anything.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

# Guard 1 patrols (250, 325) - (350, 325), below the wall under the player's
# corridor (y 425); the player starts at (125, 425).
# Sprint right along the corridor above the wall, then stand.
play yard 2 380 <<'EOS'
1 mouse 1240 360
1 key LSHIFT down
1 key D down
50 key D up
50 key LSHIFT up
EOS
search="$out/yard.jsonl"
check "$search" 'runs(states(1)) == ["ENEMY_PATROL", "ENEMY_ALERTED", "ENEMY_SEARCH", "ENEMY_PATROL"]' \
  "search: heard, alerted, searching, back on patrol"
check "$search" '
a = first(lambda f: g(f, 1)["state"] == "ENEMY_ALERTED")
(a is not None and a < 50 and abs(t[a]["player"]["y"] - g(t[a], 1)["y"]) == 100
 and 19 <= states(1).count("ENEMY_ALERTED") <= 22)' \
  "search: heard through the wall while sprinting; the alert lasts its 20 counts"
check "$search" '
s = first(lambda f: g(f, 1)["state"] == "ENEMY_SEARCH")
e = first(lambda f: g(f, 1)["state"] == "ENEMY_SEARCH" and abs(g(f, 1)["x"] - g(t[s], 1)["x"]) > 5)
states(1).count("ENEMY_SEARCH") > 132 and e is not None and e - s >= 125' \
  "search: looks around where it stood for over 2 s, then walks"
check "$search" '
p = len(t) - 1 - states(1)[::-1].index("ENEMY_SEARCH")
tail = t[p + 1:]
(len(tail) >= 20 and abs(g(tail[0], 1)["x"] - 375) < 10 and abs(g(tail[0], 1)["y"] - 325) < 10
 and abs(g(tail[-1], 1)["x"] - g(tail[0], 1)["x"]) > 15 and all(abs(g(f, 1)["y"] - 325) < 30 for f in tail))' \
  "search: walked back to its patrol point (375, 325) and patrols on along the route"
check "$search" 'all(runs(states(i)) == ["ENEMY_PATROL"] for i in (0, 2, 3, 4)) and all(f["player"]["health"] == 100 for f in t)' \
  "search: no other guard noticed anything"

finish_shell_test "search"
