#!/usr/bin/env bash
# Takes the console's pictures in docs/ under a virtual display (Xvfb), in a
# fresh install root, so they can be made again after a change of the screens.
#   console/screenshots/take_screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
source "$here/console/screenshots/shots.sh"
cmake --build "$build" --target console_screenshots homepage vv_demo -j2
shot_root
find "$build" -name homepage.exe -type f -exec cp {} "$root/Data/Server/SvrRoot/cgi-bin/" \; -quit
# The demo content, so that the content screens show a filled office.
"$build/demo/vv_demo" "$root" >/dev/null
take_shots "$build/console/console_screenshots"
