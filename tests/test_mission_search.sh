#!/usr/bin/env bash
# A search through the real game and its trace, on the fixture mission
# "corner" (mission 2): a guard that hears the player sprinting behind it,
# in the open, turns toward the sound, but finds him gone behind a wall: it
# is alerted, searches, walks back to its route and patrols again, and never
# sees him; and a searching guard sees the player walking into its view as
# a patrolling one would.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

# The corner: a wall hangs from the top of the room at x 300 to 350 down to
# y 350; the player starts left of its end, at (275, 375). The guard walks
# from (360, 325), just beyond the wall's end, to (710, 325), its back to
# him. The player sprints down into the guard's row, against a wall cell on
# his left (x 200 to 250), is heard on frame 39 and sprints back up behind
# the hanging wall, where neither sight nor sound reaches.
play corner 2 700 <<'EOS'
1 mouse 640 600
1 key LSHIFT down
1 key S down
19 key S up
19 key A down
40 key A up
40 key W down
58 key W up
58 key LSHIFT up
EOS
search="$out/corner.jsonl"
check "$search" 'runs(states(0)) == ["ENEMY_PATROL", "ENEMY_ALERTED", "ENEMY_SEARCH", "ENEMY_PATROL"]' \
  "search: heard, alerted, searching, back on patrol"
check "$search" '
a = first(lambda f: g(f, 0)["state"] == "ENEMY_ALERTED")
(a is not None and a < 45 and t[a]["player"]["y"] < 330 and g(t[a], 0)["x"] - t[a]["player"]["x"] > 100
 and 19 <= states(0).count("ENEMY_ALERTED") <= 22 and t[a + 19]["player"]["y"] > 360)' \
  "search: heard sprinting in the open behind the guard, hidden behind the wall before the alert ends"
check "$search" '
s = first(lambda f: g(f, 0)["state"] == "ENEMY_SEARCH")
e = first(lambda f: g(f, 0)["state"] == "ENEMY_SEARCH" and abs(g(f, 0)["x"] - g(t[s], 0)["x"]) > 5)
states(0).count("ENEMY_SEARCH") > 132 and e is not None and e - s >= 125' \
  "search: looks around where it stood for over 2 s, then walks"
check "$search" '
p = len(t) - 1 - states(0)[::-1].index("ENEMY_SEARCH")
tail = t[p + 1:]
(len(tail) >= 20 and abs(g(tail[0], 0)["x"] - 710) < 15 and abs(g(tail[0], 0)["y"] - 325) < 15
 and all(abs(g(f, 0)["y"] - 325) < 30 for f in tail) and g(tail[-1], 0)["x"] < g(tail[0], 0)["x"] - 15)' \
  "search: walked back to the point it was heading for (710, 325) and patrols on along the route"
check "$search" 'all(f["player"]["health"] == 100 and not f["player"]["detected"] for f in t)' \
  "search: the player was never seen nor shot"

# The same, but as the guard, looking round, turns back toward the corner
# (frames 170 to 191), the player walks back down into its view: a
# searching guard sees as on patrol, and this time the alert finds him and
# the guard chases.
play corner 2 320 <<'EOS'
1 mouse 640 600
1 key LSHIFT down
1 key S down
19 key S up
19 key A down
40 key A up
40 key W down
58 key W up
58 key LSHIFT up
170 key S down
190 key S up
EOS
seen="$out/corner.jsonl"
check "$seen" '
s = first(lambda f: g(f, 0)["state"] == "ENEMY_SEARCH")
a = next((k for k in range(s or 0, len(t)) if g(t[k], 0)["state"] == "ENEMY_ALERTED"), None) if s else None
(runs(states(0))[:5] == ["ENEMY_PATROL", "ENEMY_ALERTED", "ENEMY_SEARCH", "ENEMY_ALERTED", "ENEMY_CHASE"]
 and a is not None and 170 <= a + 1 <= 190 and t[a]["player"]["y"] < 375)' \
  "search: the searching guard sees the player walk into its view, and chases"

finish_shell_test "search"
