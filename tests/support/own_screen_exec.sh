#!/usr/bin/env bash
# Runs a test program on an X screen of its own (see own_screen.sh): for the
# test programs that read the real window's events (the focus, the pointer,
# pads' events let through only to a focused window), which another test's
# window taking the focus on a shared screen would disturb.
# Usage: own_screen_exec.sh PROGRAM [ARGUMENTS...]
. "$(dirname "${BASH_SOURCE[0]}")/own_screen.sh"
run_on_own_screen VEXLOR_OWN_SCREEN_EXEC "$0" "$@"
exec "$@"
