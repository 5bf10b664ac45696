#!/usr/bin/env bash
# Takes the pictures of the online screens in docs/ under a virtual display
# (Xvfb), in a fresh install root.
#   console/online/screenshots/take_screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$here/build}
source "$here/console/screenshots/shots.sh"
cmake --build "$build" --target online_screenshots -j2
shot_root
take_shots "$build/console/online_screenshots"
