#!/usr/bin/env bash
# The game's window destroyed outright by another program while it is being
# made and readied, before the game has drawn in it: SDL first makes a window
# of its own and destroys it, then the game's; either may vanish at any
# moment. The game never ends on an X error, a crash or a hang: with its
# window gone before it could start it says so in one line and ends with
# status 0 (as a window destroyed later ends it); with SDL's first window
# gone it plays on in its own.
# The destroyer (tests/tools/x11_window destroy-new) watches the screen
# before the game starts (it says so) and destroys the window the moment it
# is made, or after so many of its events (its properties set, its mapping).
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_DESTROYED_EARLY_SCREEN "$0" "$@"
game="$build/bin/vexlor"
tool="$build/tests/x11_window"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
said_early="Vexlor: the window was destroyed by another program before the game could start in it; the game ends."

# WHICH (1: SDL's first window, 2: the game's), STEPS (events of it before it
# is destroyed), WHAT the game must do: "ends" (status 0, before its first
# frame with the line above or after some frames without it: the destroyer
# reads the window's events a moment after they happen, longer on a busy
# machine, so the game may be further on; and ended by the destroy, not by
# --frames), "plays" (all its frames).
frames_asked=300
while read -r which steps what; do
  case="window $which destroyed after $steps of its events"
  mkfifo "$out/listening"
  "$tool" destroy-new "$steps" 60 "$which" >"$out/listening" 2>"$out/tool.txt" &
  destroyer=$!
  read -r line <"$out/listening"
  rm -f "$out/listening"
  [ "$line" = listening ] || fail "$case: the destroyer did not start: $line"
  rm -f "$out/trace.jsonl"
  (cd "$build/bin" && exec timeout 120 "$game" --frames $frames_asked --trace "$out/trace.jsonl" \
    >"$out/stdout.txt" 2>"$out/err.txt" </dev/null)
  status=$?
  kill $destroyer 2>/dev/null; wait $destroyer 2>/dev/null
  frames=$(wc -l <"$out/trace.jsonl" 2>/dev/null || echo 0)
  [ "$status" -eq 0 ] || fail "$case: status $status (124: it hung): $(cat "$out/err.txt")"
  grep -q 'X Error' "$out/err.txt" && fail "$case: an X error: $(cat "$out/err.txt")"
  case "$what" in
    ends)
      # A window with fewer events than asked is not destroyed: the game
      # then plays all its frames.
      if grep -qxF "$said_early" "$out/err.txt"; then
        [ "$frames" -eq 0 ] || fail "$case: the early line after $frames frames"
      elif grep -q '^x11_window: destroyed window 2' "$out/tool.txt"; then
        [ "$frames" -lt $frames_asked ] || fail "$case: played on in a destroyed window ($frames frames)"
      fi ;;
    plays)
      grep -q '^x11_window: destroyed window 1' "$out/tool.txt" || fail "$case: $(cat "$out/tool.txt")"
      [ "$frames" -eq $frames_asked ] || fail "$case: $frames frames, not $frames_asked: $(cat "$out/err.txt")" ;;
  esac
done <<'EOF2'
1 0 plays
2 0 ends
2 1 ends
2 3 ends
2 5 ends
2 7 ends
EOF2

finish_shell_test "early window destruction"
