#!/usr/bin/env bash
# The game installed as a player installs it (cmake --install, as `make
# install` runs it, into a temporary DESTDIR under the /usr/local prefix):
#   1. the installed tree holds the program, its data, the desktop entry, the
#      metadata, the icons and the manual page; desktop-file-validate and
#      appstreamcli validate --no-net pass them; the entry's Icon is
#      installed at every size, its Exec is the installed program, and its
#      StartupWMClass is the class (xprop WM_CLASS) of the window the game opens;
#   2. run from an unrelated folder the installed game plays a mission and
#      ends with status 0, drawing the frame the build's game draws; moved
#      elsewhere as a whole it does the same;
#   3. with its data folder removed it names every place it looked at and
#      how to start, with status 1; VEXLOR_DATA_DIR names a folder it then
#      looks in (and plays from);
#   4. --version prints CMake's project version, --help every option with one
#      line, both with status 0; the options of --help, of the README's table
#      and of the manual page are the same.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_INSTALL_SCREEN "$0" "$@"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
py=/usr/bin/python3
for command in cmake desktop-file-validate appstreamcli xprop xdotool; do
  command -v $command >/dev/null ||
    { fail "$command is missing (tools/setup-deps.sh installs it)"; finish_shell_test "install"; }
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
bindir=bin datadir=share/vexlor
if grep -q '^VEXLOR_GAMES_LAYOUT:BOOL=ON' "$build/CMakeCache.txt"; then bindir=games datadir=share/games/vexlor; fi
[ -n "$version" ] || fail "the build's cache names no project version"

# 1. The installed tree.
dest="$out/dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr/local >"$out/install.txt" 2>&1 ||
  fail "cmake --install: $(cat "$out/install.txt")"
prefix="$dest/usr/local"
# The application id: the desktop entry's name (one entry is installed).
app_id=$(cd "$prefix/share/applications" 2>/dev/null && ls *.desktop | sed 's/\.desktop$//')
[ "$(echo "$app_id" | wc -w)" -eq 1 ] || fail "not one desktop entry installed: $app_id"
for path in "$bindir/vexlor" "$datadir/icon1.ico" "$datadir/img/Player3.png" "$datadir/audio/l1bm.ogg" \
  "$datadir/dump/MapData.txt" "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  share/man/man6/vexlor.6.gz share/doc/vexlor/copyright share/doc/vexlor/changelog.gz; do
  [ -f "$prefix/$path" ] || fail "not installed: $path"
done
desktop="$prefix/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" >"$out/validate.txt" 2>&1 || fail "desktop-file-validate: $(cat "$out/validate.txt")"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$out/validate.txt" 2>&1 ||
  fail "appstreamcli validate: $(cat "$out/validate.txt")"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = "$app_id" ] || fail "the desktop entry's Icon is \"$(entry Icon)\", not $app_id"
for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ "$($py -c 'import sys; from PIL import Image; print("%dx%d" % Image.open(sys.argv[1]).size)' "$icon" 2>&1)" = "${size}x$size" ] ||
    fail "no ${size}x$size icon at $icon"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" 2>/dev/null || fail "no scalable icon"
[ "$(entry Exec)" = vexlor ] && [ -x "$prefix/$bindir/$(entry Exec)" ] || fail "the entry's Exec \"$(entry Exec)\" is not the installed program"
echo "$(entry Categories)" | grep -q '\(^\|;\)Game;' || fail "the entry's Categories lack Game: $(entry Categories)"

# plays WHAT FOLDER PROGRAM [ENV...]: the program, started in FOLDER, plays
# 40 frames of mission 2 with frame 40 captured; status 0 and the capture
# the same picture as the build's game draws.
reference="$out/reference.png"
(cd "$build/bin" && ./vexlor --mission 2 --frames 40 --capture 40 "$reference" >/dev/null 2>&1) ||
  fail "the build's game did not play"
plays() {
  local what="$1" folder="$2" program="$3"; shift 3
  rm -f "$out/shot.png"
  (cd "$folder" && env "$@" timeout 120 "$program" --mission 2 --frames 40 --capture 40 "$out/shot.png" \
    >"$out/stdout.txt" 2>"$out/err.txt" </dev/null)
  local status=$?
  [ "$status" -eq 0 ] || { fail "$what: status $status: $(cat "$out/err.txt")"; return; }
  $py - "$reference" "$out/shot.png" <<'PY' || fail "$what: frame 40 is not the build's"
import sys
from PIL import Image
a, b = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
sys.exit(0 if a.size == b.size and a.tobytes() == b.tobytes() else 1)
PY
}

# The window's class, as the menu's launcher matches it.
mkdir -p "$out/unrelated"
(cd "$out/unrelated" && exec timeout 120 "$prefix/$bindir/vexlor" --mission 1 --frames 100000 >/dev/null 2>&1) &
pid=$!
window=$(timeout 60 xdotool search --sync --pid $pid --name '^Vexlor$' 2>/dev/null | head -n 1)
class=$(xprop -id "${window:-0}" WM_CLASS 2>/dev/null | sed -n 's/.*= "\(.*\)", "\(.*\)"$/\2/p')
[ -n "$class" ] && [ "$class" = "$(entry StartupWMClass)" ] ||
  fail "the window's class \"$class\" is not the entry's StartupWMClass \"$(entry StartupWMClass)\""
