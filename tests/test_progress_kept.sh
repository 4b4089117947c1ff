#!/usr/bin/env bash
# The mission's figures, the debrief and the progress kept, through the real
# binary and its trace:
#   1. the careful assassination won with --profile: mission.stats on every
#      mission frame (one shot, one kill, never seen), debrief.rating GHOST
#      on every frame once won and not before, Enter to the world map;
#      progress.ini holds the win with its rating and time;
#   2. the next start with the same profile shows it on the world map: the
#      trace's levelSelect.progress and the plate under the first mission's
#      icon in the rating's colour (read from a captured frame);
#   3. the figures of play that goes wrong: mission 3 spotted (seen, alerted,
#      then restarted: restarts 1, the rest cleared) and mission 1 lost to
#      the guards (damage is every drop of the player's health);
#   4. a broken progress file: one line naming it, the progress afresh, the
#      game plays;
#   5. a scripted run without --profile writes no progress of the player's.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_PROGRESS_SCREEN "$0" "$@"
game="$build/bin/vexlor"
py=/usr/bin/python3
scripts="$source/tests/scripts"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$build/bin" || exit 1

plan_end() { sed -n 's/^# the plan ends at frame \([0-9]*\)$/\1/p' "$1"; }
tap() { echo "$1 key $2 down"; echo "$(($1 + 1)) key $2 up"; }

# ---- 1. a won mission's figures, debrief and progress
end=$(plan_end "$scripts/mission1_win.script")
{ cat "$scripts/mission1_win.script"; tap $((end + 240)) ENTER; } >"$out/win.script"
profile="$out/profile"
timeout 200 "$game" --mission 1 --profile "$profile" --script "$out/win.script" \
  --frames $((end + 300)) --draw-every 10 --trace "$out/win.jsonl" >/dev/null 2>"$out/win.err" </dev/null
status=$?
[ $status -eq 0 ] && [ ! -s "$out/win.err" ] || fail "the won mission: status $status: $(tail -3 "$out/win.err")"
said=$($py - "$out/win.jsonl" "$profile/progress.ini" <<'PYEOF'
import json, sys
t = [json.loads(line) for line in open(sys.argv[1])]
problems = []
missions = [f for f in t if f["state"] == "GS_MISSION_1"]
keys = {"time", "seen", "alerts", "shots", "kills", "stuns", "damage", "restarts"}
if not missions or any(set(f["mission"].get("stats", {})) != keys for f in missions):
    problems.append("mission.stats missing or not the eight figures")
won = [f for f in missions if f["mission"]["won"]]
if not won:
    problems.append("never won")
else:
    last = won[-1]["mission"]["stats"]
    if (last["shots"], last["kills"], last["seen"], last["alerts"], last["restarts"]) != (1, 1, 0, 0, 0):
        problems.append("the figures at the end: %s" % last)
    if any(f.get("debrief") != {"rating": "GHOST"} for f in won):
        problems.append("debrief.rating is not GHOST on every won frame")
    if any("debrief" in f for f in missions if not f["mission"]["won"]):
        problems.append("a debrief before the win")
    times = [f["mission"]["stats"]["time"] for f in won]
    if len(set(times)) != 1:
        problems.append("the time ran on after the win")
    before = [f["mission"]["stats"]["time"] for f in missions if not f["mission"]["won"]]
    if any(b < a - 1e-6 for a, b in zip(before, before[1:])):
        problems.append("the time went back")
    shots = [f["mission"]["stats"]["shots"] for f in missions]
    fired = [i for i in range(1, len(missions)) if missions[i]["player"]["ammo"] < missions[i - 1]["player"]["ammo"]]
    if len(fired) != 1 or shots[fired[0]] != 1 or shots[fired[0] - 1] != 0:
        problems.append("the shot is not counted in the frame it was fired")
    lines = dict(l.split(" = ") for l in open(sys.argv[2]).read().splitlines() if l and not l.startswith("#"))
    if lines.get("mission1.won") != "yes" or lines.get("mission1.rating") != "GHOST" or \
            abs(float(lines.get("mission1.time", "-1")) - times[0]) > 0.001 or \
            lines.get("mission2.won") != "no" or lines.get("mission3.won") != "no":
        problems.append("progress.ini: %s" % lines)
maps = [f for f in t if f["state"] == "GS_LEVEL_SELECT"]
if not maps:
    problems.append("Enter did not lead to the world map")
elif maps[-1]["levelSelect"]["progress"][1:] != [{"won": False, "bestRating": None, "bestTime": None}] * 2 or \
        maps[-1]["levelSelect"]["progress"][0]["bestRating"] != "GHOST":
    problems.append("levelSelect.progress: %s" % maps[-1]["levelSelect"]["progress"])
print("; ".join(problems))
PYEOF
) || said="${said:-the check could not read what the run left}"
[ -z "$said" ] || fail "the won mission: $said"
[ "$(stat -c %a "$profile/progress.ini" 2>/dev/null)" = 600 ] || fail "progress.ini is not the player's own"
[ "$(ls "$profile")" = progress.ini ] || fail "the profile holds: $(ls "$profile")"

# ---- 2. the next start shows it on the world map
{ tap 5 ENTER; tap 60 ENTER; } >"$out/map.script"
timeout 120 "$game" --profile "$profile" --script "$out/map.script" --frames 200 --draw-every 10 \
  --capture 200 "$out/map.png" --trace "$out/map.jsonl" >/dev/null 2>"$out/map.err" </dev/null
