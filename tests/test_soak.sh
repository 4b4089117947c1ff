#!/usr/bin/env bash
# A short soak of the game's states (vexlor-soak): a seeded random keyboard
# and mouse over every screen, each frame checked for OpenGL errors, broken
# pause flags and positions that are not numbers, each entry of the title and
# the level select for what is alive, each way out of a screen for being
# stuck; in the sanitizer build with its checks too. A short run reaches
# every screen, the same seed gives the same run, and each of the checks
# catches the fault it is there for (a screen never reached among them).
# Arguments: the build folder and the source folder.
set -u
# An X screen of its own: other tests close the game's windows by title.
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_SOAK_SCREEN "$0" "$@"
soak="$build/bin/vexlor-soak"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build/bin" || exit 1

# Runs the soak: soak_run NAME ARGS...; status in $status, output in $out/NAME.
# It draws one frame in four (every check still runs after every frame), so
# the software renderer does not take most of the test's time.
soak_run() {
  local name="$1"; shift
  timeout 280 "$soak" --draw-every 4 "$@" >"$out/$name" 2>&1 </dev/null
  status=$?
}

# 1. A quick soak of 2000 frames passes, prints its seed and a line per screen,
# and reaches every screen (a short run is steered to the screens it has
# not shown yet).
soak_run quick --seed 7 --frames 2000 --quick --every-screen
[ "$status" -eq 0 ] || fail "the soak failed (status $status): $(grep -i 'fail\|error' "$out/quick" | head -5)"
grep -q '^vexlor-soak: seed 7, 2000 frames (replay: vexlor-soak --seed 7 --frames 2000 --quick)$' "$out/quick" ||
  fail "the seed and the replay command are not printed"
grep -q '^vexlor-soak: 2000 frames in ' "$out/quick" || fail "the frames run are not reported"
[ "$(grep -cE '^(splash logo|title menu|level select|instructions|credits|mission [123]|pause menu|pause: [a-z ]+) +[1-9][0-9]* ' "$out/quick")" -eq 13 ] ||
  fail "not every screen had frames: $(cat "$out/quick")"
grep -qE '^vexlor-soak: every screen reached by frame [0-9]+$' "$out/quick" ||
  fail "the frame every screen was reached by is not reported"
grep -q '^vexlor-soak: no failure$' "$out/quick" || fail "no verdict"

# 2. The same seed gives the same run: frames and visits per screen agree.
soak_run again1 --seed 11 --frames 300 --quick
soak_run again2 --seed 11 --frames 300 --quick
table() { grep -E '^[a-z].* +[0-9]+ +[0-9.]+% ' "$1" | awk '{ $NF = ""; print }'; }
[ -n "$(table "$out/again1")" ] && [ "$(table "$out/again1")" = "$(table "$out/again2")" ] ||
  fail "two runs of one seed differ: $(diff <(table "$out/again1") <(table "$out/again2"))"

# 3. Each check catches its fault, names the frame and the screen, and says
# how to replay the run.
while IFS='|' read -r fault frames said; do
  soak_run "fault-$fault" --seed 3 --frames "$frames" --quick --fault "$fault"
  [ "$status" -eq 1 ] || fail "--fault $fault: status $status, not 1"
  grep -qE "^vexlor-soak: FAIL during frame [0-9]+ on the [a-z :]+: $said" "$out/fault-$fault" ||
    fail "--fault $fault: no report \"$said\": $(grep -v '^  ' "$out/fault-$fault" | tail -3)"
  grep -q "^  replay: vexlor-soak --seed 3 --frames $frames --quick$" "$out/fault-$fault" ||
    fail "--fault $fault: no replay line"
done <<'EOF2'
gl-error|30|OpenGL reports error 0x0500 after the frame
leak|10|after the last state was left, 1 textures, 0 meshes .* are still alive
stuck|500|stuck: the title menu still shows 300 frames after the soak began to leave it by
EOF2

# 4. --every-screen fails a run too short to reach every screen, and says so.
soak_run short --seed 3 --frames 100 --quick --every-screen
[ "$status" -eq 1 ] || fail "--every-screen on 100 frames: status $status, not 1"
grep -q '^vexlor-soak: FAIL: some screen got no frame (see the table)$' "$out/short" ||
  fail "--every-screen on 100 frames: no report: $(grep -v '^  ' "$out/short" | tail -3)"
grep -qE '^vexlor-soak: [0-9]+ of 14 screens reached$' "$out/short" ||
  fail "--every-screen on 100 frames: the screens reached are not reported"

finish_shell_test "soak"
