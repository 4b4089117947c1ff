#!/usr/bin/env bash
# Replays: a run recorded with --record and played back with --script gives
# the same trace frame for frame (every field of every frame, realTime
# aside, compared both ways with tests/support/golden_traces.py's
# comparison), and the playback's own recording is the recording again:
# - scripted runs: the shipped win of mission 1 (keys, the mouse, both
#   buttons), a pad's play (buttons, sticks at values that are no round
#   numbers, the triggers, the pause menu on the D-pad), and a script of
#   its own time steps and a focus loss (the steps move the player as far
#   as they say, the focus loss pauses the mission in its frame);
# - a run on real X input (openbox and xdotool on an Xvfb screen of its own,
#   the game on its real clock): keys held and tapped, the pointer moved,
#   aimed and fired, Escape's pause, another window taking the focus; its
#   recording has a step line for every frame but the first and the focus
#   loss; it starts on the logo and goes through the title and the world
#   map into mission 1, so the mission's start falls between two frames of
#   the real clock's steps;
# - a recording that cannot be written: a missing folder, the script's own
#   file, the trace's file (status 2, before the window opens, nothing
#   written over), a full disk (the run ends, status 1, the file named).
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"

mkdir -p "$out/shipped/bin" "$out/shipped/Vexlor"
ln -s "$source/resources" "$out/shipped/Vexlor/resources"
bin="$out/shipped/bin"

# Whether two traces are the same run: same_run A.jsonl B.jsonl WHAT.
same_run() {
  "$py" - "$source/tests/support" "$1" "$2" <<'PYEOF' || fail "$3: the playback is not the run"
import json, sys
sys.path.insert(0, sys.argv[1])
from golden_traces import first_difference, strip
runs = [[strip(json.loads(line)) for line in open(path)] for path in sys.argv[2:4]]
if not runs[0] or len(runs[0]) != len(runs[1]):
    sys.exit("  the run has %d frames, the playback %d" % (len(runs[0]), len(runs[1])))
for a, b in zip(*runs):
    found = first_difference(a, b, "") or first_difference(b, a, "")
    if found:
        sys.exit("  frame %s: %s is %s in the run, %s in the playback"
                 % (a["frame"], found[0].lstrip("."), json.dumps(found[1]), json.dumps(found[2])))
PYEOF
}

# The last frame a recording says its run had.
last_frame() { sed -n 's/^# The run ended after frame \([0-9]*\)\.$/\1/p' "$1"; }

# Records a scripted run and plays the recording back, recording again:
# replay NAME MISSION FRAMES SCRIPT. The run's trace is $out/NAME.jsonl, its
# recording $out/NAME.rec; the playback's $out/NAME.back.jsonl and .rec.
replay() {
  local name="$1" mission="$2" frames="$3" script="$4"
  run "$bin" --mission "$mission" --script "$script" --trace "$out/$name.jsonl" \
    --record "$out/$name.rec" --frames "$frames"
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$out/err.txt")"
  [ "$(last_frame "$out/$name.rec")" = "$frames" ] || fail "$name: the recording does not end at frame $frames"
  run "$bin" --mission "$mission" --script "$out/$name.rec" --trace "$out/$name.back.jsonl" \
    --record "$out/$name.back.rec" --frames "$frames"
  [ "$status" -eq 0 ] || fail "$name: the playback: status $status: $(cat "$out/err.txt")"
  same_run "$out/$name.jsonl" "$out/$name.back.jsonl" "$name"
  cmp -s "$out/$name.rec" "$out/$name.back.rec" ||
    fail "$name: the playback's recording is not the recording: $(diff "$out/$name.rec" "$out/$name.back.rec" | head -5)"
}

# ---- scripted runs ------------------------------------------------------------
keys_script="$source/tests/scripts/mission1_win.script"
keys_frames=$(sed -n 's/^# the plan ends at frame \([0-9]*\)$/\1/p' "$keys_script")
replay keys 1 "$keys_frames" "$keys_script"
check "$out/keys.back.jsonl" 't[-1]["mission"]["won"]' "keys: the playback wins mission 1"
aim=$(grep -m 1 "^[0-9]* mouse " "$keys_script" | sed 's/ *#.*//')
grep -q "button left down" "$out/keys.rec" && grep -qx "$aim" "$out/keys.rec" ||
  fail "keys: the recording lacks the aim ($aim) and the shot"
grep -q " step " "$out/keys.rec" && fail "keys: a run on the fixed step has no step line"

