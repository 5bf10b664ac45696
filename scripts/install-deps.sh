#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root).
# Quiet when everything is already there.
set -euo pipefail
packages=(build-essential cmake pkg-config libgtest-dev libbenchmark-dev
          qt6-base-dev libgl-dev libgif-dev fonts-dejavu-core chromium curl xauth xvfb
          media-types
          dbus at-spi2-core python3-pyatspi  # the console driven through the accessibility bus (e2e/console)
          libarchive-dev lighttpd  # backup and restore; the page programs behind lighttpd (tests)
          libical-dev  # the calendar feeds of the schedule and resources programs
          clang libclang-rt-14-dev)  # the fuzz targets (fuzz.sh)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # The tests run their own lighttpd on loopback: the package must not start
    # a web server of its own on port 80 while it is installed.
    held_back=false
    if [[ ! -e /usr/sbin/policy-rc.d ]]; then
        printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d && held_back=true
    fi
    apt-get install -y -qq --no-install-recommends "${missing[@]}" || { $held_back && rm -f /usr/sbin/policy-rc.d; exit 1; }
    if $held_back; then rm -f /usr/sbin/policy-rc.d; fi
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
