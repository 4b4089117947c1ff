#!/usr/bin/env bash
# The mission's files and the script fed what no real file holds, through
# the real game: each file a file that never ends (/dev/zero) is refused at
# its size limit, naming the file and the limit, quickly and in bounded
# memory; a guard whose route point lies in a building is refused, naming
# the guard, the point and the cell; a byte-order mark before the data is
# skipped; text after the data is told in one line naming the file and the
# line, and the mission plays.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/mission_runs.sh"
start_mission_runs "$0" "$@"
dump=../Vexlor/resources/dump

# A run folder holding a fixture mission's files to change: variant NAME
# FIXTURE prints its bin/.
variant() {
  local dir="$out/$1"
  mkdir -p "$dir/bin" "$dir/Vexlor/resources/dump"
  ln -s "$source/resources/img" "$dir/Vexlor/resources/img"
  ln -s "$source/resources/audio" "$dir/Vexlor/resources/audio"
  cp "$source/tests/fixtures/missions/$2"/*.txt "$dir/Vexlor/resources/dump/"
  echo "$dir/bin"
}

# Runs the game as run does, and puts the most resident memory it took
# (KiB) in $peak: measured [ARGS of run].
measured() {
  local dir="$1"; shift
  peak=$(cd "$dir" && "$py" -c '
import resource, subprocess, sys
status = subprocess.call(sys.argv[2:], stdout=open(sys.argv[1] + "/stdout.txt", "w"),
                         stderr=open(sys.argv[1] + "/err.txt", "w"), stdin=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
sys.exit(status)' "$out" timeout 120 "$game" --draw-every "$draw_every" "$@")
  status=$?
}

# The sanitizer build's shadow memory makes its resident size no measure of
# the game's own: there only the refusal and its time are checked.
memory_bound=600000 # KiB: the game itself takes about 150 MB, the largest limit is 64 MB
if nm "$game" 2>/dev/null | grep -q __asan_init; then
  memory_bound=
fi

# 1. Each of the three files, then the script, a file that never ends.
while IFS='|' read -r file limit said; do
  dir=$(variant "endless_$file" guard_in_wall)
  ln -sf /dev/zero "$dir/$dump/$file"
  start=$(date +%s)
  measured "$dir" --mission 1 --frames 30
  took=$(($(date +%s) - start))
  [ "$status" -eq 1 ] || fail "$file endless: status $status, not 1: $(cat "$out/err.txt")"
  grep -qxF "Vexlor: $dump/$file: $said" "$out/err.txt" ||
    fail "$file endless: the message lacks the file or the limit: $(cat "$out/err.txt")"
  grep -qF "$limit" "$out/err.txt" || fail "$file endless: the limit $limit is not named"
  [ "$took" -le 20 ] || fail "$file endless: the refusal took $took s"
  if [ -n "$memory_bound" ] && [ "$peak" -gt "$memory_bound" ]; then
    fail "$file endless: the game took $peak KiB"
  fi
done <<'EOF'
MapData.txt|16 MB (16777216 bytes)|the map file is larger than 16 MB (16777216 bytes), the most a map file may hold
EnemyCounterData.txt|64 MB (67108864 bytes)|the guard file is larger than 64 MB (67108864 bytes), the most a guard file may hold
EnemyData.txt|64 MB (67108864 bytes)|the guard file is larger than 64 MB (67108864 bytes), the most a guard file may hold
EOF
measured "$build/bin" --mission 1 --frames 30 --script /dev/zero
[ "$status" -eq 2 ] || fail "endless script: status $status, not 2"
grep -qxF 'vexlor: --script: "/dev/zero" is larger than 8 MB (8388608 bytes), the most a script may hold' \
  "$out/err.txt" || fail "endless script: $(cat "$out/err.txt")"
grep -q 'Tavrel Engine' "$out/stdout.txt" && fail "endless script: the engine started"
if [ -n "$memory_bound" ] && [ "$peak" -gt "$memory_bound" ]; then
  fail "endless script: the game took $peak KiB"
fi

# 2. A guard walking into a building is refused before any frame.
dir=$(variant in_wall guard_in_wall)
run "$dir" --mission 1 --frames 30 --trace "$out/in_wall.jsonl"
[ "$status" -eq 1 ] || fail "guard in a wall: status $status, not 1"
grep -qxF "Vexlor: $dump/EnemyData.txt: guard 0: point 1 (425, 175) lies inside building cell (8, 3)" \
  "$out/err.txt" || fail "guard in a wall: $(cat "$out/err.txt")"
grep -qxF 'YOU CANNOT OPEN FILE!' "$out/stdout.txt" || fail "guard in a wall: no word for the player"
[ -f "$out/in_wall.jsonl" ] && [ ! -s "$out/in_wall.jsonl" ] || fail "guard in a wall: a frame ran"

# The same guard walking beside the building plays, with a byte-order mark
# before each of the three files, and with text after the data of each
# (each told in one line naming the file and the line).
marked=$(variant marked guard_in_wall)
plain=$(variant plain guard_in_wall)
trailing=$(variant trailing guard_in_wall)
for d in "$marked" "$plain" "$trailing"; do printf '325 175\n375 175\n' >"$d/$dump/EnemyData.txt"; done
for f in MapData.txt EnemyCounterData.txt EnemyData.txt; do
  { printf '\357\273\277'; cat "$plain/$dump/$f"; } >"$marked/$dump/$f"
done
printf '\n\n# the end\n' >>"$trailing/$dump/MapData.txt"
printf '7\n' >>"$trailing/$dump/EnemyCounterData.txt"
printf '\n400 175 end\n' >>"$trailing/$dump/EnemyData.txt"
printf '1 mouse 900 360\n1 key D down\n' >"$out/walk.script"
for name in plain marked trailing; do
  run "$out/$name/bin" --mission 1 --frames 40 --script "$out/walk.script" --trace "$out/$name.jsonl"
  [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$out/err.txt")"
  cp "$out/err.txt" "$out/$name.err"
  sed 's/"realTime":[^,]*,//' "$out/$name.jsonl" >"$out/$name.trace"
done
[ ! -s "$out/plain.err" ] || fail "plain: $(cat "$out/plain.err")"
[ ! -s "$out/marked.err" ] || fail "marked: $(cat "$out/marked.err")"
cmp -s "$out/plain.trace" "$out/marked.trace" || fail "a byte-order mark changed the mission"
cmp -s "$out/plain.trace" "$out/trailing.trace" || fail "text after the data changed the mission"
cat >"$out/trailing.want" <<EOF
Vexlor: $dump/MapData.txt: line 9: "#" and what follows come after the last cell code; they are ignored
Vexlor: $dump/EnemyCounterData.txt: line 3: "7" and what follows come after the last guard's number of patrol points; they are ignored
Vexlor: $dump/EnemyData.txt: line 4: "400" and what follows come after the last guard's last point; they are ignored
EOF
diff "$out/trailing.want" "$out/trailing.err" >/dev/null || {
  fail "text after the data: standard error is not one line a file"
  diff "$out/trailing.want" "$out/trailing.err"
}
check "$out/plain.jsonl" 'len(t) == 40 and t[-1]["state"] == "GS_MISSION_1" and t[-1]["player"]["x"] > 75 and len(t[-1]["guards"]) == 1' \
  "plain: the mission plays with its guard"

finish_shell_test "mission file"
