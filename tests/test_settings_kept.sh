#!/usr/bin/env bash
# The player's settings kept across runs, through the real binary:
#   1. with --profile, the options page over the title turns the volume down
#      and full screen on; settings.ini holds them at once, and the next
#      start opens with them (full screen from its first frame);
#   2. a settings file broken in every way is survived: one line on standard
#      error naming the file and the line, the defaults, a normal run; the
#      next change writes a good file;
#   3. a scripted run without --profile reads and writes no file of the
#      player's (its XDG folders, pointed into the test's folder, stay as
#      they were), while a player's run without options uses them.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_SETTINGS_SCREEN "$0" "$@"
game="$build/bin/vexlor"
tool="$build/tests/x11_window"
py=/usr/bin/python3
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$build/bin" || exit 1

# first_frame TRACE EXPRESSION: the first frame of the trace (f) makes the
# Python expression true.
first_frame() {
  head -n 1 "$1" | $py -c 'import json, sys
f = json.loads(sys.stdin.readline())
sys.exit(0 if ('"$2"') else 1)'
}

# ---- 1. a change on the title's options page, kept and found again
# The logo cut short, Up twice to the options item, Enter; Down to the
# volume, Left twice; Down to the display, Enter; Down to back, Enter.
tap() { echo "$1 key $2 down"; echo "$(($1 + 1)) key $2 up"; }
{
  tap 5 ENTER
  tap 90 UP; tap 95 UP; tap 100 ENTER
  tap 110 DOWN; tap 115 LEFT; tap 120 LEFT
  tap 125 DOWN; tap 130 ENTER
  tap 140 DOWN; tap 145 ENTER
} >"$out/change.script"
profile="$out/profile"
timeout 120 "$game" --profile "$profile" --script "$out/change.script" --frames 200 --draw-every 10 \
  --trace "$out/change.jsonl" >"$out/change.out" 2>"$out/change.err" </dev/null
status=$?
[ $status -eq 0 ] || fail "the change run: status $status: $(tail -3 "$out/change.err")"
tail -n 1 "$out/change.jsonl" | $py -c 'import json, sys
f = json.loads(sys.stdin.readline())
s = f["settings"]
sys.exit(0 if s["volumeLevel"] == 3 and s["fullScreen"] and "options" not in f["title"] else 1)' ||
  fail "the options page did not change the volume and the display: $(tail -n 1 "$out/change.jsonl" | head -c 400)"
[ "$(grep -vc '^#' "$profile/settings.ini")" -eq 3 ] && grep -qx 'volume = 3' "$profile/settings.ini" &&
  grep -qx 'fullscreen = on' "$profile/settings.ini" && grep -qx 'sound = on' "$profile/settings.ini" ||
  fail "settings.ini after the change: $(cat "$profile/settings.ini" 2>&1)"
[ "$(stat -c %a "$profile/settings.ini")" = 600 ] || fail "settings.ini is not the player's own: $(stat -c %a "$profile/settings.ini")"
[ "$(ls "$profile")" = settings.ini ] || fail "the profile holds more than the settings: $(ls "$profile")"

timeout 60 "$game" --profile "$profile" --frames 3 --trace "$out/again.jsonl" >"$out/again.out" \
  2>"$out/again.err" </dev/null
status=$?
[ $status -eq 0 ] && [ ! -s "$out/again.err" ] || fail "the next start: status $status: $(cat "$out/again.err")"
first_frame "$out/again.jsonl" \
  'f["settings"]["volumeLevel"] == 3 and abs(f["settings"]["volume"] - 0.6) < 1e-6 and f["settings"]["fullScreen"] and f["window"] == {"width": 1920, "height": 1080} and f["settings"]["scaleX"] == 1.5' ||
  fail "the next start did not open with the kept settings: $(head -n 1 "$out/again.jsonl" | head -c 400)"

# ---- 2. a broken file survived
printf 'sound = loud\nvolume = 99\n\001\002 garbage\nfullscreen = sideways\nmy.own = kept\n' >"$profile/settings.ini"
timeout 120 "$game" --profile "$profile" --script "$out/change.script" --frames 200 --draw-every 10 \
  --trace "$out/broken.jsonl" >"$out/broken.out" 2>"$out/broken.err" </dev/null
status=$?
[ $status -eq 0 ] || fail "a broken settings file: status $status: $(tail -3 "$out/broken.err")"
said=$(grep -c "settings.ini" "$out/broken.err")
[ "$said" -eq 1 ] && grep -qF "Vexlor: $profile/settings.ini: line 1: sound must be on or off, not \"loud\"; the default is used for it (and 3 more bad lines)" "$out/broken.err" ||
  fail "a broken settings file is said as: $(cat "$out/broken.err")"
first_frame "$out/broken.jsonl" \
  'f["settings"]["volumeLevel"] == 5 and not f["settings"]["soundOff"] and not f["settings"]["fullScreen"]' ||
  fail "a broken settings file did not give the defaults: $(head -n 1 "$out/broken.jsonl" | head -c 300)"
grep -qx 'volume = 3' "$profile/settings.ini" && grep -qx 'my.own = kept' "$profile/settings.ini" &&
  ! grep -q garbage "$profile/settings.ini" || fail "the file written after the broken one: $(cat "$profile/settings.ini")"

# ---- 3. no profile for a scripted run; the XDG folders for a player's run
config="$XDG_CONFIG_HOME/vexlor"
mkdir -p "$config"
printf 'volume = 1\n' >"$config/settings.ini"
touch -d '2020-01-01' "$config/settings.ini"
before=$(stat -c '%Y %s' "$config/settings.ini")
# (--capture alone does not end the run: its window is closed once the
# frame is saved)
for options in "--frames 30" "--script $out/change.script --frames 200 --draw-every 10" \
  "--capture 20 $out/shot.png"; do
  # shellcheck disable=SC2086
  timeout 120 "$game" $options --trace "$out/scripted.jsonl" >/dev/null 2>"$out/scripted.err" </dev/null &
  pid=$!
  case "$options" in
    --capture*)
      for _ in $(seq 400); do [ -s "$out/shot.png" ] && break; sleep 0.05; done
      "$tool" close Vexlor 20 || fail "$options: no window to close" ;;
  esac
  wait $pid; status=$?
  [ $status -eq 0 ] || fail "$options: status $status: $(tail -3 "$out/scripted.err")"
  first_frame "$out/scripted.jsonl" 'f["settings"]["volumeLevel"] == 5' ||
    fail "$options read the player's settings: $(head -n 1 "$out/scripted.jsonl" | head -c 300)"
  [ "$(stat -c '%Y %s' "$config/settings.ini")" = "$before" ] || fail "$options wrote the player's settings"
  [ "$(ls -A "$config")" = settings.ini ] || fail "$options left files in the player's folder: $(ls -A "$config")"
  [ ! -e "$XDG_DATA_HOME" ] || fail "$options made the player's data folder"
done

"$game" --trace "$out/player.jsonl" >/dev/null 2>"$out/player.err" </dev/null &
pid=$!
for _ in $(seq 200); do [ -s "$out/player.jsonl" ] && break; sleep 0.05; done
"$tool" close Vexlor 20 || fail "the player's run: no window to close"
wait $pid; status=$?
[ $status -eq 0 ] || fail "the player's run: status $status: $(cat "$out/player.err")"
first_frame "$out/player.jsonl" 'f["settings"]["volumeLevel"] == 1' ||
  fail "a player's run did not read \$XDG_CONFIG_HOME/vexlor/settings.ini: $(head -n 1 "$out/player.jsonl" | head -c 300)"

finish_shell_test "settings kept"
