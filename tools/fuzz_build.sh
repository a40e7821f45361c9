#!/bin/sh
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on, coverage for the fuzzer) and, with a number
# of seconds, runs each of them that long:
#   tools/fuzz_build.sh            build only
#   tools/fuzz_build.sh 300        build, then run every target 300 s, two at a time
#   tools/fuzz_build.sh 300 scenario saved_game   only those targets
# clang has no code page 932 execution character set, so it builds a copy of
# the tree (build-fuzz/src) whose texts tools/cp932_literals.py wrote as the
# escapes of their Shift-JIS bytes. The targets read the sample world of the
# normal build (build/game): build that first. Findings (crash-*, leak-*,
# timeout-*) and each target's log are left in build-fuzz/run/<target>/.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
WORLD=${TORVANE_SAMPLE_WORLD_DIR:-$ROOT/build/game}
TARGETS="settings master_data scenario saved_game random_scenario battle_map formation_preset picture sound"
JOBS=${JOBS:-3}

[ -f "$WORLD/sdata/sdata1/sdata11.dat" ] || { echo "no sample world in $WORLD: build the game first" >&2; exit 1; }
python3 tools/cp932_literals.py "$ROOT" build-fuzz/src
cmake -S build-fuzz/src -B build-fuzz/out -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTORVANE_FUZZ=ON \
      -DTORVANE_E2E=OFF -DTORVANE_BENCH=OFF -DTORVANE_BUILD_WORLD=OFF -DTORVANE_SAMPLE_WORLD_DIR="$WORLD" >/dev/null
cmake --build build-fuzz/out -j "$JOBS"

[ $# -ge 1 ] || exit 0
SECONDS_EACH=$1
shift
[ $# -ge 1 ] && TARGETS="$*"
run_one() {
    name=$1
    dir=build-fuzz/run/$name
    mkdir -p "$dir/corpus" "$dir/seeds"
    rm -rf "$dir/seeds"/*
    TORVANE_FUZZ_SEEDS=$dir/seeds build-fuzz/out/tests/fuzz/fuzz_$name -runs=0 "$dir/seeds" >/dev/null 2>&1 || true
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        build-fuzz/out/tests/fuzz/fuzz_"$name" -max_total_time="$SECONDS_EACH" -max_len=4200 -timeout=60 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" "$dir/seeds" >"$dir/log" 2>&1
}
status=0
set -- $TARGETS
while [ $# -gt 0 ]; do
    run_one "$1" &
    first=$!
    second=""
    if [ $# -gt 1 ]; then
        run_one "$2" &
        second=$!
    fi
    wait "$first" || status=1
    [ -z "$second" ] || wait "$second" || status=1
    shift
    [ $# -gt 0 ] && shift
done
for name in $TARGETS; do
    dir=build-fuzz/run/$name
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' || true)
    found=$(ls "$dir" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
    echo "$name: ${runs:-?} executions, $found findings"
done
exit "$status"
