#!/usr/bin/env bash
# The game under a real window manager (openbox, started by the test on its
# own 1920 by 1080 screen), as a player runs it, with a profile folder of the
# test's own:
#   1. the window is titled "Vexlor" from the moment it exists, carries the
#      icon in six sizes, can be resized down to 640 x 360 and no further;
#   2. on the title the frame thread sleeps through its frames' waits: it
#      uses well under half a processor;
#   3. resized by the manager to 1600 x 700 the picture is letterboxed
#      (scale 700/720, centred) and comes back at 1280 x 720;
#   4. the manager's own full-screen request covers the screen at 0,0,
#      the game's settings follow it and keep it in settings.ini, and
#      leaving it keeps no always-on-top; the next start opens full screen;
#   5. in a mission, the focus given to another window pauses the game (the
#      pause menu opens) and it stays paused when the focus comes back; a
#      minimised window pauses it too;
#   6. the window closed by the manager ends the game with status 0.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_WM_SCREEN "$0" "$@"
game="$build/bin/vexlor"
tool="$build/tests/x11_window"
py=/usr/bin/python3
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for command in openbox wmctrl xdotool xprop xwininfo; do
  command -v $command >/dev/null || { fail "$command is missing (tools/setup-deps.sh installs it)"; finish_shell_test "window manager"; }
done
profile="$out/profile"

# The window manager, and the moment it manages windows.
openbox --sm-disable >"$out/openbox.txt" 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null; rm -rf "$out"' EXIT
for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
wmctrl -m >/dev/null 2>&1 || fail "openbox did not start: $(cat "$out/openbox.txt")"

# wait_for WHAT SECONDS COMMAND...: polls the command every 50 ms until it
# succeeds; a failure names WHAT when the time is up.
wait_for() {
  local what="$1" seconds="$2"; shift 2
  local tries=$((seconds * 20))
  for _ in $(seq $tries); do "$@" && return 0; sleep 0.05; done
  fail "$what (waited $seconds s)"
  return 1
}

# The last complete line of the trace, as JSON: last_frame TRACE.
last_frame() { tail -n 2 "$1" 2>/dev/null | head -n 1; }

# frame_is TRACE EXPRESSION: the last frame of the trace (f) makes the Python
# expression true.
frame_is() {
  last_frame "$1" | $py -c 'import json, sys
line = sys.stdin.read().strip()
f = json.loads(line) if line else {}
sys.exit(0 if f and ('"$2"') else 1)' 2>/dev/null
}

# geometry: the game window's client area as "x y width height".
geometry() {
  xwininfo -name Vexlor 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {if (w) print x, y, w, h}'
}
geometry_is() { [ "$(geometry)" = "$1" ]; }

# start_game NAME ARGS...: the game in the background (pid in $pid), its
# trace in $out/NAME.jsonl.
start_game() {
  local name="$1"; shift
  (cd "$build/bin" && exec "$game" --profile "$profile" --trace "$out/$name.jsonl" "$@" \
    >"$out/$name.out" 2>"$out/$name.err" </dev/null) &
  pid=$!
}

# end_game NAME: closes the window as the manager's close button does and
# expects status 0.
end_game() {
  wmctrl -F -c Vexlor
  local status
  for _ in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  if kill -0 $pid 2>/dev/null; then kill $pid; fail "$1: the game did not end when its window was closed"; fi
  wait $pid; status=$?
  [ $status -eq 0 ] || fail "$1: status $status after the window was closed: $(tail -3 "$out/$1.err")"
}

# ---- 1. the title from the first moment, the icon, the sizes
start_game title
titles=$(for _ in $(seq 400); do
  names=$(wmctrl -l 2>/dev/null | awk '{ $1 = $2 = $3 = ""; sub(/^ */, ""); print }')
  [ -n "$names" ] && echo "$names"
  echo "$names" | grep -qx Vexlor && break
  sleep 0.01
done | sort -u)
[ "$titles" = "Vexlor" ] || fail "the windows seen while the game started: $(echo $titles)"
# The icon is set once the window exists (xprop reads the whole property
# only when told its length may be large).
icon_sizes() {
  xprop -len 10000000 -name Vexlor _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' |
    sed 's/Icon (\(.*\))/\1/' | sort -n | tr '\n' ','
}
six_sizes() { [ "$(icon_sizes)" = "16 x 16,32 x 32,48 x 48,64 x 64,128 x 128,256 x 256," ]; }
wait_for "the icon in its six sizes" 10 six_sizes || echo "  the icon's sizes: $(icon_sizes)"
hints=$(xprop -name Vexlor WM_NORMAL_HINTS 2>/dev/null)
echo "$hints" | grep -q 'program specified minimum size: 640 by 360' || fail "the smallest size: $hints"
echo "$hints" | grep -q 'maximum size' && fail "the window has a largest size: $hints"