kill $pid 2>/dev/null; wait $pid 2>/dev/null

# 2. From an unrelated folder, then moved as a whole.
plays "installed, from an unrelated folder" "$out/unrelated" "$prefix/$bindir/vexlor"
mkdir -p "$out/elsewhere"
mv "$dest" "$out/elsewhere/tree"
moved="$out/elsewhere/tree/usr/local"
plays "installed and moved" "$out/unrelated" "$moved/$bindir/vexlor"

# 3. No data folder: every place named, and how to start.
rm -rf "$moved/$datadir"
where=$(cd "$out/unrelated" && pwd -P)
program=$(cd "$moved/$bindir" && pwd -P)/vexlor
data=$(cd "$moved" && pwd -P)/$datadir/
nodata() {
  (cd "$out/unrelated" && env "$@" timeout 60 "$moved/$bindir/vexlor" --mission 1 --frames 30 \
    >"$out/stdout.txt" 2>"$out/err.txt" </dev/null)
  status=$?
}
while IFS='|' read -r case variable said; do
  if [ -n "$variable" ]; then nodata VEXLOR_DATA_DIR="$variable"; else nodata -u VEXLOR_DATA_DIR; fi
  [ "$status" -eq 1 ] || fail "no data ($case): status $status, not 1"
  for line in \
    "Vexlor cannot start: it reads its pictures, sounds and missions from \"../Vexlor/resources/\", relative to the folder it is started in, and \"../Vexlor/resources/\" is not there." \
    "  started in: $where" "  looked for: $(dirname "$where")/Vexlor/resources/" \
    "Nor are they in the data folder beside the program ($program): \"$data\" is not there." \
    "  looked for: $data" "$said"; do
    grep -qxF -- "$line" "$out/err.txt" || fail "no data ($case): no line \"$line\" in: $(cat "$out/err.txt")"
  done
  grep -qF 'an installed game starts as "vexlor" from any folder' "$out/err.txt" &&
    grep -qF 'cd build/bin && ./vexlor' "$out/err.txt" || fail "no data ($case): no word on how to start"
  grep -q 'Tavrel Engine' "$out/stdout.txt" && fail "no data ($case): the engine started"
done <<EOF2
no variable||Nor in VEXLOR_DATA_DIR, which is not set.
a variable naming nothing|$out/nothing|Nor in the folder VEXLOR_DATA_DIR names: "$out/nothing/" is not there.
a variable naming a folder without pictures|$source/resources/dump|Nor in the folder VEXLOR_DATA_DIR names: "$source/resources/dump/img/" is not there.
EOF2
plays "installed without its data, VEXLOR_DATA_DIR set" "$out/unrelated" "$moved/$bindir/vexlor" \
  VEXLOR_DATA_DIR="$source/resources"

# 4. --version, --help, and the three lists of options.
said=$("$moved/$bindir/vexlor" --version 2>"$out/err.txt"); status=$?
[ "$status" -eq 0 ] && [ "$said" = "vexlor $version" ] && [ ! -s "$out/err.txt" ] ||
  fail "--version: status $status, \"$said\", not \"vexlor $version\""
"$moved/$bindir/vexlor" --help >"$out/help.txt" 2>"$out/err.txt"; status=$?
[ "$status" -eq 0 ] && [ ! -s "$out/err.txt" ] || fail "--help: status $status: $(cat "$out/err.txt")"
"$moved/$bindir/vexlor" --mission 1 --help >/dev/null 2>&1 || fail "--help after another option: not status 0"
"$moved/$bindir/vexlor" --help --frames none >/dev/null 2>&1; status=$?
[ "$status" -eq 2 ] || fail "--help beside a bad option: status $status, not 2"
sed -n 's/^  \(--[a-z-]*\).*/\1/p' "$out/help.txt" | sort >"$out/help-options.txt"
# Each option line has its words and a line of its own saying what it does.
while read -r option; do
  grep -qE -- "^  $option( [A-Z ]+)? +[a-z].{10,}" "$out/help.txt" || fail "--help: $option has no line of its own"
done <"$out/help-options.txt"
# The README's table of options, in its section on scripted runs.
sed -n '/^## Scripted runs/,/^## /p' "$source/README.md" | sed -n 's/^| `\(--[a-z-]*\).*/\1/p' | sort >"$out/readme-options.txt"
# The manual page's OPTIONS section: the line after each .TP names one.
sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' "$source/resources/install/vexlor.6" | awk 'tp { print } { tp = /^\.TP/ }' |
  sed -n 's/^\.BI\{0,1\} \(\\-\\-[a-z\\-]*\).*/\1/p' | sed 's/\\-/-/g' | sort >"$out/man-options.txt"
[ "$(wc -l <"$out/help-options.txt")" -ge 9 ] || fail "--help lists $(wc -l <"$out/help-options.txt") options"
diff "$out/help-options.txt" "$out/readme-options.txt" >"$out/diff.txt" || fail "--help and the README differ: $(cat "$out/diff.txt")"
diff "$out/help-options.txt" "$out/man-options.txt" >"$out/diff.txt" || fail "--help and the manual page differ: $(cat "$out/diff.txt")"
zcat "$moved/share/man/man6/vexlor.6.gz" | cmp -s - "$source/resources/install/vexlor.6" || fail "the installed manual page is not the source's"

finish_shell_test "install"
