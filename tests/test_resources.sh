#!/usr/bin/env bash
# Every picture, sound and mission file the game reads is in place and
# sound: the pictures' sizes, frames and band margins, the sounds' lengths,
# levels and loop seams (the generators' own checkers), and the nine mission
# files. Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/shell_test.sh"
start_shell_test "$@"

for f in MapData.txt MapData2.txt MapData3.txt EnemyCounterData.txt EnemyData.txt \
         EnemyCounterData2.txt EnemyData2.txt EnemyCounterData3.txt EnemyData3.txt; do
  [ -s "$source/resources/dump/$f" ] || fail "resources/dump/$f is missing"
done
[ -s "$source/resources/icon1.ico" ] || fail "resources/icon1.ico is missing"
[ -s icon1.ico ] || fail "the run folder has no icon1.ico"

log="$out/log"
if ! /usr/bin/python3 "$source/tools/assets/check_pictures.py" >"$log" 2>&1; then
  grep -v '^ok' "$log" | head -40
  fail "the picture checker found problems"
fi
if ! /usr/bin/python3 "$source/tools/assets/sounds/check_sounds.py" "$source/resources/audio" >"$log" 2>&1; then
  cat "$log" | head -40
  fail "the sound checker found problems"
fi
for f in l1bm LevelSel select EnemyDeath explosionBullet lol throw explosionW PickupItem shiftW normalW Reload; do
  file -b "$source/resources/audio/$f.ogg" 2>/dev/null | grep -q 'Vorbis' || fail "$f.ogg is not Ogg Vorbis"
done

finish_shell_test "resource"