# ---- 2. the frame thread's processor time on the title
wait_for "the title's frames" 20 frame_is "$out/title.jsonl" 'f["frame"] > 60'
share=$($py - "$pid" <<'EOF'
import os, sys, time
pid = int(sys.argv[1])
tick = os.sysconf("SC_CLK_TCK")
def seconds():
    fields = open("/proc/%d/task/%d/stat" % (pid, pid)).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick
used, start = seconds(), time.monotonic()
time.sleep(3)
print("%.2f" % ((seconds() - used) / (time.monotonic() - start)))
EOF
)
$py -c "import sys; sys.exit(0 if float('$share') < 0.5 else 1)" ||
  fail "the frame thread used $share of a processor over 3 s on the title (its waits must sleep)"
echo "the frame thread on the title: $share of a processor"

# ---- 3. resized by the manager
window=$(xdotool search --name '^Vexlor$' | head -1)
xdotool windowsize "$window" 1600 700
wait_for "the window resized to 1600 x 700" 10 frame_is "$out/title.jsonl" \
  'f["window"] == {"width": 1600, "height": 700}'
frame_is "$out/title.jsonl" 'abs(f["settings"]["scaleY"] - 700 / 720) < 1e-6 and abs(f["settings"]["scaleX"] - 1244 / 1280) < 1e-6' ||
  fail "letterboxed at 1600 x 700: $(last_frame "$out/title.jsonl" | head -c 300)"
xdotool windowsize "$window" 300 200
wait_for "the window at its smallest size" 10 frame_is "$out/title.jsonl" \
  'f["window"] == {"width": 640, "height": 360} and f["settings"]["scaleX"] == 0.5'
xdotool windowsize "$window" 1280 720
wait_for "the window back at 1280 x 720" 10 frame_is "$out/title.jsonl" \
  'f["window"] == {"width": 1280, "height": 720} and f["settings"]["scaleX"] == 1'

# ---- 4. the manager's own full screen
wmctrl -F -r Vexlor -b add,fullscreen
wait_for "the manager's full screen in the settings" 10 frame_is "$out/title.jsonl" \
  'f["settings"]["fullScreen"] and f["window"] == {"width": 1920, "height": 1080} and f["settings"]["scaleX"] == 1.5'
wait_for "the full screen at 0,0 over the whole screen" 5 geometry_is "0 0 1920 1080"
wait_for "full screen kept in settings.ini" 5 grep -qx 'fullscreen = on' "$profile/settings.ini"
wmctrl -F -r Vexlor -b remove,fullscreen
wait_for "the window back from the manager's full screen" 10 frame_is "$out/title.jsonl" \
  'not f["settings"]["fullScreen"] and f["window"] == {"width": 1280, "height": 720}'
wait_for "windowed kept in settings.ini" 5 grep -qx 'fullscreen = off' "$profile/settings.ini"
xprop -name Vexlor _NET_WM_STATE | grep -q ABOVE && fail "the window stays above others: $(xprop -name Vexlor _NET_WM_STATE)"
end_game title

# The next start reads the settings: full screen from its first frame.
printf '# by hand\nfullscreen = on\nvolume = 2\nsound = on\n' >"$profile/settings.ini"
start_game fullstart
wait_for "the full-screen start" 20 frame_is "$out/fullstart.jsonl" 'f["frame"] > 5'
head -n 1 "$out/fullstart.jsonl" | $py -c 'import json, sys
f = json.loads(sys.stdin.readline())
sys.exit(0 if f["settings"]["fullScreen"] and f["settings"]["volumeLevel"] == 2 and f["window"] == {"width": 1920, "height": 1080} else 1)' ||
  fail "the start from settings.ini: $(head -n 1 "$out/fullstart.jsonl" | head -c 300)"
wait_for "the full-screen start at 0,0" 5 geometry_is "0 0 1920 1080"
end_game fullstart
grep -qx '# by hand' "$profile/settings.ini" || fail "the player's comment was lost"

# ---- 5. the focus in a mission
printf 'fullscreen = off\n' >"$profile/settings.ini"
start_game mission --mission 1
wait_for "the mission running" 30 frame_is "$out/mission.jsonl" 'f["state"] == "GS_MISSION_1" and f["frame"] > 90'
frame_is "$out/mission.jsonl" 'not f["mission"]["paused"]' || fail "the mission started paused"
"$tool" open "Another window" 60 &
other=$!
wait_for "the focus lost to another window to pause the mission" 10 frame_is "$out/mission.jsonl" \
  'f["mission"]["paused"] and f["pause"]["open"] == "none" and f["pause"]["selection"] == 0'
wmctrl -F -a Vexlor
sleep 1
frame_is "$out/mission.jsonl" 'f["mission"]["paused"]' || fail "the mission resumed when the focus came back"
# (held a while: the game reads the keys once a frame)
xdotool keydown Escape; sleep 0.2; xdotool keyup Escape
wait_for "Escape to resume the mission" 10 frame_is "$out/mission.jsonl" 'not f["mission"]["paused"]'
xdotool windowminimize "$(xdotool search --name '^Vexlor$' | head -1)"
wait_for "the minimised window to pause the mission" 10 frame_is "$out/mission.jsonl" 'f["mission"]["paused"]'
kill $other 2>/dev/null; wait $other 2>/dev/null

# ---- 6. closed by the manager
end_game mission

finish_shell_test "window manager"
