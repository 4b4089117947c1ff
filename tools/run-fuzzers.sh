#!/usr/bin/env bash
# Runs the fuzz targets of the file readers (build them first: `make fuzz`
# does both). Every target runs in its own process, all at once, for the
# given number of seconds, starting from its committed corpus
# (tests/fuzz/corpus/TARGET); what it finds new is kept in
# BUILD_DIR/corpus/TARGET, a failing input in BUILD_DIR/artifacts/TARGET/,
# its log in BUILD_DIR/logs/TARGET.log. The game's own messages are
# silenced (-close_fd_mask=3); libFuzzer's and the checks' reports stay.
# Ends with a line per target and a non-zero status when any target failed.
#
# Usage: tools/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]
#        tools/run-fuzzers.sh --merge BUILD_DIR [TARGET...]
#   --merge  adds to tests/fuzz/corpus/TARGET only those inputs of
#            BUILD_DIR/corpus/TARGET that reach code the corpus does not
#            (libFuzzer's -merge=1), keeping the committed corpus small.
# TARGET: map_file, enemy_files, script_file, progress_file (default: all four).
set -uo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
merge=0
if [ "${1:-}" = "--merge" ]; then merge=1; shift; fi
build="${1:?usage: tools/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]}"; shift
seconds=0
if [ "$merge" -eq 0 ]; then seconds="${1:?the number of seconds each target runs}"; shift; fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(map_file enemy_files script_file progress_file)
export SDL_AUDIODRIVER=dummy

for t in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$t" ]; then
    echo "run-fuzzers: $build/fuzz/fuzz_$t is missing (make fuzz builds it)" >&2
    exit 2
  fi
done

if [ "$merge" -eq 1 ]; then
  mkdir -p "$build/logs"
  for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t"
    before=$(ls "$source_dir/tests/fuzz/corpus/$t" | wc -l)
    "$build/fuzz/fuzz_$t" -merge=1 -close_fd_mask=3 "$source_dir/tests/fuzz/corpus/$t" "$build/corpus/$t" \
      > "$build/logs/$t.merge.log" 2>&1 || { echo "$t: merge failed, see $build/logs/$t.merge.log"; exit 1; }
    after=$(ls "$source_dir/tests/fuzz/corpus/$t" | wc -l)
    echo "$t: $((after - before)) inputs added to tests/fuzz/corpus/$t ($after in all)"
  done
  exit 0
fi

declare -A pids
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$build/logs"
  dict=()
  [ -f "$source_dir/tests/fuzz/$t.dict" ] && dict=(-dict="$source_dir/tests/fuzz/$t.dict")
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" "${dict[@]}" \
    "$build/corpus/$t" "$source_dir/tests/fuzz/corpus/$t" > "$build/logs/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  wait "${pids[$t]}"
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$')
  if [ "$status" -eq 0 ]; then
    echo "$t: ${runs:-?} runs in ${seconds} s, no failure"
  else
    failed=1
    echo "$t: FAILED (status $status) after ${runs:-?} runs; see $build/logs/$t.log"
    grep -h -m 3 -E 'check failed|ERROR:|SUMMARY:' "$build/logs/$t.log" | sed 's/^/  /'
    ls "$build/artifacts/$t" | sed "s|^|  input: $build/artifacts/$t/|"
  fi
done
exit $failed
