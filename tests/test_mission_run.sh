#!/usr/bin/env bash
# Scripted runs of the real game and their traces: walking into a wall stops
# 20 units short of it; a shot, 3 s of reload, then the next shot; bad script
# lines and option values stop the game before it starts (status 2) with the
# line or option named; maps that cannot be used end it with status 1 before
# any frame; one captured frame in each of the three missions; drawing one
# frame in seven runs the same game.
# Fixture missions run in a temporary run folder: bin/ as the working folder,
# Vexlor/resources/img and audio linked to the real ones, dump/ holding the
# fixture files.
# Arguments: the build folder and the source folder.
set -u
# The game's windows are all titled "Vexlor", and other tests close windows
# by that title: these runs get an X screen of their own.
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_MISSION_RUN_SCREEN "$0" "$@"
game="$build/bin/vexlor"
py=/usr/bin/python3

# A run folder whose mission 1 plays the given map text.
run_folder() {
  local dir="$out/$1"
  mkdir -p "$dir/bin" "$dir/Vexlor/resources/dump"
  ln -s "$source/resources/img" "$dir/Vexlor/resources/img"
  ln -s "$source/resources/audio" "$dir/Vexlor/resources/audio"
  printf '%s\n' "$2" >"$dir/Vexlor/resources/dump/MapData.txt"
  for n in "" 2 3; do
    echo 0 >"$dir/Vexlor/resources/dump/EnemyCounterData$n.txt"
    : >"$dir/Vexlor/resources/dump/EnemyData$n.txt"
  done
  echo "$dir/bin"
}

# Runs the game in a folder: run DIR ARGS...; status in $status, standard
# error in $out/err.txt. One frame in ten is drawn (and every captured one)
# unless the arguments say otherwise: the game runs the same (see 6 below).
run() {
  local dir="$1"; shift
  local every=(--draw-every 10)
  case " $* " in *" --draw-every "*) every=() ;; esac
  (cd "$dir" && timeout 120 "$game" "${every[@]}" "$@" >"$out/stdout.txt" 2>"$out/err.txt" </dev/null)
  status=$?
}

# A question about a trace, answered by Python: check TRACE EXPRESSION MESSAGE.
# The expression sees `t`, the list of frame objects (t[0] is frame 1).
check() {
  local trace="$1" expr="$2" message="$3"
  "$py" - "$trace" "$expr" <<'EOF' || fail "$message"
import json, sys
t = [json.loads(line) for line in open(sys.argv[1])]
ok = eval(sys.argv[2])
if not ok:
    print("  trace:", [(f["frame"], f.get("player")) for f in t[:3]], "...", file=sys.stderr)
sys.exit(0 if ok else 1)
EOF
}

# The exit (8) lies behind the wall, out of the player's way.
CORRIDOR='10 3
1 1 1 1 1 1 1 1 1 1
1 2 0 0 0 0 0 1 8 1
1 1 1 1 1 1 1 1 1 1'
corridor=$(run_folder corridor "$CORRIDOR")

# 1. Walk right from (75, 75) into the wall whose face is at x 350.
cat >"$out/walk.txt" <<'EOF'
# walk right into the wall and keep pushing
1 mouse 1000 360
1 key D down
EOF
run "$corridor" --mission 1 --script "$out/walk.txt" --trace "$out/walk.jsonl" --frames 200
[ $status -eq 0 ] || fail "walk: status $status: $(cat "$out/err.txt")"
check "$out/walk.jsonl" 'len(t) == 200 and all(f["state"] == "GS_MISSION_1" and f["frame"] == i + 1 for i, f in enumerate(t))' \
  "walk: one line per frame, numbered from 1, in mission 1"
check "$out/walk.jsonl" 't[0]["player"]["x"] > 75 and all(f["player"]["y"] == 75 for f in t)' \
  "walk: the first frame already moves, along the row"
check "$out/walk.jsonl" '330 - 115 / 60 <= t[-1]["player"]["x"] < 330 and all(f["player"]["x"] == t[-1]["player"]["x"] for f in t[-40:])' \
  "walk: the player stops with its centre 20 units short of the wall"
check "$out/walk.jsonl" 'all(b["player"]["x"] >= a["player"]["x"] for a, b in zip(t, t[1:]))' \
  "walk: never pushed back"

# 2. Fire, try again while reloading, fire again after 3 s.
cat >"$out/fire.txt" <<'EOF'
1 mouse 1000 360
1 button right down
10 button left down
11 button left up
70 button left down   # still reloading: nothing
71 button left up
200 button left down
201 button left up
EOF
run "$corridor" --mission 1 --script "$out/fire.txt" --trace "$out/fire.jsonl" --frames 220
[ $status -eq 0 ] || fail "fire: status $status: $(cat "$out/err.txt")"
check "$out/fire.jsonl" 'all(f["player"]["ammo"] == 8 for f in t[:9]) and t[9]["player"]["ammo"] == 7 and t[9]["player"]["shot"]["active"]' \
  "fire: the click in frame 10 fires one round"
