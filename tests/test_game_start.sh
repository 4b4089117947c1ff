#!/usr/bin/env bash
# The game as a player starts it: the banner lines, a 1280 by 720 window
# titled "Vexlor", exit status 0 when the window is closed or destroyed; the two renderer
# halts, said in a message box too; a clear message without a display; scripted runs
# and a screenshot.
# Arguments: the build folder and the source folder. Runs in build/bin.
set -u
# An X screen of its own: the game's and the benchmark's windows are both
# titled "Vexlor", and this suite finds and closes windows by that title.
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_GAME_START_SCREEN "$0" "$@"
game="$build/bin/vexlor"
tool="$build/tests/x11_window"

# 1. Start, look at the window, close it.
"$game" >"$out/start.txt" 2>"$out/start.err" </dev/null &
pid=$!
size=$("$tool" size Vexlor 20) || fail "no window titled Vexlor appeared"
[ "$size" = "1280x720" ] || fail "window is $size, not 1280x720"
"$tool" close Vexlor 5 || fail "could not close the window"
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill $pid; fail "the game did not end after its window was closed"; fi
wait $pid; status=$?
[ $status -eq 0 ] || fail "exit status $status after closing the window"
printf 'Tavrel Engine version: 3.05\n\nGraphics: OpenGL\n' >"$out/banner.txt"
cmp -s "$out/banner.txt" <(head -c "$(stat -c %s "$out/banner.txt")" "$out/start.txt") ||
  fail "banner lines differ: $(head -3 "$out/start.txt")"

# 1b. A window destroyed outright by another program also ends the game
# normally. (The window bears its title from the moment it is made, before
# the renderer has started on it: it is destroyed once the game has drawn
# its first frame, as a player's game would be.)
"$game" --trace "$out/destroy.jsonl" >"$out/destroy.txt" 2>&1 </dev/null &
pid=$!
for _ in $(seq 200); do [ -s "$out/destroy.jsonl" ] && break; sleep 0.05; done
"$tool" destroy Vexlor 20 || fail "could not destroy the window"
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill $pid; fail "the game did not end after its window was destroyed"; fi
wait $pid; status=$?
[ $status -eq 0 ] || fail "exit status $status after the window was destroyed: $(tail -5 "$out/destroy.txt")"

# Started as from a desktop menu (no terminal, no script), the game shows
# what stops it in a message box too, and ends once the player closes it:
# halt_with_box OUTPUT VARIABLE=VALUE; status in $status.
halt_with_box() {
  local output="$1" variable="$2" pid
  env "$variable" timeout 20 "$game" >"$output" 2>&1 </dev/null &
  pid=$!
  "$tool" close "Vexlor stopped" 15 || fail "$variable: no message box said why the game stopped"
  wait $pid; status=$?
}

# 2. A context on which the entry points cannot be loaded (EGL, no GLX): halt.
halt_with_box "$out/egl.txt" SDL_VIDEO_X11_FORCE_EGL=1
[ $status -eq 1 ] || fail "GLEW halt: exit status $status, not 1"
grep -q '^HALT:$' "$out/egl.txt" && grep -q '^Func: TRGfxInit$' "$out/egl.txt" &&
  grep -qF 'File: ..\..\src\TRGraphics' "$out/egl.txt" && grep -q '^Mesg: fail to initialize GLEW!!$' "$out/egl.txt" ||
  fail "GLEW halt report missing: $(cat "$out/egl.txt")"

# 3. A renderer below OpenGL 2.0: halt.
halt_with_box "$out/gl15.txt" MESA_GL_VERSION_OVERRIDE=1.5
[ $status -eq 1 ] || fail "OpenGL 2.0 halt: exit status $status, not 1"
grep -q '^Mesg: OpenGL 2.0 is not supported!!$' "$out/gl15.txt" || fail "OpenGL 2.0 halt report missing: $(cat "$out/gl15.txt")"

# 4. No display at all: a clear message and a non-zero status, no crash.
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" >"$out/nodisplay.txt" 2>&1 </dev/null; status=$?
[ $status -ne 0 ] && [ $status -lt 128 ] || fail "without a display: exit status $status"
grep -q 'Vexlor cannot start' "$out/nodisplay.txt" || fail "without a display: no clear message: $(cat "$out/nodisplay.txt")"

# 5. A scripted run ends by itself and saves the frame asked for.
timeout 60 "$game" --frames 30 --capture 10 "$out/frame.png" >/dev/null 2>&1 </dev/null; status=$?
[ $status -eq 0 ] || fail "scripted run: exit status $status"
[ -s "$out/frame.png" ] || fail "scripted run saved no frame"
timeout 20 "$game" --frames nonsense >/dev/null 2>"$out/bad.txt" </dev/null; status=$?
[ $status -eq 2 ] || fail "bad option: exit status $status, not 2"

finish_shell_test "game start"
