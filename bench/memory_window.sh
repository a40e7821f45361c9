#!/bin/sh
# Resident memory of the real program in its window, under a virtual X
# screen (SDL's X11 driver, its dummy audio driver): at the title, and after
# a new game of the largest sample scenario has reached the player's first
# turn (the title's "新しく始める", the third scenario, the first person of
# the list confirmed on his sheet, the rules' "決定"), clicked with xdotool as
# the end-to-end test does. A year of turns is measured on the headless
# backend by torvane_memory_peak, which the real program cannot be driven
# through from outside.
#
#   bench/memory_window.sh [game]
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
GAME=${1:-$HERE/../build/game/torvane}
if [ ! -x "$GAME" ]; then
    echo "memory_window: no program at $GAME (build it first)" >&2
    exit 2
fi

export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy

xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    game=$1
    "$game" &
    pid=$!
    report() {
        awk -v stage="$1" "/^VmHWM|^VmRSS/ { v[\$1] = \$2 }
            END { printf \"%-22s peak %6.1f MB  now %6.1f MB\\n\", stage, v[\"VmHWM:\"] / 1024, v[\"VmRSS:\"] / 1024 }" \
            /proc/$pid/status
    }
    click() {
        xdotool mousemove --window "$w" "$1" "$2" click "${3:-1}"
        sleep "${4:-1}"
    }
    sleep 2                  # the title fades in
    # The window that is up now (an older program remade its window as it
    # started, so one found earlier may be gone).
    w=""
    for i in $(seq 50); do
        w=$(xdotool search --onlyvisible --name "^Torvanever1.8b\$" 2>/dev/null | tail -1) && [ -n "$w" ] && break
        sleep 0.2
    done
    [ -n "$w" ] || { echo "memory_window: no window" >&2; kill $pid; exit 1; }
    report "title"
    click 280 337            # "新しく始める"
    click 60 149 1 4         # the third scenario; it loads, the person list opens
    report "scenario loaded"
    click 40 47              # the first person of the list
    click 320 400 3          # his sheet closes on a right click
    click 240 262            # "はい"
    click 487 364 1 5        # "決定": the turns begin until the player'"'"'s own
    report "new game, first turn"
    kill $pid
    wait $pid 2>/dev/null || true
' memory_window "$GAME"
