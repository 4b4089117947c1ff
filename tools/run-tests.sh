#!/usr/bin/env bash
# Runs every test headless: starts Xvfb when there is no display, and plays
# sound through SDL's dummy driver (tests that measure sound pick the disk
# driver themselves). Ends with CTest's summary.
# Usage: tools/run-tests.sh BUILD_DIR [ctest arguments...]
set -uo pipefail
build="${1:-build}"; shift || true
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The sanitizer build's leak checker passes over what system libraries keep.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/lsan.supp:print_suppressions=0}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
fi
exec ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
