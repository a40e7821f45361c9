#!/bin/sh
# The long corruption sweep: every loader alone takes LOADS damaged files
# (a million unless told otherwise) in the sanitizer build (build-asan, as
# ./test configures it), two loaders at a time. With SECONDS, each loader
# stops after that many seconds instead, and its count is what it reached.
#   tools/fuzz_long.sh                      a million loads per loader
#   SECONDS_EACH=600 tools/fuzz_long.sh     ten minutes per loader
#   tools/fuzz_long.sh scenario 'saved game'   only those loaders
# Each loader's output is left in build-asan/fuzz-long/<loader>.log; the
# summary gives the loads, the refused ones and whether the sanitizers or a
# check spoke.
cd "$(dirname "$0")/.."
LOADS=${LOADS:-1000000}
SECONDS_EACH=${SECONDS_EACH:-0}
TESTS=${TESTS:-build-asan/tests/torvane_tests}
[ -x "$TESTS" ] || { echo "no $TESTS: run ./test (or its sanitizer build) first" >&2; exit 1; }
if [ $# -eq 0 ]; then
    set -- "settings" "master data" "base persons" "random scenario" "scenario" "saved game" "slot headers" \
        "battle map" "formation preset" "picture" "land picture" "sound"
fi
rm -rf build-asan/fuzz-long
mkdir -p build-asan/fuzz-long
# Two loaders at a time; the next starts as soon as one ends.
export LOADS SECONDS_EACH TESTS
for loader in "$@"; do printf '%s\n' "$loader"; done | xargs -P 2 -I{} sh -c '
    log="build-asan/fuzz-long/$(echo "$1" | tr " " "_").log"
    TORVANE_SWEEP_LOADER="$1" TORVANE_SWEEP_LOADS=$LOADS TORVANE_SWEEP_SECONDS=$SECONDS_EACH \
        "$TESTS" --gtest_filter=CorruptionSweep.EveryLoaderAloneManyTimes >"$log" 2>&1
    echo $? >"$log.status"' sh {}
status=0
for log in build-asan/fuzz-long/*.log; do
    line=$(grep '\[sweep\] loader' "$log" || echo "$(basename "$log" .log): no count")
    code=$(cat "$log.status" 2>/dev/null || echo "?")
    reports=$(grep -c -E 'ERROR: AddressSanitizer|runtime error|Failure' "$log" || true)
    [ "$code" = 0 ] && [ "$reports" = 0 ] || status=1
    echo "$line; exit $code, $reports reports"
done
exit "$status"
