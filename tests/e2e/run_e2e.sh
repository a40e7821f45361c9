#!/bin/sh
# Runs one end-to-end road under its own virtual X screen (SDL's X11 backend,
# its dummy audio driver). The X server names its free display itself, so
# several roads can run side by side.
set -u
E2E=$1
GAME=$2
OUT=$3
shift 3
mkdir -p "$OUT"
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy
DISPLAY_FILE="$OUT/xvfb-display"
rm -f "$DISPLAY_FILE"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$DISPLAY_FILE" 2>"$OUT/xvfb.log" &
XVFB=$!
tries=0
while [ ! -s "$DISPLAY_FILE" ] && [ "$tries" -lt 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
if [ ! -s "$DISPLAY_FILE" ]; then
    echo "e2e: the X server did not start" >&2
    cat "$OUT/xvfb.log" >&2
    kill "$XVFB" 2>/dev/null
    exit 1
fi
DISPLAY=":$(head -n 1 "$DISPLAY_FILE")"
export DISPLAY
"$E2E" "$GAME" "$OUT" "$@"
status=$?
kill "$XVFB" 2>/dev/null
wait "$XVFB" 2>/dev/null
exit "$status"