check "$out/fire.jsonl" 'all(not f["player"]["shot"]["active"] for f in t[30:60]) and max(f["player"]["shot"]["x"] for f in t[9:30] if f["player"]["shot"]["active"]) < 350' \
  "fire: the shot dies at the wall"
check "$out/fire.jsonl" 'all(f["player"]["ammo"] == 7 for f in t[9:199]) and all(f["player"]["reloading"] for f in t[9:188])' \
  "fire: no shot while reloading"
check "$out/fire.jsonl" 'not t[192]["player"]["reloading"] and t[199]["player"]["ammo"] == 6' \
  "fire: 3 s later the next click fires"

# 3. Bad script lines and option values stop the game before it starts.
printf '1 key W down\n\n2 key Q sideways\n' >"$out/bad.txt"
run "$corridor" --mission 1 --script "$out/bad.txt" --frames 5
[ $status -eq 2 ] || fail "bad script: status $status, not 2"
grep -q -- '--script: .*bad.txt: line 3: expected "F key NAME down|up"' "$out/err.txt" ||
  fail "bad script: message does not name line 3: $(cat "$out/err.txt")"
grep -q 'Tavrel Engine' "$out/stdout.txt" && fail "bad script: the engine started"
printf '1 capture %s/no-such-dir/x.png\n' "$out" >"$out/badcapture.txt"
while IFS='|' read -r args said; do
  # shellcheck disable=SC2086
  run "$corridor" $args
  [ $status -eq 2 ] || fail "\"$args\": status $status, not 2"
  grep -qF -- "$said" "$out/err.txt" || fail "\"$args\": message lacks \"$said\": $(cat "$out/err.txt")"
done <<EOF
--mission 4|--mission: "4" is not a mission number
--frames 99999999999999999999|--frames:
--trace $out/no-such-dir/t.jsonl|--trace: the file
--capture 5 $out/no-such-dir/x.png|--capture: the file
--script $out/none.txt|--script: "$out/none.txt" cannot be read
--script $out/badcapture.txt|line 1: the capture file
--draw-every 0|--draw-every: "0" is not a frame count
EOF
run "$corridor" --frames 5 --capture 6 "$out/a.png"
[ $status -eq 2 ] && grep -q 'frame 6 is to be captured, but the run ends after frame 5' "$out/err.txt" ||
  fail "a capture after the last frame: $status $(cat "$out/err.txt")"
printf '5 capture %s/b.png\n' "$out" >"$out/twice.txt"
run "$corridor" --frames 5 --capture 5 "$out/a.png" --script "$out/twice.txt"
[ $status -eq 2 ] && grep -q 'frame 5 is captured twice' "$out/err.txt" || fail "two captures of one frame: $status $(cat "$out/err.txt")"

# 3b. An output that cannot be written (a full disk) is told, naming its
# file, and ends the run with status 1.
printf '3 capture /dev/full\n' >"$out/fullcapture.txt"
while IFS='|' read -r args said; do
  # shellcheck disable=SC2086
  run "$corridor" --mission 1 --frames 20 $args
  [ $status -eq 1 ] || fail "\"$args\": status $status, not 1: $(cat "$out/err.txt")"
  grep -qxF -- "vexlor: $said" "$out/err.txt" || fail "\"$args\": message lacks \"$said\": $(cat "$out/err.txt")"
done <<EOF
--capture 5 /dev/full|--capture: frame 5 could not be written to "/dev/full"
--trace /dev/full|--trace: "/dev/full" could not be written (No space left on device)
--script $out/fullcapture.txt|--script: $out/fullcapture.txt: line 1: frame 3 could not be written to "/dev/full"
EOF

# 3c. An output naming the script's file, or another output's, is refused
# before the window opens (status 2), whatever the path's spelling: the
# same file through a link, a hard link or another path. The script is left
# as it was and no output is made.
cp "$out/walk.txt" "$out/keep.txt"
cp "$out/walk.txt" "$out/keep.orig"
ln -s keep.txt "$out/keep-link.txt"
ln "$out/keep.txt" "$out/keep-hard.txt"
printf '2 capture %s/twice.png\n4 capture %s/../%s/twice.png\n' "$out" "$out" "$(basename "$out")" >"$out/twocaptures.txt"
while IFS='|' read -r args said; do
  # shellcheck disable=SC2086
  run "$corridor" --mission 1 --frames 20 $args
  [ $status -eq 2 ] || fail "\"$args\": status $status, not 2"
  grep -qF -- "$said" "$out/err.txt" || fail "\"$args\": message lacks \"$said\": $(cat "$out/err.txt")"
  grep -q 'Tavrel Engine' "$out/stdout.txt" && fail "\"$args\": the engine started"
  cmp -s "$out/keep.txt" "$out/keep.orig" || fail "\"$args\": the script was changed"
  [ ! -e "$out/made.jsonl" ] && [ ! -e "$out/twice.png" ] || fail "\"$args\": an output was made"
