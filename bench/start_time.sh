#!/bin/sh
# Start time of the real program: from exec to its first title frame on the
# screen, under a virtual X screen (SDL's X11 driver, its dummy audio driver),
# as a player's machine would start it. The program is told to end the moment
# its first frame is shown (TORVANE_QUIT_AFTER_FIRST_FRAME), so each run's
# wall time from exec to exit is its time to the first frame.
#
#   bench/start_time.sh [game] [runs] [window|full]
#
# game: the program in its game folder (default build/game/torvane); runs:
# at least 10 (default 20); window or full: the window mode (default: the
# one the game folder's settings file names). Prints every run in ms, then
# the median, the fastest and the slowest.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
GAME=${1:-$HERE/../build/game/torvane}
RUNS=${2:-20}
MODE=${3:-}

if [ ! -x "$GAME" ]; then
    echo "start_time: no program at $GAME (build it first)" >&2
    exit 2
fi
if [ "$RUNS" -lt 10 ]; then
    echo "start_time: at least 10 runs" >&2
    exit 2
fi
GAME=$(cd "$(dirname "$GAME")" && pwd)/$(basename "$GAME")

# The program reads its settings beside itself, so another window mode needs
# a game folder of its own: a copy of the program, the rest linked.
WORK=""
if [ -n "$MODE" ]; then
    case $MODE in
        window) WINDOWED=1 ;;
        full) WINDOWED=0 ;;
        *) echo "start_time: window or full, not $MODE" >&2; exit 2 ;;
    esac
    WORK=$(mktemp -d /tmp/torvane-start-XXXXXX)
    trap 'rm -rf "$WORK"' EXIT
    SRC=$(dirname "$GAME")
    cp "$GAME" "$WORK/torvane"
    for entry in "$SRC"/*; do
        name=$(basename "$entry")
        [ "$name" = torvane ] || [ "$name" = data ] || ln -s "$entry" "$WORK/$name"
    done
    mkdir "$WORK/data"
    for entry in "$SRC"/data/*; do
        [ "$(basename "$entry")" = kan.dat ] || ln -s "$entry" "$WORK/data/"
    done
    # The first int of the settings file is the window mode.
    cp "$SRC/data/kan.dat" "$WORK/data/kan.dat"
    printf "\\$(printf %03o "$WINDOWED")\\000\\000\\000" |
        dd of="$WORK/data/kan.dat" bs=1 count=4 conv=notrunc 2>/dev/null
    GAME=$WORK/torvane
fi

export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy
export TORVANE_QUIT_AFTER_FIRST_FRAME=1

# One X server for every run, so its own start is not counted.
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    game=$1
    runs=$2
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$(date +%s%N)
        "$game" || { echo "start_time: the program failed" >&2; exit 1; }
        end=$(date +%s%N)
        echo $(( (end - start) / 1000000 ))
        i=$((i + 1))
    done
' start_time "$GAME" "$RUNS" > "${WORK:-/tmp}/torvane-start-times.$$"

TIMES="${WORK:-/tmp}/torvane-start-times.$$"
echo "runs (ms): $(tr '\n' ' ' < "$TIMES")"
sort -n "$TIMES" | awk '
    { t[NR] = $1 }
    END {
        median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "median %d ms, fastest %d ms, slowest %d ms over %d runs\n", median, t[1], t[NR], NR
    }'
rm -f "$TIMES"
