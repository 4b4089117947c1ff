# What the shell tests of the menus played through the real game share
# (sourced, not run): a plan in player's words made into an input script
# with its marks, a run of the game with a time limit of its own, and the
# checks of a run written in Python with tests/support/menu_checks.py.
#
# Builds on tests/support/mission_runs.sh (the X screen of the test's own,
# run folders) and tests/support/shell_test.sh (fail and the verdict). Use, at the top of a test:
#   . "$(dirname "$0")/support/menu_runs.sh"
#   start_menu_runs "$0" "$@"
. "$(dirname "${BASH_SOURCE[0]}")/mission_runs.sh"

# A plan (read from standard input; OUT/ in it stands for the temporary
# folder) made into a script by tools/playtest/plan2script.py: plan NAME
# writes $out/NAME.script and $out/NAME.marks (one "MARK FRAME" a line: the
# frame the command after the mark starts on). Beside plan2script's
# commands a plan may say "realwait MS": the game is held MS milliseconds
# of real time before the next frame reads its input (the script's wait
# event), while the sound plays on.
plan() {
  local name="$1"
  sed "s|OUT/|$out/|g" | "$py" -c '
import sys
waits = 0
for line in sys.stdin:
    words = line.split("#", 1)[0].split()
    if len(words) == 2 and words[0] == "realwait":
        waits += 1
        print("mark realwait-%s-%d" % (words[1], waits))
    else:
        sys.stdout.write(line)' >"$out/$name.plan"
  "$py" "$source/tools/playtest/plan2script.py" "$out/$name.plan" -o "$out/$name.script" \
    2>"$out/$name.marks.all" || { fail "$name: the plan does not make a script: $(cat "$out/$name.marks.all")"; return 1; }
  awk '/^realwait-/ { split($1, w, "-"); print $2, "wait", w[2] }' "$out/$name.marks.all" >>"$out/$name.script"
  grep -v '^realwait-' "$out/$name.marks.all" >"$out/$name.marks"
}

# Runs the game in a run folder with at most SECONDS of real time (a run
# that does not end by itself fails after that): run_for SECONDS DIR ARGS...;
# status in $status (124 after the time limit), standard output and error in
# $out/stdout.txt and $out/err.txt.
run_for() {
  local seconds="$1" dir="$2"; shift 2
  (cd "$dir" && timeout "$seconds" "$game" "$@" >"$out/stdout.txt" 2>"$out/err.txt" </dev/null)
  status=$?
}

# The checks of a run: menu_checks NAME, with the Python code on standard
# input. The code sees what tests/support/menu_checks.py gives (the trace
# $out/NAME.jsonl as `t`, the marks as `m`, expect(), pictures...) and the
# folders `out` and `source`; each failed expectation counts as a failure.
menu_checks() {
  local name="$1" code
  code=$(cat)
  "$py" - "$source/tests/support" "$out" "$source" "$name" "$code" <<'PYEOF'
import sys
sys.path.insert(0, sys.argv[1])
import menu_checks
menu_checks.run_checks(out=sys.argv[2], source=sys.argv[3], name=sys.argv[4], code=sys.argv[5])
PYEOF
  local found=$?
  [ "$found" -eq 0 ] || failures=$((failures + found))
}

# start_mission_runs, and with VEXLOR_KEEP_RUNS set the temporary folder is
# kept (and named) for a look at the captures and traces.
start_menu_runs() {
  start_mission_runs "$@"
  if [ -n "${VEXLOR_KEEP_RUNS:-}" ]; then
    trap - EXIT
    echo "the runs are kept in $out"
  fi
}
