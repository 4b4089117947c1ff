# What the tests of a window that goes away share (sourced, not run): the
# game played by a script into a screen and held there, then its window
# closed (as a window manager's close button does) or destroyed outright by
# another program, while the trace shows it on that screen. The game must
# leave the screen and end as it ends normally: status 0, nothing on
# standard error, no renderer report, within ten seconds.
#
# Use, at the top of a test (arguments: the build folder, the source folder):
#   . "$(dirname "$0")/support/window_ends.sh"
#   end_window_in_every_screen close "$0" "$@"     (or destroy)
. "$(dirname "${BASH_SOURCE[0]}")/shell_test.sh"

# The screens: name|arguments|script events (frame:key ...)|frame to end it
# at|a Python test of the trace line of that frame (f). The script holds
# the last keys (none) after its last event, so each screen stays up.
WINDOW_END_SCREENS='splash logo|||10|f["state"] == "GS_SPLASH"
title menu||5:ENTER|60|f["state"] == "GS_SPLASH"
level select||5:ENTER 40:ENTER|150|f["state"] == "GS_LEVEL_SELECT"
credits||5:ENTER 40:DOWN 50:ENTER|160|f["state"] == "GS_CREDITS"
instructions||5:ENTER 40:DOWN 50:DOWN 60:ENTER|170|f["state"] == "GS_INSTRUCTIONS"
mission 1|--mission 1||60|f["state"] == "GS_MISSION_1" and not f["mission"]["paused"]
mission 2|--mission 2||60|f["state"] == "GS_MISSION_2" and not f["mission"]["paused"]
mission 3|--mission 3||60|f["state"] == "GS_MISSION_3" and not f["mission"]["paused"]
pause menu|--mission 1|30:ESCAPE|60|f["pause"]["open"] == "none"
pause instructions|--mission 2|30:ESCAPE 40:DOWN 50:ENTER|80|f["pause"]["open"] == "instructions"
options|--mission 3|30:ESCAPE 40:DOWN 50:DOWN 60:ENTER|90|f["pause"]["open"] == "options"
quit confirmation|--mission 1|30:ESCAPE 40:UP 50:ENTER|80|f["pause"]["open"] == "quit"'

# Runs the whole test: end_window_in_every_screen ACTION SCRIPT BUILD SOURCE.
end_window_in_every_screen() {
  local action="$1" script="$2"; shift 2
  # An X screen of its own: the window is found by its title.
  start_screen_test VEXLOR_WINDOW_END_SCREEN "$script" "$@"
  local game="$build/bin/vexlor" tool="$build/tests/x11_window"
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  cd "$build/bin" || return 1
  while IFS='|' read -r name args events frame question; do
    : >"$out/script"
    for event in $events; do
      echo "${event%%:*} key ${event#*:} down" >>"$out/script"
      echo "$((${event%%:*} + 1)) key ${event#*:} up" >>"$out/script"
    done
    rm -f "$out/trace"
    # shellcheck disable=SC2086
    # One frame in five drawn, to reach the screen sooner; the drawn frames
    # still take most of the time, so the window mostly goes away in one.
    "$game" $args --draw-every 5 --script "$out/script" --trace "$out/trace" >"$out/stdout" \
      2>"$out/stderr" </dev/null &
    local pid=$! reached=0
    for _ in $(seq 600); do
      [ -f "$out/trace" ] && [ "$(wc -l <"$out/trace")" -ge "$frame" ] && { reached=1; break; }
      kill -0 $pid 2>/dev/null || break
      sleep 0.05
    done
    if [ $reached -eq 0 ]; then
      fail "$name: frame $frame was never reached: $(tail -3 "$out/stderr")"
      kill $pid 2>/dev/null; wait $pid 2>/dev/null
      continue
    fi
    if ! sed -n "${frame}p" "$out/trace" | /usr/bin/python3 -c "import json, sys; f = json.loads(sys.stdin.read()); sys.exit(0 if ($question) else 1)"; then
      fail "$name: frame $frame is not on the screen: $(sed -n "${frame}p" "$out/trace" | cut -c1-200)"
    fi
    "$tool" "$action" Vexlor 5 || fail "$name: no window to $action"
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then
      fail "$name: the game did not end within 10 s of its window's $action"
      kill -9 $pid 2>/dev/null
    fi
    wait $pid
    local status=$?
    [ $status -eq 0 ] || fail "$name: status $status after the window's $action"
    if [ -s "$out/stderr" ] || grep -qE '^(HALT|CHECK_GL_ERROR):' "$out/stdout"; then
      fail "$name: reports: $(head -5 "$out/stderr") $(grep -A3 -E '^(HALT|CHECK_GL_ERROR):' "$out/stdout" | head -5)"
    fi
  done <<<"$WINDOW_END_SCREENS"
  finish_shell_test "window $action"
}
