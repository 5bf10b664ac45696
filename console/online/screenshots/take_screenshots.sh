#!/usr/bin/env bash
# Takes the pictures of the online screens in docs/ under a virtual display
# (Xvfb), in a fresh install root.
#   console/online/screenshots/take_screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target online_screenshots -j2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp -r "$here/installset/." "$root/"
cp -r "$here/installset-defaults/." "$root/"
mkdir -p "$root/Data/Online/OnlineFiles" "$root/Data/Online/Images" "$root/Data/Server/SvrRoot/Images/Online"
mkdir -p "$here/docs"
(cd "$root" && XDG_CONFIG_HOME="$root/xdg" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/console/online_screenshots" "${VV_SHOTS:-$here/docs}")