cat >"$out/pad.script" <<'EOF'
1 pad axis leftx 0.7071
1 pad axis lefty -0.33333
40 pad button leftshoulder down
90 pad axis leftx 0
90 pad axis lefty 0
90 pad button leftshoulder up
100 pad axis rightx -0.8
100 pad axis righty 0.6
100 pad axis lefttrigger 0.75
120 pad axis righttrigger 1
122 pad axis righttrigger 0
130 pad axis lefttrigger 0
130 pad axis rightx 0
130 pad axis righty 0
140 pad button start down
142 pad button start up
150 pad button dpdown down
152 pad button dpdown up
160 pad button b down
162 pad button b up
EOF
replay pad 1 200 "$out/pad.script"
check "$out/pad.back.jsonl" 't[150]["mission"]["paused"] and t[-1]["input"]["device"] == "pad" and t[125]["player"]["ammo"] == 7' \
  "pad: the playback fires, pauses and plays on the pad"
grep -q "^1 pad axis lefty -0.33333$" "$out/pad.rec" || fail "pad: the axis is not written as it was read"

# Steps of its own and a focus loss: frames 2 to 30 last 0.03 s, frames 31 to
# 60 0.2 s (the world moves by at most 0.05 s a frame), then the fixed step;
# the window goes to the background before frame 80.
{
  echo "1 key D down"
  for f in $(seq 2 30); do echo "$f step 0.03"; done
  for f in $(seq 31 60); do echo "$f step 0.2"; done
  echo "80 focus lost"
} >"$out/steps.script"
replay steps 1 100 "$out/steps.script"
check "$out/steps.back.jsonl" '
# The walk per frame while the steps are 0.03, 0.2 (the world takes 0.05)
# and the fixed 1/60 s.
moved = lambda a, b: t[b - 1]["player"]["x"] - t[a - 1]["player"]["x"]
r1 = moved(3, 30) / 27; r2 = moved(33, 60) / 27; r3 = moved(62, 78) / 16
ok = abs(r1 / r3 - 0.03 * 60) < 0.02 and abs(r2 / r3 - 0.05 * 60) < 0.02
ok and not t[78]["mission"]["paused"] and t[79]["mission"]["paused"] and t[-1]["mission"]["paused"]' \
  "steps: the player walks 1.8 and 3 times as far in a frame of 0.03 and 0.2 s, and the focus loss pauses frame 80"
[ "$(grep -c " step " "$out/steps.rec")" -eq 59 ] || fail "steps: the recording has $(grep -c " step " "$out/steps.rec") step lines, not 59"
grep -q "^80 focus lost$" "$out/steps.rec" || fail "steps: the recording lacks the focus loss"

# ---- a run on real input --------------------------------------------------------
for tool in xdotool openbox xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup-deps.sh installs it)"
done
"$py" - "$game" "$bin" "$out" "$build/tests/x11_window" <<'PYEOF' || fail "the real input run could not be recorded (see above)"
import json, os, subprocess, sys, time

game_path, bin_dir, out, x11_window = sys.argv[1:5]
started = []


def xdotool(*words):
    return subprocess.run(["xdotool"] + [str(w) for w in words], capture_output=True, text=True,
                          timeout=20).stdout.strip()


def until(condition, seconds, step=0.005):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def last():
    try:
        with open(os.path.join(out, "real.jsonl")) as f:
            lines = f.read().split("\n")[:-1]  # the last line may be half written
        return json.loads(lines[-1]) if lines else None
    except FileNotFoundError:
        return None


def wait(condition, seconds, what):
    found = until(lambda: (lambda f: f if f and condition(f) else None)(last()), seconds)
    if not found:
        sys.exit("the real run: %s (waited %g s; last frame %s)" % (what, seconds, last()))
    return found


def frames_pass(count):
    now = last()["frame"]
    wait(lambda f: f["frame"] >= now + count, 10, "%d more frames" % count)


wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
started.append(wm)
until(lambda: "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                            capture_output=True, text=True).stdout, 20)
try:
    game = subprocess.Popen([game_path, "--profile", os.path.join(out, "profile"),
                             "--trace", os.path.join(out, "real.jsonl"),
                             "--record", os.path.join(out, "real.rec")],
                            cwd=bin_dir, stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(out, "real.err"), "w"))
    started.append(game)
    window = until(lambda: xdotool("search", "--onlyvisible", "--name", "^Vexlor$").split("\n")[0], 30)
    xdotool("windowactivate", "--sync", window)
    # From the logo through the title and the world map into mission 1: the
    # changes of state fall between frames of the real clock's steps.
    wait(lambda f: f["frame"] > 10, 30, "the game runs")
    xdotool("key", "Escape")
    wait(lambda f: f["title"]["splashDone"] and f["title"]["fade"] <= 0, 10, "the title shows")
    xdotool("key", "Return")
    wait(lambda f: f["state"] == "GS_LEVEL_SELECT", 10, "Start leads to the world map")
    frames_pass(10)
    xdotool("key", "Return")
    wait(lambda f: f["state"] == "GS_MISSION_1", 10, "Enter starts mission 1")
    frames_pass(20)
    # Walk right, sprinting for a while, then up; taps of the shot modes.
    xdotool("mousemove", "--window", window, 900, 300)
    xdotool("keydown", "d")
    frames_pass(20)
    xdotool("keydown", "shift")
    frames_pass(20)
    xdotool("keyup", "shift", "keyup", "d", "keydown", "w")
    frames_pass(15)
    xdotool("keyup", "w")
    for key in ("2", "1", "2", "1"):
        xdotool("keydown", "--delay", 0, key, "sleep", "0.001", "keyup", "--delay", 0, key)
        frames_pass(2)
    # Aim at the pointer as it moves, and fire.
    xdotool("mousedown", 3)
    for x, y in ((1000, 200), (700, 500), (300, 400)):
        xdotool("mousemove", "--window", window, x, y)
        frames_pass(3)
    xdotool("mousedown", 1, "sleep", "0.001", "mouseup", 1)
    wait(lambda f: f["player"]["ammo"] == 7, 10, "the shot is fired")
    xdotool("mouseup", 3)
    # Escape pauses, the menu's selection moves, Escape resumes.
    xdotool("key", "Escape")
    wait(lambda f: f["mission"]["paused"], 10, "Escape pauses")
    xdotool("key", "Down")
    frames_pass(3)
    xdotool("key", "Escape")
    wait(lambda f: not f["mission"]["paused"], 10, "Escape resumes")
    # Another program's window takes the focus while D is held: the mission pauses.
    xdotool("keydown", "d")
    frames_pass(5)
    other = subprocess.Popen([x11_window, "open", "Another window", "60"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started.append(other)
    wait(lambda f: f["mission"]["paused"], 20, "the focus lost to another window pauses")
    xdotool("keyup", "d")
    other.terminate()
    other.wait(10)
    xdotool("windowactivate", "--sync", window)
    frames_pass(5)
    xdotool("key", "Escape")
    wait(lambda f: not f["mission"]["paused"], 10, "Escape resumes after the focus came back")
    xdotool("keydown", "s")
    frames_pass(10)
    xdotool("keyup", "s")
    frames_pass(10)
    game.terminate()  # SDL takes it as the window's close: the game ends normally
    if game.wait(30) != 0:
        sys.exit("the real run ended with status %d" % game.returncode)
finally:
    for process in reversed(started):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
PYEOF
real_frames=$(last_frame "$out/real.rec")
trace_frames=$(wc -l <"$out/real.jsonl")
[ -n "$real_frames" ] && [ "$real_frames" = "$trace_frames" ] ||
  fail "real: the recording ends at frame '$real_frames', the trace at $trace_frames"
steps=$(grep -c "^[0-9]* step " "$out/real.rec")
[ "$steps" -eq "$((trace_frames - 1))" ] || fail "real: $steps step lines for $trace_frames frames"
grep -q "^[0-9]* focus lost$" "$out/real.rec" || fail "real: the recording lacks the focus loss"
run "$bin" --profile "$out/profile-back" --script "$out/real.rec" \
  --trace "$out/real.back.jsonl" --record "$out/real.back.rec" --frames "${real_frames:-1}"
[ "$status" -eq 0 ] || fail "real: the playback: status $status: $(cat "$out/err.txt")"
same_run "$out/real.jsonl" "$out/real.back.jsonl" "real"
cmp -s "$out/real.rec" "$out/real.back.rec" ||
  fail "real: the playback's recording is not the recording: $(diff "$out/real.rec" "$out/real.back.rec" | head -5)"
check "$out/real.back.jsonl" 'any(f.get("mission", {}).get("paused") for f in t) and t[-1]["player"]["ammo"] == 7' \
  "real: the playback pauses and fires as the run did"

# ---- a recording that cannot be written --------------------------------------------
printf '# a script that stays as it is\n1 key D down\n' >"$out/kept.txt"
for refused in "missing/run.rec|--record: the file \"$out/missing/run.rec\" cannot be written (No such file or directory)" \
  "kept.txt|--record: \"$out/kept.txt\" is the same file as the script (--script)" \
  "trace.jsonl|--record: \"$out/trace.jsonl\" is the same file as the trace (--trace)"; do
  path="$out/${refused%%|*}"
  run "$bin" --mission 1 --script "$out/kept.txt" --trace "$out/trace.jsonl" --record "$path" --frames 5
  [ "$status" -eq 2 ] || fail "--record $path: status $status, not 2"
  grep -qF "vexlor: ${refused#*|}" "$out/err.txt" || fail "--record $path: the message is $(head -1 "$out/err.txt")"
  [ -s "$out/trace.jsonl" ] && fail "--record $path: the run went on"
done
[ "$(tail -1 "$out/kept.txt")" = "1 key D down" ] || fail "the script was written over"
run "$bin" --mission 1 --frames 300 --record /dev/full
[ "$status" -eq 1 ] || fail "--record /dev/full: status $status, not 1"
grep -qF 'vexlor: --record: "/dev/full" could not be written (No space left on device)' "$out/err.txt" ||
  fail "--record /dev/full: the message is $(head -1 "$out/err.txt")"

finish_shell_test "replay"
