#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vexlor need,
# when any of them is missing. Uses sudo when not run as root.
# Usage: tools/setup-deps.sh [build|assets|fuzz|package]
#   build   (default) compiler, libraries, and what the tests use: Xvfb,
#           xwininfo and xprop (where the game's window is, its state),
#           openbox, wmctrl and xdotool (a window manager the tests start,
#           real X input under it, and what a player does with it), sox and
#           Pillow (the picture and sound checkers), desktop-file-utils and
#           appstream (the validators of the installed desktop entry and
#           metadata)
#   assets  also what `make assets` needs to regenerate pictures and sounds
#   fuzz    also what `make fuzz` needs: clang and libFuzzer's runtime (the
#           test suite replays the fuzz corpus without them)
#   package also what `make package` needs: dpkg-dev (dpkg-shlibdeps, the
#           build flags), lintian; and debootstrap for
#           tools/check-package-in-chroot.sh
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libvorbis-dev libglew-dev
  libfreetype-dev libfontconfig-dev libgl1-mesa-dri libx11-dev
  libgtest-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-bebas-neue
  xvfb xauth x11-utils openbox wmctrl xdotool sox libsox-fmt-all file python3 python3-pil
  desktop-file-utils appstream
)
if [ "${1:-build}" = "assets" ]; then
  packages+=(vorbis-tools)
fi
if [ "${1:-build}" = "package" ]; then
  packages+=(dpkg-dev lintian debootstrap)
fi
if [ "${1:-build}" = "fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
# Through env: sudo resets the environment, and a variable set before it
# would not reach apt-get.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
