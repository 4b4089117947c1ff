#!/usr/bin/env bash
# Rounds of every state (vexlor-soak --cycles): title, credits, instructions,
# the options page over the title,
# level select and each mission with its pause menu, options, instructions
# page, restart and quit. At every step of every round the live textures,
# meshes, fonts and sounds are what they were at that step of the first
# rounds, and after the title's exit nothing of the engine's is alive; in
# the sanitizer build the leak checker looks at the whole run as well.
# (The 50-round run with the resident-memory check: make cycles.)
# Arguments: the build folder and the source folder.
set -u
# An X screen of its own: other tests close the game's windows by title.
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_SOAK_SCREEN "$0" "$@"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build/bin" || exit 1

# One frame in ten drawn: what is alive does not depend on what is shown.
timeout 280 ./vexlor-soak --cycles 3 --draw-every 10 >"$out/cycles" 2>&1 </dev/null
status=$?
[ "$status" -eq 0 ] || fail "the rounds failed (status $status): $(grep -v '^  ' "$out/cycles" | tail -8)"
grep -q '^vexlor-soak: 3 rounds, [0-9]* frames in ' "$out/cycles" || fail "the rounds are not reported"
# One line per step of a round, the title's with the pictures of the title,
# the pause menu and the cursor, a mission's with its debrief's font and
# (missions 2 and 3) its mission font, the level select's with its plates'.
[ "$(grep -cE '^ +[0-9]+ [a-z].* textures, ' "$out/cycles")" -eq 41 ] || fail "not every step is reported"
grep -qE '^ +1 title menu +[1-9][0-9]* textures, [1-9][0-9]* meshes \([0-9]+ buffers\), 0 fonts' "$out/cycles" ||
  fail "the title's step: $(grep -E '^ +1 ' "$out/cycles")"
grep -qE '^ +[0-9]+ mission 1 .* 1 fonts \(1 owners\)' "$out/cycles" || fail "mission 1 has not its debrief's font alive"
grep -qE '^ +[0-9]+ mission 2 .* 2 fonts \(2 owners\)' "$out/cycles" ||
  fail "mission 2 has not its mission font and its debrief's alive"
grep -qE '^ +[0-9]+ level select .* 1 fonts \(1 owners\)' "$out/cycles" || fail "the level select has no font alive"
grep -q '^vexlor-soak: alive after the game ended: 0 textures, 0 meshes (0 buffers), 0 fonts (0 owners)' "$out/cycles" ||
  fail "objects alive after the end: $(grep 'alive after' "$out/cycles")"
grep -q '^vexlor-soak: no failure$' "$out/cycles" || fail "no verdict"

finish_shell_test "state cycle"
