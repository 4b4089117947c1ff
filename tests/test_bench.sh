#!/usr/bin/env bash
# The benchmark on a short run of the three missions: it runs through the
# game's state loop, writes its JSON, and what it counts holds - no frame of
# any mission allocates from the game, the engine or the libraries they call
# (the OpenGL driver's own allocations inside the draw calls apart), each
# walk stays unseen, a frame takes a few dozen draw calls at most, and every
# figure is there and sensible.
# Usage: test_bench.sh BUILD_DIR SOURCE_DIR
set -u
# An X screen of its own: the game's and the benchmark's windows are both
# titled "Vexlor", and this suite finds and closes windows by that title.
. "$(dirname "$0")/support/shell_test.sh"
start_screen_test VEXLOR_BENCH_SCREEN "$0" "$@"
bench="$build/bin/vexlor-bench"
if [ ! -x "$bench" ]; then
    echo "FAIL: $bench is not built"
    exit 1
fi
json="$out/bench.json"
cd "$build/bin" || exit 1
if ! "$bench" --frames 60 --warm-up 5 --no-pacing --json "$json" > /dev/null; then
    echo "FAIL: vexlor-bench did not run"
    exit 1
fi
/usr/bin/python3 - "$json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
failures = []
def check(ok, what):
    if not ok:
        failures.append(what)
check([m["mission"] for m in d["missions"]] == [1, 2, 3], "all three missions ran")
for m in d["missions"]:
    n = m["mission"]
    a = m["allocations"]["work"]
    check(a["frames"] == 60, f"mission {n}: 60 frames measured")
    check(a["gameAndEngine"]["total"] == 0,
          f"mission {n}: the game and engine allocate in a frame ({a['gameAndEngine']})")
    check(a["libraries"]["total"] == 0,
          f"mission {n}: a library allocates in a frame ({a['libraries']})")
    check(0 < a["drawCallsPerFrame"] <= 60,
          f"mission {n}: {a['drawCallsPerFrame']} draw calls a frame")
    check(m["seenAtFrame"]["work"] == 0, f"mission {n}: the walk was seen")
    w = m["workMs"]
    for part in ("frame", "update", "draw", "present", "logic"):
        check(w[part]["median"] > 0 and w[part]["p99"] >= w[part]["median"],
              f"mission {n}: {part} {w[part]}")
    check(w["logic"]["median"] <= w["update"]["median"], f"mission {n}: logic within the update")
    check(w["frame"]["median"] >= w["draw"]["median"], f"mission {n}: the frame holds the draw")
    check(m["loadInitMs"]["first"] > 0, f"mission {n}: load + init timed")
check(d["peakResidentMB"] > 10, "peak memory measured")
check(d["targets"]["allocationsPerFrame"]["met"], "no allocations a frame")
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PY
