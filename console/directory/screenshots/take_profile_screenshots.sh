#!/usr/bin/env bash
# Takes the profile editor's pictures in docs/ under a virtual display (Xvfb),
# in a fresh install root with a small skill file.
#   console/directory/screenshots/take_profile_screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target profile_screenshots -j2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp -r "$here/installset/." "$root/"
cp -r "$here/installset-defaults/." "$root/"
printf 'SKILL:Welding\r\nMIG and TIG, certified 2019\r\nSKILL:Spanish\r\nSKILL:Forklift\r\nSKILL:First Aid\r\nCPR card holder\r\nSKILL:Bookkeeping\r\n' \
    > "$root/Data/Profiles/DataBase/Skills.dat"
mkdir -p "$here/docs"
(cd "$root" && XDG_CONFIG_HOME="$root/xdg" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/console/directory/profile_screenshots" "${VV_SHOTS:-$here/docs}")
