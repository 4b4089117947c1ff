#!/usr/bin/env bash
# Runs vexlor-bench on its own Xvfb screen with the software renderer, twice:
# on every processor of the machine and on two (taskset -c 0,1, the X server
# pinned with it, as on a two-core machine). Prints both
# tables and writes BUILD/bench.json holding both runs ("all" and
# "twoCores"), each also kept alone as BUILD/bench-all.json and
# BUILD/bench-2cores.json.
# Usage: tools/bench/run-bench.sh BUILD_DIR [vexlor-bench options...]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"; shift || true
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LIBGL_ALWAYS_SOFTWARE=1
cd "$build/bin"
run() {
  local json="$1" label="$2"; shift 2
  "$@" xvfb-run -a -s "-screen 0 1920x1080x24" ./vexlor-bench --json "$json" --label "$label" \
    "${bench_options[@]}"
}
bench_options=("$@")
run "$build/bench-all.json" "$(nproc) processors" env
run "$build/bench-2cores.json" "taskset -c 0,1" taskset -c 0,1
{
  printf '{\n"all":\n'
  cat "$build/bench-all.json"
  printf ',\n"twoCores":\n'
  cat "$build/bench-2cores.json"
  printf '}\n'
} > "$build/bench.json"
echo
echo "written: $build/bench.json"
