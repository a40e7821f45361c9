#!/bin/sh
# The long corruption sweep: every loader alone takes LOADS damaged files
# (a million unless told otherwise) in the sanitizer build (build-asan, as
# ./test configures it), two loaders at a time (JOBS sets how many). With
# SECONDS_EACH, each loader stops after that many seconds instead, and its
# count is what it reached.
#   tools/fuzz_long.sh                      a million loads per loader
#   SECONDS_EACH=600 tools/fuzz_long.sh     ten minutes per loader
#   tools/fuzz_long.sh scenario 'saved game'   only those loaders
# The random scenario, the scenario and the saved game build or rebuild a
# whole world on every load they take, a few loads a second under the
# sanitizers. Here their load is the loader's reading step alone (the same
# routine the game's load begins with: the files read and brought into
# range), and every SAMPLE-th load (1000 unless told otherwise) is the whole
# load, with the preparation or rebuild and the check of every id after it.
# SAMPLE=1 makes every load whole.
# TESTS names another build's test program: a sanitizer build with the
# optimiser on (CMAKE_BUILD_TYPE=RelWithDebInfo beside TORVANE_SANITIZE=ON)
# takes up to three times the loads a second of the Debug one (the land
# picture gains little: most of its load is the PNG library's own). There,
# eight runs at once on an eight-core machine, the saved game took some 50
# loads a second, the scenario some 40, the land picture some 35 and the
# random scenario some 25 (one load in five also places the castles on the
# land picture, which it decodes whole): their files are tens of megabytes,
# read and brought into range at every load, and the land picture is four
# million pixels. A million is five to eleven hours per loader.
# Each loader's output is left in <build>/fuzz-long/<loader>.log, with its
# count every 10,000 loads; the summary gives the loads, the refused ones,
# the whole ones and whether the sanitizers or a check spoke.
cd "$(dirname "$0")/.."
LOADS=${LOADS:-1000000}
SECONDS_EACH=${SECONDS_EACH:-0}
SAMPLE=${SAMPLE:-1000}
JOBS=${JOBS:-2}
TESTS=${TESTS:-build-asan/tests/torvane_tests}
[ -x "$TESTS" ] || { echo "no $TESTS: run ./test (or its sanitizer build) first" >&2; exit 1; }
if [ $# -eq 0 ]; then
    set -- "settings" "master data" "base persons" "random scenario" "scenario" "saved game" "slot headers" \
        "battle map" "formation preset" "picture" "land picture" "sound"
fi
OUT="$(dirname "$(dirname "$TESTS")")/fuzz-long"
rm -rf "$OUT"
mkdir -p "$OUT"
# JOBS loaders at a time; the next starts as soon as one ends.
export LOADS SECONDS_EACH SAMPLE TESTS OUT
for loader in "$@"; do printf '%s\n' "$loader"; done | xargs -P "$JOBS" -I{} sh -c '
    log="$OUT/$(echo "$1" | tr " " "_").log"
    TORVANE_SWEEP_LOADER="$1" TORVANE_SWEEP_LOADS=$LOADS TORVANE_SWEEP_SECONDS=$SECONDS_EACH \
        TORVANE_SWEEP_SAMPLE=$SAMPLE "$TESTS" --gtest_filter=CorruptionSweep.EveryLoaderAloneManyTimes >"$log" 2>&1
    echo $? >"$log.status"' sh {}
status=0
for log in "$OUT"/*.log; do
    # A run stopped before its end has only its last count so far.
    line=$(grep '\[sweep\] loader' "$log" || grep '\[sweep\] so far' "$log" | tail -n 1)
    [ -n "$line" ] || line="$(basename "$log" .log): no count"
    whole=$(grep '\[sweep\] whole loads' "$log" | sed 's/.*: /, whole /')
    code=$(cat "$log.status" 2>/dev/null || echo "?")
    reports=$(grep -c -E 'ERROR: AddressSanitizer|runtime error|Failure' "$log" || true)
    [ "$code" = 0 ] && [ "$reports" = 0 ] || status=1
    echo "$line$whole; exit $code, $reports reports"
done
exit "$status"
