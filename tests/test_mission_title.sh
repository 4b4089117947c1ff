#!/usr/bin/env bash
# From the title into a mission and back through the real game and its
# trace, on the fixture mission "exit_walk" (mission 1 without guards): the
# trace follows every state from the title through the level select into the
# mission and back; a mission 1 without guards has no target, says so once,
# and its exit wins at once; the first frame of a mission is black; the win
# picture grows in once the letterbox bars are in.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

# From the title: Enter shortens the logo, Enter starts, Enter on the
# level select's first mission; then walk right from (75, 125) onto the exit
# at (325, 125), and Enter after the win. The mission's first frame is 361.
dir=$(fixture_folder exit_walk)
cat >"$out/title.script" <<EOS
1 mouse 1270 710
5 key ENTER down
6 key ENTER up
150 key ENTER down
151 key ENTER up
300 key ENTER down
301 key ENTER up
361 capture $out/first.png
362 key D down
480 key D up
533 capture $out/win1s.png
643 capture $out/win3s.png
660 key ENTER down
661 key ENTER up
EOS
run "$dir" --script "$out/title.script" --trace "$out/title.jsonl" --frames 670
[ "$status" -eq 0 ] || fail "title: status $status: $(cat "$out/err.txt")"
title="$out/title.jsonl"
check "$title" '
(runs([f["state"] for f in t]) == ["GS_SPLASH", "GS_LEVEL_SELECT", "GS_MISSION_1", "GS_LEVEL_SELECT"]
 and t[360]["state"] == "GS_MISSION_1" and t[359]["state"] == "GS_LEVEL_SELECT" and t[660]["state"] == "GS_LEVEL_SELECT"
 and all(("player" in f) == ("guards" in f) == ("mission" in f) == (f["state"] == "GS_MISSION_1") for f in t))' \
  "title: the trace follows the title, the level select, the mission and the way back"
check "$title" 'all(f["player"]["objectiveDone"] and f["guards"] == [] for f in t[360:660])' \
  "no guards: mission 1 has no target and its objective counts as done"
[ "$(grep -c 'there are no guards, so mission 1 has no target; its objective counts as done' "$out/err.txt")" -eq 1 ] ||
  fail "no guards: not said once: $(cat "$out/err.txt")"
check "$title" '
w = first(lambda f: f.get("mission", {}).get("won"))
(w == 472 and (t[w]["player"]["x"] - 325) ** 2 < 37 ** 2 and (t[w - 1]["player"]["x"] - 325) ** 2 >= 37 ** 2)' \
  "no guards: the exit wins on the first frame the player is on it"
look "title: the mission's first frame is black, the win picture grows in once the bars are in" '
first, win1, win3, picture = im
assert bright(first, (0, 0, 1240, 680)) <= 6, bright(first, (0, 0, 1240, 680))
picture = picture.crop((50, 30, 450, 230))
def difference(p):
    a = p.crop((440, 260, 840, 460))
    return sum(abs(x - y) for c, d in zip(a.getdata(), picture.getdata()) for x, y in zip(c, d)) / (400 * 200 * 3)
assert difference(win1) > 30, difference(win1)
assert difference(win3) < 12, difference(win3)
# the letterbox bar covers the top of the screen three seconds after the win
assert bright(win3, (0, 0, 1280, 90)) < bright(win3, (0, 200, 1280, 520))' \
  "$out/first.png" "$out/win1s.png" "$out/win3s.png" "$source/resources/img/WinScreen.jpg"

finish_shell_test "title"
