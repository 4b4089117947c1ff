#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 root and starts the game
# there: from a terminal in an unrelated folder, and as the desktop's menu
# would (the installed desktop entry's Exec line, with the PATH a login gives).
# Each runs a mission for a few frames on an Xvfb screen inside the root and
# must end with status 0; the frame captured must show the game's picture.
# Needs root and debootstrap; makes the root with it when ROOT does not hold
# one yet (a minimal bookworm from the mirror apt is set up with).
# Usage: tools/check-package-in-chroot.sh DEB [ROOT]   (ROOT default /tmp/vexlor-bookworm)
set -euo pipefail
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root="${2:-/tmp/vexlor-bookworm}"
mirror=$(grep -rhoE 'https?://deb\.debian\.org/debian/?' /etc/apt/sources.list /etc/apt/sources.list.d 2>/dev/null |
  head -1 || true)
mirror="${mirror:-http://deb.debian.org/debian}"
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap cleanup EXIT
for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$root/tmp/"
# A login's PATH (Debian puts /usr/games in it).
login_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/local/games:/usr/games
in_root() { chroot "$root" env -i HOME=/root TERM=dumb PATH="$login_path" "$@"; }
in_root apt-get update -qq
in_root sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt install -y ./$(basename "$deb")"
# The test's own screen and the picture check (not the package's business).
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth python3-pil
in_root dpkg -s vexlor | grep -E '^(Status|Version|Depends):'
in_root sh -c 'command -v vexlor; vexlor --version'

# The package's own entry (other packages bring theirs).
entry=$(in_root dpkg -L vexlor | grep '^/usr/share/applications/.*\.desktop$')
exec_line=$(sed -n 's/^Exec=//p' "$root$entry")
[ "$(echo "$entry" | wc -l)" -eq 1 ] && [ -n "$exec_line" ] || { echo "no one desktop entry in the package: $entry" >&2; exit 1; }
echo "menu entry: $entry: Exec=$exec_line"
# The game started in an empty folder each time.
for how in terminal menu; do
  in_root mkdir -p "/tmp/elsewhere-$how"
  if [ "$how" = terminal ]; then command="cd /tmp/elsewhere-$how && vexlor --mission 1 --frames 60 --capture 60 shot.png"
  else command="cd /tmp/elsewhere-$how && $exec_line --mission 2 --frames 60 --capture 60 shot.png"; fi
  chroot "$root" env -i HOME=/root PATH="$login_path" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1920x1080x24" sh -c "$command"
  echo "$how: status 0"
  chroot "$root" /usr/bin/python3 -c "
from PIL import Image
im = Image.open('/tmp/elsewhere-$how/shot.png').convert('RGB')
assert im.size == (1280, 720), im.size
colours = len(set(im.getdata()))
assert colours > 100, colours
print('$how: frame 60 is 1280 x 720 with', colours, 'colours')"
done
echo "package check passed"
