#!/usr/bin/env bash
# Runs every test headless: on its own Xvfb screen of 1920 by 1080 (the
# full-screen tests measure against that size, and no test window then
# appears on a desktop; set VEXLOR_TESTS_ON_DISPLAY=1 to use the display you
# have), with SDL's dummy sound driver (the tests that measure sound pick the
# disk driver themselves). Ends with CTest's summary.
# Usage: tools/run-tests.sh BUILD_DIR [ctest arguments...]
set -uo pipefail
build="${1:-build}"; shift || true
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The sanitizer build's leak checker passes over what system libraries keep
# (tests/lsan.supp); undefined behaviour it finds fails the test that ran
# into it, with the stack, instead of being printed and passed over.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
if [ -n "${DISPLAY:-}" ] && [ -n "${VEXLOR_TESTS_ON_DISPLAY:-}" ]; then
  exec ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