status=$?
[ $status -eq 0 ] && [ ! -s "$out/map.err" ] || fail "the next start: status $status: $(cat "$out/map.err")"
said=$($py - "$out/map.jsonl" "$out/map.png" <<'PYEOF'
import json, sys
from PIL import Image
last = json.loads(open(sys.argv[1]).readlines()[-1])
problems = []
if last["state"] != "GS_LEVEL_SELECT":
    problems.append("not on the world map: %s" % last["state"])
else:
    first = last["levelSelect"]["progress"][0]
    if not first["won"] or first["bestRating"] != "GHOST" or not first["bestTime"] > 0:
        problems.append("levelSelect.progress: %s" % last["levelSelect"]["progress"])
# The plates lie 165 below their icons' centres (the first icon's at 400, 260
# on the screen, the second's at 760, 370): 240 x 64, framed in the rating's
# colour once won (GHOST cyan), in grey before.
picture = Image.open(sys.argv[2]).convert("RGB")
def cyan_in(x0, x1, y0, y1):
    return sum(1 for x in range(x0, x1) for y in range(y0, y1)
               if (lambda p: p[2] > 180 and p[1] > 150 and p[0] < 120)(picture.getpixel((x, y))))
if cyan_in(350, 450, 390, 400) < 50:
    problems.append("no GHOST plate's frame under the first mission's icon")
if cyan_in(710, 810, 500, 510) > 0:
    problems.append("the second mission, not won, shows a rating's frame")
print("; ".join(problems))
PYEOF
) || said="${said:-the check could not read what the run left}"
[ -z "$said" ] || fail "the next start's world map: $said"

# ---- 3. the figures of play that goes wrong
end=$(plan_end "$scripts/mission3_spotted.script")
timeout 200 "$game" --mission 3 --script "$scripts/mission3_spotted.script" --frames $((end + 150)) \
  --draw-every 10 --trace "$out/spotted.jsonl" >/dev/null 2>"$out/spotted.err" </dev/null ||
  fail "mission 3 spotted: $(tail -3 "$out/spotted.err")"
end=$(plan_end "$scripts/mission1_lose.script")
timeout 200 "$game" --mission 1 --script "$scripts/mission1_lose.script" --frames "$end" \
  --draw-every 10 --trace "$out/lose.jsonl" >/dev/null 2>"$out/lose.err" </dev/null ||
  fail "mission 1 lost: $(tail -3 "$out/lose.err")"
said=$($py - "$out/spotted.jsonl" "$out/lose.jsonl" <<'PYEOF'
import json, sys
problems = []
t = [json.loads(line)["mission"]["stats"] for line in open(sys.argv[1])]
restart = next((i for i in range(1, len(t)) if t[i]["restarts"] == 1), None)
if restart is None:
    problems.append("mission 3 spotted: no restart counted")
else:
    before = t[restart - 1]
    if before["seen"] < 1 or before["alerts"] != 1:
        problems.append("mission 3 spotted: seen and alerted before the restart: %s" % before)
    if any(t[i]["restarts"] != 0 for i in range(restart)):
        problems.append("mission 3 spotted: a restart counted early")
    after = t[restart]
    if (after["seen"], after["alerts"], after["time"], after["damage"]) != (0, 0, 0, 0):
        problems.append("mission 3 spotted: the restart did not clear the rest: %s" % after)
frames = [json.loads(line) for line in open(sys.argv[2])]
lost = sum(max(0, a["player"]["health"] - b["player"]["health"]) for a, b in zip(frames, frames[1:]))
damage = frames[-1]["mission"]["stats"]["damage"]
if lost == 0 or damage != lost:
    problems.append("mission 1 lost: damage %d, health lost %d" % (damage, lost))
if frames[-1]["mission"]["stats"]["seen"] < 1:
    problems.append("mission 1 lost: never seen")
print("; ".join(problems))
PYEOF
) || said="${said:-the check could not read what the run left}"
[ -z "$said" ] || fail "$said"

# ---- 4. a broken progress file
printf 'mission1.won = yes\nmission1.rating = LEGEND\n' >"$profile/progress.ini"
timeout 120 "$game" --profile "$profile" --script "$out/map.script" --frames 200 --draw-every 10 \
  --trace "$out/broken.jsonl" >/dev/null 2>"$out/broken.err" </dev/null
status=$?
[ $status -eq 0 ] || fail "a broken progress file: status $status"
[ "$(wc -l <"$out/broken.err")" -eq 1 ] &&
  grep -qF "Vexlor: $profile/progress.ini: line 2: the rating must be GHOST, SHADOW or OPERATIVE; the progress starts afresh" "$out/broken.err" ||
  fail "a broken progress file is said as: $(cat "$out/broken.err")"
tail -n 1 "$out/broken.jsonl" | $py -c 'import json, sys
f = json.loads(sys.stdin.readline())
sys.exit(0 if f["levelSelect"]["progress"] == [{"won": False, "bestRating": None, "bestTime": None}] * 3 else 1)' ||
  fail "a broken progress file did not start afresh: $(tail -n 1 "$out/broken.jsonl" | head -c 400)"

# ---- 5. no --profile: nothing of the player's written
end=$(plan_end "$scripts/mission1_win.script")
timeout 200 "$game" --mission 1 --script "$out/win.script" --frames $((end + 300)) --draw-every 10 \
  --trace "$out/unkept.jsonl" >/dev/null 2>"$out/unkept.err" </dev/null ||
  fail "the win without a profile: $(tail -3 "$out/unkept.err")"
tail -n 1 "$out/unkept.jsonl" | $py -c 'import json, sys
f = json.loads(sys.stdin.readline())
sys.exit(0 if f["levelSelect"]["progress"][0]["won"] else 1)' ||
  fail "the win without a profile is not kept for the run: $(tail -n 1 "$out/unkept.jsonl" | head -c 400)"
[ ! -e "$XDG_DATA_HOME" ] || fail "a scripted run without --profile wrote: $(find "$XDG_DATA_HOME")"

finish_shell_test "progress kept"
