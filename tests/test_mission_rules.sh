#!/usr/bin/env bash
# The rules around a mission through the real game and its trace: the pause
# menu's screens in the trace and the way out through the quit confirmation;
# mission 3 fails when a guard spots the player and starts again from its
# files; maps without an exit, or with too few objective cells for mission
# 2, are refused; a map of 300 x 300 cells has ground under the player far
# from the origin. (test_mission_title.sh plays from the title to a win.)
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

# 1. The pause menu in the trace, and out through the quit confirmation:
# Escape; Down twice and Enter open the options; Down, Left lower the volume;
# Escape closes them; Up three times to the quit entry, Enter, Left, Enter.
keys=""
for step in "70 ESCAPE" "80 DOWN" "90 DOWN" "100 ENTER" "110 DOWN" "120 LEFT" "130 ESCAPE" \
            "140 UP" "150 UP" "160 UP" "170 ENTER" "180 LEFT" "190 ENTER"; do
  set -- $step
  keys="$keys$1 key $2 down
$(($1 + 1)) key $2 up
"
done
printf '1 mouse 640 600\n%s' "$keys" | play exit_walk 1 200
menu="$out/exit_walk.jsonl"
check "$menu" '
p = lambda k: t[k - 1].get("pause")
(p(69) is None and p(70) == {"selection": 0, "open": "none"} and p(80)["selection"] == 1 and p(99) == {"selection": 2, "open": "none"}
 and p(100) == {"selection": 2, "open": "options", "options": {"selection": 0, "volume": 5}}
 and p(110)["options"] == {"selection": 1, "volume": 5} and p(120)["options"] == {"selection": 1, "volume": 4}
 and p(130) == {"selection": 2, "open": "none"} and [p(k)["selection"] for k in (140, 150, 160)] == [1, 0, 4]
 and p(170) == {"selection": 4, "open": "quit"} and p(189)["open"] == "quit"
 and all(t[k - 1]["mission"]["paused"] for k in range(70, 190)) and p(190) is None)' \
  "pause: the trace shows the selection, the open screen and the options"
check "$menu" '[f["state"] for f in t[188:192]] == ["GS_MISSION_1", "GS_MISSION_1", "GS_LEVEL_SELECT", "GS_LEVEL_SELECT"]' \
  "pause: yes on the quit confirmation leads to the level select"

# 2. Mission 3: a guard walks up to the standing player and spots him as
# its drawn cone reaches him (350 units away, on frame 151). The mission
# starts again in the middle of frame 211; that frame is as black as the one
# before it (only the use prompt and the cursor lie over the black).
printf '1 mouse 640 600\n210 capture OUT/recon210.png\n211 capture OUT/recon211.png\n' | play recon 3 260
recon="$out/recon.jsonl"
check "$recon" '
a = first(lambda f: g(f, 0)["state"] == "ENEMY_ALERTED")
s = first(lambda f: f["mission"]["spotted"])
r = first(lambda f: f["frame"] > a + 1 and not f["mission"]["spotted"])
(a is not None and a > 70 and s == a and t[a - 1]["mission"]["fade"] == 0
 and all(abs(t[k]["mission"]["fade"] - (k - a + 1) / 60) < 1e-3 for k in range(a, r)) and 59 <= r - a <= 61
 and t[r]["mission"]["fade"] == 1 and (g(t[r], 0)["x"], g(t[r], 0)["y"], g(t[r], 0)["state"]) == (625, 325, "ENEMY_PATROL")
 and (t[r]["player"]["x"], t[r]["player"]["y"]) == (125, 325) and t[r]["mission"]["objectiveCount"] == 0
 and t[r + 1]["mission"]["fade"] < 1 and all(not f["mission"]["spotted"] for f in t[r:]))' \
  "spotted: the screen fades out from the alert, then the mission starts again from its files"
check "$recon" '
(t[210]["mission"]["fade"] == 1 and t[209]["mission"]["spotted"] and not t[210]["mission"]["spotted"]
 and t[150]["mission"]["spotted"] and not t[149]["mission"]["spotted"]
 and abs(g(t[150], 0)["x"] - t[150]["player"]["x"]) == 350)' \
  "spotted: seen at the cone's reach on frame 151, the mission starts again on frame 211"
look "spotted: the frame the mission starts again on is black" '
for p in im:
    for box in ((0, 0, 1280, 300), (0, 300, 600, 720), (680, 300, 1280, 720)):
        assert bright(p, box) < 20, (box, bright(p, box))' "$out/recon210.png" "$out/recon211.png"

# 3. Maps the mission cannot be played on end the game before any frame.
while IFS='|' read -r name mission said; do
  dir=$(fixture_folder "$name")
  run "$dir" --mission "$mission" --frames 30 --trace "$out/$name.jsonl"
  [ "$status" -eq 1 ] || fail "$name: status $status, not 1"
  grep -qxF "Vexlor: ../Vexlor/resources/dump/$said" "$out/err.txt" || fail "$name: message: $(cat "$out/err.txt")"
  [ -f "$out/$name.jsonl" ] && [ ! -s "$out/$name.jsonl" ] || fail "$name: a frame ran"
done <<'EOF2'
no_exit|1|MapData.txt: the map has no exit cell (code 8)
two_sites|2|MapData2.txt: the map has 2 objective cells (code 3), but the mission needs 3
EOF2

# 4. A map of 300 x 300 cells (written here: floor inside a border of
# buildings, the start and the exit near its top right corner, no guards):
# the ground lies under the player 14,000 units from the origin, where the
# ground of a small map ends long before.
dir=$(fixture_folder vast)
"$py" - "$dir/../Vexlor/resources/dump/MapData.txt" <<'PYEOF'
import sys
side = 300
rows = []
for top in range(side):
    row = ["1" if top in (0, side - 1) or c in (0, side - 1) else "0" for c in range(side)]
    if top == 20:
        row[280], row[283] = "2", "8"
    rows.append(" ".join(row))
open(sys.argv[1], "w").write("%d %d\n%s\n" % (side, side, "\n".join(rows)))
PYEOF
printf '1 mouse 640 600\n90 capture OUT/vast90.png\n' | play vast 1 92
check "$out/vast.jsonl" '(t[89]["player"]["x"], t[89]["player"]["y"]) == (14025, 13975) and t[89]["mission"]["fade"] == 0' \
  "vast: the player stands at the start, far from the origin, the fade gone"
# The ground is a dark grey (its darkest pixels have a channel at 13, most
# at 30 to 50); black would be 0. The boxes leave out the HUD.
look "vast: the ground covers the screen far from the origin" '
p = im[0]
dark = sum(1 for px in p.getdata() if max(px) < 10)
assert dark < p.width * p.height // 20, (dark, p.width * p.height)
for box in ((0, 200, 300, 560), (440, 160, 600, 320), (840, 400, 1280, 560), (0, 0, 1280, 10)):
    values = [max(c) for c in pixels(p, box)]
    assert sum(values) / len(values) > 25, (box, sum(values) / len(values))' "$out/vast90.png"

finish_shell_test "mission rule"
