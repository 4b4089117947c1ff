#!/usr/bin/env bash
# The game started where it cannot run well: from a folder without
# ../Vexlor/resources/ (or without one of its folders, or with a file in its
# place), from a folder whose path is too long to name, without a sound
# device, on a renderer below OpenGL 2.0 or one whose entry points cannot be
# loaded. Each says so on standard error (and, started from a desktop, in a
# message box), and nothing crashes or hangs.
# Arguments: the build folder and the source folder.
set -u
# An X screen of its own: other tests close the game's windows by title.
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_START_SCREEN "$0" "$@"
game="$build/bin/vexlor"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Runs the game in a folder: run DIR ARGS...; status in $status, standard
# output and error in $out/stdout.txt and $out/err.txt.
run() {
  local dir="$1"; shift
  (cd "$dir" && timeout 60 "$game" "$@" >"$out/stdout.txt" 2>"$out/err.txt" </dev/null)
  status=$?
}

# 1. No resource folder beside the working folder: status 1 before any
# window (no engine banner, and the same message without a display), naming
# the folder looked for, where, and how to start the game.
mkdir -p "$out/elsewhere/bin"
where=$(cd "$out/elsewhere/bin" && pwd -P)
for display in with without; do
  if [ $display = with ]; then
    run "$out/elsewhere/bin" --frames 30
  else
    (cd "$out/elsewhere/bin" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$game" --frames 30 \
      >"$out/stdout.txt" 2>"$out/err.txt" </dev/null)
    status=$?
  fi
  [ "$status" -eq 1 ] || fail "no resources ($display a display): status $status, not 1"
  grep -qF 'Vexlor cannot start: it reads its pictures, sounds and missions from "../Vexlor/resources/", relative to the folder it is started in, and "../Vexlor/resources/" is not there.' "$out/err.txt" ||
    fail "no resources ($display a display): $(cat "$out/err.txt")"
  grep -qxF "  started in: $where" "$out/err.txt" || fail "no resources: the working folder is not named"
  grep -qxF "  looked for: $(dirname "$where")/Vexlor/resources/" "$out/err.txt" ||
    fail "no resources: the full path is not named: $(grep 'looked for' "$out/err.txt")"
  grep -qF 'Start the game from its own folder, where the build puts it: cd build/bin && ./vexlor' "$out/err.txt" ||
    fail "no resources: no word on how to start the game"
  grep -q 'Tavrel Engine' "$out/stdout.txt" && fail "no resources ($display a display): the engine started"
done

# 1b. Started as from a desktop menu (no terminal, no script), the same words
# come in a message box too, and the game ends once the player closes it;
# started from a terminal, or for a scripted run (above), there is none.
tool="$build/tests/x11_window"
(cd "$out/elsewhere/bin" && exec timeout 60 "$game" >"$out/stdout.txt" 2>"$out/err.txt" </dev/null) &
pid=$!
"$tool" close "Vexlor stopped" 20 || fail "no resources, from a desktop: no message box"
wait $pid; status=$?
[ "$status" -eq 1 ] || fail "no resources, from a desktop: status $status, not 1"
grep -qF 'Vexlor cannot start: it reads its pictures' "$out/err.txt" ||
  fail "no resources, from a desktop: standard error: $(cat "$out/err.txt")"
(cd "$out/elsewhere/bin" && timeout 60 script -qec "$game" /dev/null >"$out/terminal.txt" 2>&1 </dev/null)
status=$?
[ "$status" -eq 1 ] || fail "no resources, from a terminal: status $status, not 1 (a message box waited?)"
grep -qF 'Vexlor cannot start' "$out/terminal.txt" || fail "no resources, from a terminal: $(cat "$out/terminal.txt")"

# 2. A resource folder without its pictures names the pictures' folder; a
# bad option is still told first (status 2).
mkdir -p "$out/nopictures/bin" "$out/nopictures/Vexlor/resources"
ln -s "$source/resources/audio" "$out/nopictures/Vexlor/resources/audio"
ln -s "$source/resources/dump" "$out/nopictures/Vexlor/resources/dump"
run "$out/nopictures/bin" --frames 30
[ "$status" -eq 1 ] && grep -qF 'and "../Vexlor/resources/img/" is not there.' "$out/err.txt" ||
  fail "no pictures: status $status: $(cat "$out/err.txt")"
run "$out/nopictures/bin" --frames none
[ "$status" -eq 2 ] && grep -q -- '--frames: "none"' "$out/err.txt" || fail "a bad option in a bad folder: status $status"

# 2b. A file where a resource folder should be is called a file; a working
# folder whose path is longer than a path may be (PATH_MAX) is not named, and
# the folder looked for is named from it (not from the root).
mkdir -p "$out/filed/bin" "$out/filed/Vexlor"
: >"$out/filed/Vexlor/resources"
run "$out/filed/bin" --frames 30
[ "$status" -eq 1 ] && grep -qF 'and "../Vexlor/resources/" is a file, not a folder.' "$out/err.txt" ||
  fail "resources a file: status $status: $(cat "$out/err.txt")"
deep="$out/deep"
mkdir "$deep"
long=$(printf 'd%.0s' $(seq 250))
(cd "$deep" && for _ in $(seq 20); do mkdir "$long" && cd "$long" || exit 1; done
 timeout 60 "$game" --frames 30 >"$out/stdout.txt" 2>"$out/err.txt" </dev/null)
status=$?
[ "$status" -eq 1 ] || fail "a working folder beyond PATH_MAX: status $status, not 1"
grep -qxF '  started in: (a folder whose path is longer than the 4096 bytes a path may have)' "$out/err.txt" &&
  grep -qxF '  looked for: ../Vexlor/resources/, from that folder' "$out/err.txt" ||
  fail "a working folder beyond PATH_MAX: $(cat "$out/err.txt")"
rm -rf "$deep"

# 3. No sound: a sound driver that does not exist, a device that cannot be
# opened. The game says so once and plays on, silent.
while IFS='|' read -r name driver file said; do
  SDL_AUDIODRIVER="$driver" SDL_DISKAUDIOFILE="$file" run "$build/bin" --frames 200
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$out/err.txt")"
  [ "$(grep -c 'the game runs silently$' "$out/err.txt")" -eq 1 ] && grep -qF "Vexlor: $said" "$out/err.txt" ||
    fail "$name: $(cat "$out/err.txt")"
done <<'EOF2'
no sound driver|nosuchdriver||the sound system cannot start (
no sound device|disk|/no-such-folder/out.raw|no sound output device could be opened (
EOF2

# 4. The renderer's halts: the report on standard output, one line on
# standard error, status 1.
while IFS='|' read -r name variable said; do
  env "$variable" bash -c 'cd "$1" && timeout 60 "$2" --frames 30 >"$3/stdout.txt" 2>"$3/err.txt" </dev/null' \
    _ "$build/bin" "$game" "$out"
  status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status, not 1"
  grep -qxF "Tavrel Engine: the renderer stopped in TRGfxInit: $said (the report is on standard output)" "$out/err.txt" ||
    fail "$name: standard error: $(cat "$out/err.txt")"
  grep -qxF "Mesg: $said" "$out/stdout.txt" || fail "$name: no report on standard output"
done <<'EOF2'
OpenGL below 2.0|MESA_GL_VERSION_OVERRIDE=1.5|OpenGL 2.0 is not supported!!
no GLX entry points|SDL_VIDEO_X11_FORCE_EGL=1|fail to initialize GLEW!!
EOF2

finish_shell_test "start problem"
