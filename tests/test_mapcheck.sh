#!/usr/bin/env bash
# The map checker on the three missions (each must have no problems) and on
# the small fixtures under tests/fixtures/maps/<case>/. Each fixture holds
# map.txt, counter.txt, data.txt, the mission number, the exit status the
# checker must give and a sentence its output must contain. The valid_*
# fixtures are the clean maps the broken ones were made from.
# Usage: test_mapcheck.sh BUILD_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/support/shell_test.sh"
start_shell_test "$@"
check="$build/bin/vexlor-mapcheck"

if [ ! -x "$check" ]; then
    echo "FAIL: $check is not built"
    exit 1
fi

# The missions, read from their default paths under ../Vexlor/resources/dump/.
cd "$build/bin" || exit 1
for mission in 1 2 3; do
    said=$("$check" --mission "$mission")
    status=$?
    if [ "$status" -ne 0 ] || [ "$(echo "$said" | tail -n 1)" != "no problems" ]; then
        fail "mission $mission (status $status):"
        echo "$said"
    fi
done

# The default paths also resolve beside the command when run from elsewhere.
said=$(cd "$source" && "$check" --mission 2)
[ $? -eq 0 ] || fail "mission 2 from the source folder: $said"

# The fixtures. The checker runs under a cap on its address space: a file
# claiming a huge map must be refused before any grid is made, not run out of
# memory (a sanitizer build reserves far more address space and runs
# uncapped). Nothing goes to standard error: no sound device is asked for and
# the game's readers hand their refusals to the checker, which reports them.
memory_cap=150000  # KiB; the checker needs about 60 MiB, the 10000 x 10000 claim once took 784 MiB
if nm "$check" 2>/dev/null | grep -q __asan_init; then
    memory_cap=unlimited
fi
run_capped() {
    (ulimit -v "$memory_cap" && exec "$check" "$@") 2>"$out/stderr"
}
for dir in "$source"/tests/fixtures/maps/*/; do
    name=$(basename "$dir")
    want_status=$(cat "$dir/status")
    want_text=$(cat "$dir/expect")
    said=$(run_capped "$dir/map.txt" "$dir/counter.txt" "$dir/data.txt" --mission "$(cat "$dir/mission")")
    status=$?
    if [ "$status" -ne "$want_status" ]; then
        fail "$name: status $status, expected $want_status"
        echo "$said"
    elif ! echo "$said" | grep -qF -- "$want_text"; then
        fail "$name: output lacks \"$want_text\""
        echo "$said"
    fi
    if [ -s "$out/stderr" ]; then
        fail "$name: the checker wrote to standard error:"
        cat "$out/stderr"
    fi
    if echo "$said" | grep -qF "YOU CANNOT OPEN FILE!"; then
        fail "$name: the game's message for the player reached the checker's report"
    fi
done

# The checker takes the maps the game takes, up to 1000 cells a side: a
# complete 1000 x 1000 map is read (its grid and walls are the game's own,
# about 200 MB here, so this run gets a larger cap) and checked, but the
# player's walks are not searched on a map that large, and a problem says so.
valid="$source/tests/fixtures/maps/valid_mission3"
{ echo "1000 1000"; yes 1 | head -n 1000000; } >"$out/huge.txt"
said=$(memory_cap=$([ "$memory_cap" = unlimited ] && echo unlimited || echo 400000)
       run_capped "$out/huge.txt" "$valid/counter.txt" "$valid/data.txt" --mission 3)
status=$?
if [ "$status" -ne 1 ] || ! echo "$said" | grep -qF "the map is 1000 by 1000 cells; the checker walks the player only on maps of up to 100 cells a side"; then
    fail "complete 1000 x 1000 map: status $status"
    echo "$said"
fi
# One side over the game's 1000 is refused before any grid is made.
{ echo "1001 3"; yes 1 | head -n 3003; } >"$out/over.txt"
said=$(run_capped "$out/over.txt" "$valid/counter.txt" "$valid/data.txt" --mission 3)
status=$?
if [ "$status" -ne 2 ] || ! echo "$said" | grep -qF "is too large: the map is 1001 by 3 cells; the game takes at most 1000 a side"; then
    fail "1001 x 3 map: status $status"
    echo "$said"
fi

# The largest map the checker walks the player on, 100 x 100, is read and
# checked.
{ echo "100 100"; for r in $(seq 100); do
      if [ "$r" -eq 1 ] || [ "$r" -eq 100 ]; then yes 1 | head -n 100 | tr '\n' ' '
      elif [ "$r" -eq 50 ]; then printf '1 2 '; yes 0 | head -n 96 | tr '\n' ' '; printf '8 1'
      else printf '1 '; yes 0 | head -n 98 | tr '\n' ' '; printf '1'; fi; echo
  done; } >"$out/largest.txt"
said=$(run_capped "$out/largest.txt" "$valid/counter.txt" "$valid/data.txt" --mission 3)
status=$?
if [ "$status" -ne 1 ] || ! echo "$said" | grep -qF "the map has 0 objective cells (code 3); mission 3 needs exactly three" ||
    [ "$(echo "$said" | tail -n 1)" != "1 problem" ]; then
    fail "100 x 100 map: status $status"
    echo "$said"
fi

# Whatever sound driver the environment names, the checker asks for none
# (it never starts the game's sound system, which would complain).
SDL_AUDIODRIVER=no-such-driver "$check" --mission 3 >/dev/null 2>"$out/stderr"
status=$?
if [ "$status" -ne 0 ] || [ -s "$out/stderr" ]; then
    fail "with SDL_AUDIODRIVER=no-such-driver: status $status"
    cat "$out/stderr"
fi

# A wrong command line is refused.
"$check" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no arguments: status is not 2"
"$check" --mission 4 >/dev/null 2>&1
[ $? -eq 2 ] || fail "--mission 4: status is not 2"
"$check" only-one-file --mission 1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "one file: status is not 2"

finish_shell_test "map"
