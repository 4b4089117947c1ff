# The opening and the verdict every shell test shares (sourced, not run): the
# build and source folders from the arguments, a temporary folder removed
# when the test ends, fail, and the closing line; with start_screen_test the
# test runs on an X screen of its own first (tests/support/own_screen.sh).
#
# Use, at the top of a test (arguments: the build folder, the source folder):
#   . "$(dirname "$0")/support/shell_test.sh"
#   start_screen_test VEXLOR_SOME_SCREEN "$0" "$@"    (or start_shell_test "$@")
# and at its end:
#   finish_shell_test "some"
. "$(dirname "${BASH_SOURCE[0]}")/own_screen.sh"

# Sets build and source (absolute paths), out (a temporary folder, removed
# when the test ends) and failures (0), and points the XDG config and data
# folders into out: start_shell_test BUILD SOURCE.
start_shell_test() {
  build=$(cd "$1" && pwd)
  source=$(cd "$2" && pwd)
  out=$(mktemp -d)
  # The folder is named now: a test may use $out for something else later.
  trap "rm -rf '$out'" EXIT
  failures=0
  # No test reads or writes the player's own profile: a game run that is
  # not scripted (and has no --profile) keeps its files under the test's
  # folder instead of the player's XDG folders.
  export XDG_CONFIG_HOME="$out/xdg-config" XDG_DATA_HOME="$out/xdg-data"
}

# start_shell_test on an X screen of the test's own (the game's, the soak's
# and the benchmark's windows are found and closed by their titles):
# start_screen_test FLAG SCRIPT BUILD SOURCE, FLAG as run_on_own_screen takes it.
start_screen_test() {
  local flag="$1" script="$2"
  shift 2
  run_on_own_screen "$flag" "$script" "$@"
  start_shell_test "$@"
}

# Says what failed and counts it: fail MESSAGE...
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The test's verdict: finish_shell_test WHAT says "all WHAT checks passed"
# and exits 0 when nothing failed; otherwise it counts the failures and
# exits 1.
finish_shell_test() {
  if [ "$failures" -eq 0 ]; then echo "all $1 checks passed"; exit 0; fi
  echo "$failures failure(s)"
  exit 1
}
