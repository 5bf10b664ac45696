#!/usr/bin/env bash
# Installs what is needed, builds, lays out the install root (default
# ./vuriruri, kept between runs: data and settings survive, programs,
# templates and pictures are replaced) and starts the intranet site.
#   VV_ROOT   install root (default ./vuriruri)
#   VV_PORT   port to serve on (default 8080)
#   --demo    serve a demo install root instead (default ./vuriruri-demo),
#             filled with demo content the first time
set -euo pipefail
cd "$(dirname "$0")"
demo=false
[[ "${1:-}" == "--demo" ]] && demo=true
if $demo; then root=${VV_ROOT:-./vuriruri-demo}; else root=${VV_ROOT:-./vuriruri}; fi
port=${VV_PORT:-8080}

if [ "$(id -u)" -eq 0 ]; then
    scripts/install-deps.sh
else
    sudo scripts/install-deps.sh
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
cmake --install build --prefix "$root" >/dev/null
if $demo && [[ ! -e "$root/Data/Profiles/DataBase/MasterUser.dat" ]]; then
    build/demo/vv_demo "$root"
fi

start_site() {
    echo "Vuriruri-Veltrane: open http://localhost:$port/ in a browser (Ctrl+C stops the server)."
    if [ -n "${DISPLAY:-}" ]; then
        # The console window, with the server started at once.
        exec "$root/quorl_p1_v1" /r "$port"
    fi
    # No display: the server without a window; it stops cleanly on Ctrl+C.
    exec "$root/quorl_p1_v1" --headless /r "$port"
}
start_site
