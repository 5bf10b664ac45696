#!/usr/bin/env bash
# Takes the console's pictures in docs/ under a virtual display (Xvfb), in a
# fresh install root, so they can be made again after a change of the screens.
#   console/screenshots/take_screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target console_screenshots homepage vv_demo -j2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp -r "$here/installset/." "$root/"
cp -r "$here/installset-defaults/." "$root/"
mkdir -p "$root/Data/Server/SvrRoot/cgi-bin" "$root/Data/Resources/DataBase" "$root/Data/Resources/MonthlyData"
find "$build" -name homepage.exe -type f -exec cp {} "$root/Data/Server/SvrRoot/cgi-bin/" \; -quit
# The data folders an install lays out, and the demo content in them, so that
# the content screens show a filled office.
sed -n 's#^ *\(Data/[^ )]*\).*#\1#p' "$here/foundation/data_folders.cmake" | (cd "$root" && xargs mkdir -p)
"$build/demo/vv_demo" "$root" >/dev/null
mkdir -p "$here/docs"
(cd "$root" && XDG_CONFIG_HOME="$root/xdg" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/console/console_screenshots" "${VV_SHOTS:-$here/docs}")
