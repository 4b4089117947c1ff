# An X screen of the test's own (sourced, not run): the game's, the soak's
# and the benchmark's windows are found and closed by their titles, so a test
# that opens them runs on an Xvfb screen nobody else uses.
#
# Use, at the top of a test (or of a support script's start function):
#   . "$(dirname "$0")/support/own_screen.sh"
#   run_on_own_screen VEXLOR_SOME_SCREEN "$0" "$@"

# Re-runs SCRIPT with its arguments under xvfb-run (a free display number,
# a 1920 by 1080 screen) with FLAG set to 1 in its environment, and does not
# return: the test's exit status is the re-run's. Returns at once, changing
# nothing, when FLAG is already set (this is the re-run, or the caller gave
# a screen of its own) or when there is no xvfb-run (the display there is
# used). run_on_own_screen FLAG SCRIPT [ARGUMENTS...]
run_on_own_screen() {
  local flag="$1" script="$2"
  shift 2
  if [ -z "${!flag:-}" ] && command -v xvfb-run >/dev/null; then
    export "$flag=1"
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$script" "$@"
  fi
}
