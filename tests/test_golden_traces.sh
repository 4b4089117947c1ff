#!/usr/bin/env bash
# The game plays as recorded: the shipped missions' play scripts, the
# careless sabotage and a seeded soak over every screen give, frame for
# frame, every field of the traces recorded in tests/golden/ (realTime aside;
# fields added since are not compared). A change of structure must keep them;
# a change meant to alter play records them again with
# tools/record-golden-traces.sh and says why. The comparison is also shown
# catching a changed value.
# Arguments: the build folder and the source folder.
set -u
. "$(dirname "$0")/support/own_screen.sh"
run_on_own_screen VEXLOR_GOLDEN_SCREEN "$0" "$@"
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/tests/support/golden_runs.sh"
compare="/usr/bin/python3 $source/tests/support/golden_traces.py compare"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

golden_runs "$build" "$source" "$out"
for name in $GOLDEN_RUNS; do
  status=$(cat "$out/$name.status" 2>/dev/null)
  if [ "$status" != 0 ]; then
    fail "$name: the run ended with status ${status:-none}: $(tail -3 "$out/$name.err")"
    continue
  fi
  difference=$($compare "$source/tests/golden/$name.jsonl.xz" "$out/$name.jsonl") ||
    fail "$name does not play as recorded: $difference"
done

# The comparison sees a difference: one guard a hundredth of a unit off in
# one frame of the careful assassination, and a field gone.
/usr/bin/python3 - "$out/mission1_win.jsonl" "$out/moved.jsonl" "$out/dropped.jsonl" <<'PYEOF'
import json, sys
frames = [json.loads(line) for line in open(sys.argv[1])]
moved = [dict(f) for f in frames]
moved[1000] = json.loads(json.dumps(frames[1000]))
moved[1000]["guards"][0]["x"] += 0.01
dropped = json.loads(json.dumps(frames))
del dropped[500]["player"]["ammo"]
for path, trace in ((sys.argv[2], moved), (sys.argv[3], dropped)):
    with open(path, "w") as out:
        out.writelines(json.dumps(f) + "\n" for f in trace)
PYEOF
said=$($compare "$source/tests/golden/mission1_win.jsonl.xz" "$out/moved.jsonl") &&
  fail "a guard moved in frame 1001 passes the comparison"
case "$said" in "frame 1001: guards[0].x was "*) ;; *) fail "the moved guard is reported as: $said" ;; esac
said=$($compare "$source/tests/golden/mission1_win.jsonl.xz" "$out/dropped.jsonl") &&
  fail "a field dropped in frame 501 passes the comparison"
case "$said" in "frame 501: player.ammo was "*"(missing)"*) ;; *) fail "the dropped field is reported as: $said" ;; esac

if [ "$failures" -eq 0 ]; then echo "every golden run plays as recorded"; exit 0; fi
exit 1
