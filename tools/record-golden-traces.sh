#!/usr/bin/env bash
# Records the traces of the golden runs (tests/support/golden_runs.sh) with a
# build into tests/golden/, for tests/test_golden_traces.sh to compare later
# builds with. Record again only when a change is meant to change how the
# game plays, and say in the commit what changed and why.
# Usage: tools/record-golden-traces.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
. "$root/tests/support/own_screen.sh"
run_on_own_screen VEXLOR_GOLDEN_SCREEN "$0" "$build"
. "$root/tests/support/golden_runs.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! golden_runs "$build" "$root" "$out"; then
  for name in $GOLDEN_RUNS; do
    [ "$(cat "$out/$name.status" 2>/dev/null)" = 0 ] || { echo "$name failed:"; tail -5 "$out/$name.err"; }
  done
  exit 1
fi
mkdir -p "$root/tests/golden"
for name in $GOLDEN_RUNS; do
  /usr/bin/python3 "$root/tests/support/golden_traces.py" record "$out/$name.jsonl" \
    "$root/tests/golden/$name.jsonl.xz"
  echo "recorded $name: $(wc -l <"$out/$name.jsonl") frames"
done
