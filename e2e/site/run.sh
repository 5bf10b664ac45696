#!/usr/bin/env bash
# The site's end-to-end suites as one test (CTest runs it):
#   run.sh BUILD_DIR SERVER_PROGRAM DEMO_PROGRAM [suite...]
# Installs the e2e npm packages when they are missing (a fresh clone), and
# skips (exit 77) only when Debian's chromium is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ ! -x /usr/bin/chromium ]]; then
    echo "SKIPPED: /usr/bin/chromium is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
if [[ ! -d "$here/../node_modules/playwright-core" ]]; then
    # One install at a time: other browser checks may start at the same moment.
    (
        flock 9
        if [[ ! -d "$here/../node_modules/playwright-core" ]]; then
            cd "$here/.."
            npm ci --no-audit --no-fund --loglevel=error || npm install --no-audit --no-fund --loglevel=error
        fi
    ) 9>"${TMPDIR:-/tmp}/vv-e2e-npm.lock"
fi
exec node "$here/run.mjs" "$@"
