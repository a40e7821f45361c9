#!/bin/sh
# The castle routines' share of a year of computer play, and those of the
# computer's diplomacy, local-power requests and covert operations: samples
# the turn benchmark (computer turns on) with perf and sums, for each group
# of routines, the samples whose call stack passes through one of them.
# Usage: bench/castle_share.sh [build dir]   (needs perf; the bench built)
set -eu
build=${1:-build}
bench="$build/bench/torvane_bench"
[ -x "$bench" ] || { echo "no $bench: configure with -DTORVANE_BENCH=ON and build the bench target" >&2; exit 1; }
command -v perf >/dev/null || { echo "perf is not installed" >&2; exit 1; }
data=$(mktemp)
stacks=$(mktemp)
trap 'rm -f "$data" "$stacks"' EXIT
perf record -q -F 2000 --call-graph dwarf,32768 -o "$data" \
    "$bench" --benchmark_filter='BM_YearOfTurns/computer_turns:1/com_battle_view:1' >/dev/null 2>&1
# One line per sample: the symbols of its stack.
perf script -i "$data" -F ip,sym 2>/dev/null | awk 'NF == 0 { if (line != "") print line; line = ""; next }
    { line = line " " $2 } END { if (line != "") print line }' >"$stacks"
count() { grep -cE "$1" "$stacks" || true; }
turns=$(count 'RunMainLoopPass')
computer=$(count 'RunComputerPersonTurn')
castle=$(count 'PatrolCastleAi|RunCastleMagistratesAi|RecruitSoldiersAi|RecruitOwnSoldiersAi|TrainSoldiersAi|AssignSoldiersAi|TransportSurplusAi|RequestSuppliesAi')
transport=$(count 'TransportSurplusAi|RequestSuppliesAi')
diplomacy=$(count 'RunDaimyoDiplomacyAi|RequestAidWhenWeak')
powers=$(count 'RunLocalPowerRequestsAi')
covert=$(count 'RunCovertOperationsAi')
awk -v t="$turns" -v c="$computer" -v k="$castle" -v g="$transport" -v d="$diplomacy" -v p="$powers" -v o="$covert" 'BEGIN {
    if (t == 0) { print "no samples inside the turns"; exit 1 }
    printf "samples in the turns %d\n", t
    printf "computer persons turns  %5.1f %% of the turn\n", 100 * c / t
    printf "castle routines         %5.1f %% of the turn, %5.1f %% of the computer side\n", 100 * k / t, c ? 100 * k / c : 0
    printf "  of which goods moves  %5.1f %% of the turn\n", 100 * g / t
    printf "daimyo diplomacy        %5.1f %% of the turn\n", 100 * d / t
    printf "local-power requests    %5.1f %% of the turn\n", 100 * p / t
    printf "covert operations       %5.1f %% of the turn\n", 100 * o / t
}'
