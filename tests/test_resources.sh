#!/usr/bin/env bash
# Every picture, sound and mission file the game reads is in place and
# sound: the pictures' sizes, frames and band margins, the sounds' lengths,
# levels and loop seams (the generators' own checkers), and the nine mission
# files. Arguments: the build folder and the source folder.
set -u
src="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for f in MapData.txt MapData2.txt MapData3.txt EnemyCounterData.txt EnemyData.txt \
         EnemyCounterData2.txt EnemyData2.txt EnemyCounterData3.txt EnemyData3.txt; do
  [ -s "$src/resources/dump/$f" ] || fail "resources/dump/$f is missing"
done
[ -s "$src/resources/icon1.ico" ] || fail "resources/icon1.ico is missing"
[ -s icon1.ico ] || fail "the run folder has no icon1.ico"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! /usr/bin/python3 "$src/tools/assets/check_pictures.py" >"$log" 2>&1; then
  grep -v '^ok' "$log" | head -40
  fail "the picture checker found problems"
fi
if ! /usr/bin/python3 "$src/tools/assets/sounds/check_sounds.py" "$src/resources/audio" >"$log" 2>&1; then
  cat "$log" | head -40
  fail "the sound checker found problems"
fi
for f in l1bm LevelSel select EnemyDeath explosionBullet lol throw explosionW PickupItem shiftW normalW Reload; do
  file -b "$src/resources/audio/$f.ogg" 2>/dev/null | grep -q 'Vorbis' || fail "$f.ogg is not Ogg Vorbis"
done

if [ $failures -eq 0 ]; then echo "all resource checks passed"; exit 0; fi
exit 1
