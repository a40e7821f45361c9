#!/bin/sh
# Runs the end-to-end check under a virtual X screen: SDL's X11 backend, its
# dummy audio driver.
set -u
E2E=$1
GAME=$2
OUT=$3
mkdir -p "$OUT"
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy
exec xvfb-run -a -s "-screen 0 1024x768x24" "$E2E" "$GAME" "$OUT"
