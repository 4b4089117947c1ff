#!/usr/bin/env bash
# Rebuilds the twelve sounds under resources/audio, byte for byte the same on
# every run: the synthesizer (sounds/*.py, Debian's python3, standard library
# only) renders WAV files with seeded noise, oggenc encodes them with a fixed
# stream serial number per file, and check_sounds.py decodes the results with
# sox and checks length, peak, level, start and loop seam.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../resources/audio"
py=/usr/bin/python3
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# the effects take a second or two, each music loop about a minute: run the
# three renders side by side
"$py" "$here/sounds/effects.py" "$tmp" & p1=$!
"$py" "$here/sounds/music.py" "$tmp" l1bm & p2=$!
"$py" "$here/sounds/music.py" "$tmp" LevelSel & p3=$!
wait $p1
wait $p2
wait $p3

# name, Vorbis quality, stream serial number
while read -r name quality serial; do
  oggenc --quiet --quality "$quality" --serial "$serial" \
    --output "$out/$name.ogg" "$tmp/$name.wav"
done <<'EOF'
l1bm            4 5001
LevelSel        4 5002
select          5 5003
EnemyDeath      5 5004
explosionBullet 5 5005
lol             5 5006
throw           5 5007
explosionW      5 5008
PickupItem      5 5009
shiftW          5 5010
normalW         5 5011
Reload          5 5012
EOF

"$py" "$here/sounds/check_sounds.py" "$out"
