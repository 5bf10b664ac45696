#!/usr/bin/env bash
# Takes the profile editor's pictures in docs/ under a virtual display (Xvfb),
# in a fresh install root with a small skill file.
#   console/directory/screenshots/take_profile_screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$here/build}
source "$here/console/screenshots/shots.sh"
cmake --build "$build" --target profile_screenshots -j2
shot_root
printf 'SKILL:Welding\r\nMIG and TIG, certified 2019\r\nSKILL:Spanish\r\nSKILL:Forklift\r\nSKILL:First Aid\r\nCPR card holder\r\nSKILL:Bookkeeping\r\n' \
    > "$root/Data/Profiles/DataBase/Skills.dat"
take_shots "$build/console/directory/profile_screenshots"