done <<EOF
--script $out/keep.txt --trace $out/keep.txt|--trace: "$out/keep.txt" is the same file as the script (--script); a run never writes over its script
--script $out/keep.txt --trace $out/keep-link.txt|--trace: "$out/keep-link.txt" is the same file as the script (--script)
--script $out/keep.txt --capture 3 $out/keep-hard.txt|--capture: the file "$out/keep-hard.txt" is the same file as the script (--script)
--trace $out/made.jsonl --capture 3 $out/./made.jsonl|--capture: the file "$out/./made.jsonl" is the same file as the trace (--trace); one would write over the other
--script $out/twocaptures.txt|line 2: the capture file "$out/../$(basename "$out")/twice.png" is the same file as the capture of line 1
EOF
# A device is no file to write over: /dev/null takes the trace and a capture.
run "$corridor" --mission 1 --frames 5 --trace /dev/null --capture 3 /dev/null
[ $status -eq 0 ] || fail "/dev/null as two outputs: status $status: $(cat "$out/err.txt")"

# 4. Maps that cannot be used end the game with status 1, before any frame.
nostart=$(run_folder nostart '3 3
1 1 1
1 0 1
1 1 1')
run "$nostart" --mission 1 --frames 30 --trace "$out/nostart.jsonl"
[ $status -eq 1 ] || fail "no start cell: status $status, not 1"
grep -qF 'Vexlor: ../Vexlor/resources/dump/MapData.txt: the map has no start cell (code 2)' "$out/err.txt" ||
  fail "no start cell: message: $(cat "$out/err.txt")"
[ -f "$out/nostart.jsonl" ] && [ ! -s "$out/nostart.jsonl" ] || fail "no start cell: a frame ran"
run "$nostart" --mission 2 --frames 30
[ $status -eq 1 ] && grep -qF 'MapData2.txt: the map file cannot be read' "$out/err.txt" ||
  fail "missing map: status $status: $(cat "$out/err.txt")"
broken=$(run_folder broken '0 3 1 1 1')
run "$broken" --mission 1 --frames 30
[ $status -eq 1 ] && grep -qF 'the map width 0 is not between 1 and 1000' "$out/err.txt" ||
  fail "broken map: status $status: $(cat "$out/err.txt")"

# 5. One frame of each mission, with the real files.
printf '1 mouse 1000 200\n' >"$out/look.txt"
for n in 1 2 3; do
  run "$build/bin" --mission "$n" --script "$out/look.txt" --frames 70 --capture 65 "$out/mission$n.png" --trace "$out/m$n.jsonl"
  [ $status -eq 0 ] || fail "mission $n: status $status: $(cat "$out/err.txt")"
  check "$out/m$n.jsonl" "t[-1][\"state\"] == \"GS_MISSION_$n\" and t[-1][\"player\"][\"health\"] == 100" "mission $n: trace"
  "$py" - "$out/mission$n.png" <<'EOF' || fail "mission $n: the captured frame is not the world"
import sys
from PIL import Image, ImageStat
im = Image.open(sys.argv[1]).convert("RGB")
assert im.size == (1280, 720), im.size
mean = sum(ImageStat.Stat(im).mean) / 3
assert mean > 20, "mean %.1f: still black" % mean
# The player at the centre is drawn over the ground.
centre = im.crop((620, 340, 660, 380))
assert ImageStat.Stat(centre).stddev[2] > 10, "nothing drawn at the centre"
EOF
  if [ -n "${VEXLOR_KEEP_CAPTURES:-}" ]; then cp "$out/mission$n.png" "$VEXLOR_KEEP_CAPTURES/"; fi
done

# 6. Drawing one frame in seven changes nothing of the game: mission 1 with
# its guards, the player walking, sprinting and firing, gives the same trace
# frame for frame (the real time aside) and the same captured frame (240 is
# not one of the seven: a captured frame is drawn).
cat >"$out/busy.txt" <<'EOF'
1 mouse 1100 300
1 key D down
60 key LSHIFT down
120 key LSHIFT up
130 button right down
150 button left down
151 button left up
200 key S down
EOF
for every in 1 7; do
  run "$build/bin" --mission 1 --script "$out/busy.txt" --frames 260 --capture 240 "$out/busy$every.png" \
    --trace "$out/busy$every.jsonl" --draw-every "$every"
  [ $status -eq 0 ] || fail "draw every $every: status $status: $(cat "$out/err.txt")"
  sed 's/"realTime":[^,]*,//' "$out/busy$every.jsonl" >"$out/busy$every.trace"
done
cmp -s "$out/busy1.trace" "$out/busy7.trace" || fail "drawing one frame in seven changed the trace"
cmp -s "$out/busy1.png" "$out/busy7.png" || fail "drawing one frame in seven changed the captured frame"

finish_shell_test "mission run"
