#!/usr/bin/env bash
# The map checker on the three missions (each must have no problems) and on
# the small fixtures under tests/fixtures/maps/<case>/. Each fixture holds
# map.txt, counter.txt, data.txt, the mission number, the exit status the
# checker must give and a sentence its output must contain. The valid_*
# fixtures are the clean maps the broken ones were made from.
# Usage: test_mapcheck.sh BUILD_DIR SOURCE_DIR
set -u
build="$1"
source="$2"
check="$build/bin/vexlor-mapcheck"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if [ ! -x "$check" ]; then
    echo "FAIL: $check is not built"
    exit 1
fi

# The missions, read from their default paths under ../Vexlor/resources/dump/.
cd "$build/bin" || exit 1
for mission in 1 2 3; do
    out=$("$check" --mission "$mission")
    status=$?
    if [ "$status" -ne 0 ] || [ "$(echo "$out" | tail -n 1)" != "no problems" ]; then
        fail "mission $mission (status $status):"
        echo "$out"
    fi
done

# The default paths also resolve beside the command when run from elsewhere.
out=$(cd "$source" && "$check" --mission 2)
[ $? -eq 0 ] || fail "mission 2 from the source folder: $out"

# The fixtures.
for dir in "$source"/tests/fixtures/maps/*/; do
    name=$(basename "$dir")
    want_status=$(cat "$dir/status")
    want_text=$(cat "$dir/expect")
    out=$("$check" "$dir/map.txt" "$dir/counter.txt" "$dir/data.txt" --mission "$(cat "$dir/mission")")
    status=$?
    if [ "$status" -ne "$want_status" ]; then
        fail "$name: status $status, expected $want_status"
        echo "$out"
    elif ! echo "$out" | grep -qF -- "$want_text"; then
        fail "$name: output lacks \"$want_text\""
        echo "$out"
    fi
done

# A wrong command line is refused.
"$check" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no arguments: status is not 2"
"$check" --mission 4 >/dev/null 2>&1
[ $? -eq 2 ] || fail "--mission 4: status is not 2"
"$check" only-one-file --mission 1 >/dev/null 2>&1
[ $? -eq 2 ] || fail "one file: status is not 2"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all map checks passed"
