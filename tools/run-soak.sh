#!/usr/bin/env bash
# Runs vexlor-soak headless from a build's run folder: on an Xvfb screen of
# its own, with SDL's dummy sound driver and, in the sanitizer build, the
# leak checker told about the system libraries' own memory (tests/lsan.supp)
# and undefined behaviour made fatal, as tools/run-tests.sh does.
# Usage: tools/run-soak.sh BUILD_DIR [vexlor-soak arguments...]
#   tools/run-soak.sh build-asan --frames 100000        the long soak
#   tools/run-soak.sh build-asan --cycles 50            the state cycles
set -uo pipefail
build="${1:-build}"; shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
cd "$build/bin" || exit 1
exec xvfb-run -a -s "-screen 0 1920x1080x24" ./vexlor-soak "$@" </dev/null
