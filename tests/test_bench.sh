#!/usr/bin/env bash
# The benchmark on a short run of the three missions: it runs through the
# game's state loop, writes its JSON, and what it counts holds - no frame of
# any mission allocates from the game, the engine or the libraries they call
# (the OpenGL driver's own allocations inside the draw calls apart), each
# walk stays unseen, a frame takes a few dozen draw calls at most, and every
# figure is there and sensible. Beside each mission its empty room is walked
# in turn with it (two rounds), and two scale scenes it makes run: 20 guards
# chasing on 40 x 40 (all of them still after the player at the end) and 10
# patrolling on 300 x 300, with their frames, logic, load and memory.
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
if ! "$bench" --frames 60 --warm-up 5 --no-pacing --rounds 2 --scale-frames 60 \
        --scene 40x40:20:chase --scene 300x300:10:patrol --scenes-dir "$out/missions" \
        --json "$json" > /dev/null; then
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
    check(a["frames"] == 120, f"mission {n}: 60 frames measured in each of the two rounds")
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
    e = m["empty"]
    check(len(e["roundFrames"]) == 2 and len(e["roundEmptyFrames"]) == 2,
          f"mission {n}: two rounds beside the empty room ({e})")
    check(all(v > 0 for v in e["roundFrames"] + e["roundEmptyFrames"]),
          f"mission {n}: every round timed ({e})")
    check(e["frame"]["median"] > 0 and abs(e["ratio"] * e["frame"]["median"]
                                                 - w["frame"]["median"]) < 1e-3 * w["frame"]["median"] + 1e-3,
          f"mission {n}: the ratio is the mission's frame over the empty room's ({e})")
scenes = {s["name"]: s for s in d["scenes"]}
check(sorted(scenes) == ["300x300-10-patrol", "40x40-20-chase"], f"the scenes asked for ran ({sorted(scenes)})")
for name, s in scenes.items():
    check(s["frames"] == s["framesAsked"] == 60, f"{name}: every frame ran ({s['frames']})")
    for part in ("frame", "logic", "draw"):
        ms = s["ms"][part]
        check(0 < ms["median"] <= ms["worst"], f"{name}: {part} {ms}")
    check(s["loadInitMs"] > 0, f"{name}: load timed")
    check(s["peakAddressSpaceMB"] > 10 and s["peakResidentMB"] > 10, f"{name}: memory measured")
chase = scenes.get("40x40-20-chase", {})
check(chase.get("guards") == 20 and chase.get("guardsAwakeAtEnd") == 20,
      f"all 20 guards placed and still chasing at the end ({chase.get('guards')}, {chase.get('guardsAwakeAtEnd')})")
patrol = scenes.get("300x300-10-patrol", {})
check(patrol.get("guards") == 10 and patrol.get("guardsAwakeAtEnd") == 0,
      f"10 guards placed, all still on patrol ({patrol.get('guards')}, {patrol.get('guardsAwakeAtEnd')})")
t = d["targets"]
check(t["emptyRatio"]["value"] > 0 and t["emptyRatio"]["roundsLeast"] <= t["emptyRatio"]["roundsMost"],
      f"the ratio to the empty room reported ({t['emptyRatio']})")
check(d["peakResidentMB"] > 10, "peak memory measured")
check(d["targets"]["allocationsPerFrame"]["met"], "no allocations a frame")
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PY
