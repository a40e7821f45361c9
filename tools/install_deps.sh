#!/bin/sh
# Installs the Debian packages the build, the game and the tests need, when
# any is missing. Safe to run again: it does nothing when all are there.
set -e
PACKAGES="g++ cmake ninja-build pkg-config make
libsdl2-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev libmpg123-dev
libx11-dev libgtest-dev libgmock-dev libbenchmark-dev
fonts-ipafont-gothic fontconfig xvfb xauth xdotool imagemagick lame"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then
    if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
        echo "torvane: missing packages:$missing (run as root to install them)" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
