#!/usr/bin/env bash
# Builds the artwork generator and redraws every picture of the site and the
# console into the installation set. Needs qt6-base-dev, libgif-dev and
# fonts-dejavu-core (scripts/install-deps.sh installs them).
#   tools/artwork/regenerate.sh [build folder] [site|console|all]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-artwork}"
which="${2:-all}"
cmake -S "$root" -B "$build" -DVV_BUILD_TOOLS=ON -DVV_BUILD_CONSOLE=OFF >/dev/null
cmake --build "$build" --target vv_artwork -j2
"$build/tools/artwork/vv_artwork" "$root/installset" "$which"
