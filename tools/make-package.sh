#!/usr/bin/env bash
# Builds the Debian package (make package): the game configured in the games
# layout (/usr/games/vexlor, its data in /usr/share/games/vexlor) in its own
# build folder, packed by CPack's DEB generator (its dependencies from
# dpkg-shlibdeps and the fonts and Mesa driver it needs at run time), then
# checked by lintian, which must report no error (its warnings are listed in
# the README with why each stays).
# Usage: tools/make-package.sh [BUILD_DIR]   (default build-package)
# Prints the package's path as its last line.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-package}"
jobs="${JOBS:-$(nproc)}"
# Debian's build flags with every hardening feature (fortified functions,
# read-only relocations bound at start, a position-independent program).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$cflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DVEXLOR_GAMES_LAYOUT=ON -DVEXLOR_BUILD_TESTS=OFF -DVEXLOR_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target vexlor vexlor_install_pages
rm -f "$build"/vexlor_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/vexlor_*.deb)
echo "lintian:"
# lintian's exit status is not 0 for warnings with some tag sets: the errors
# are counted from its report instead.
lintian --tag-display-limit 0 "$deb" | tee "$build/lintian.txt" || true
if grep -q '^E:' "$build/lintian.txt"; then
  echo "make-package: lintian reports errors" >&2
  exit 1
fi
echo "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
