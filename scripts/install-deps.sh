#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root).
# Quiet when everything is already there.
set -euo pipefail
packages=(build-essential cmake pkg-config libgtest-dev libbenchmark-dev
          qt6-base-dev libgl-dev libgif-dev fonts-dejavu-core chromium curl xauth xvfb
          media-types
          libical-dev  # the calendar feeds of the schedule and resources programs
          clang libclang-rt-14-dev)  # the fuzz targets (fuzz.sh)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends nodejs npm
fi
# The browser checks' npm packages (e2e/package.json), when not installed yet.
e2e="$(dirname "$0")/../e2e"
if [[ -f "$e2e/package.json" && ! -d "$e2e/node_modules/playwright-core" ]]; then
    (cd "$e2e" && npm ci --no-audit --no-fund --loglevel=error)
fi
