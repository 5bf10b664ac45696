#!/usr/bin/env bash
# Web server benchmark, run by hand (as root, on an otherwise idle machine):
# serves one web root from our server, nginx and lighttpd on loopback ports
# and prints requests per second side by side for
#   - a 10 KB static file with keep-alive (ab -k),
#   - the same without keep-alive,
#   - the schedule's month view /cgi-bin/vorbel.exe (lighttpd through mod_cgi),
# then compares the fully static vorbel.exe with one that links the C library
# dynamically (-DVV_STATIC_CGI=OFF), and measures
# the server's resident memory with 1,000 idle connections open.
# Writes the table to stdout and to bench/webserver/RESULTS.md.
#   BUILD_DIR   a configured and built tree (default: build)
#   REQUESTS    requests per static run (default 20000)
#   VV_HOST     a host program to run instead of the built quorl_p1_v1
#               (for a tree built without the console: webserver/tests/vv_headless_host)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$src/build}
requests=${REQUESTS:-20000}
cgi_requests=${CGI_REQUESTS:-2000}
concurrency=${CONCURRENCY:-8}

# Packages: keep their services from starting on install.
need=()
for p in nginx lighttpd apache2-utils python3; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if ((${#need[@]})); then
    printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
    rm -f /usr/sbin/policy-rc.d
fi

work=$(mktemp -d /tmp/vvbench-XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The install root and its web root, with a 10 KB page.
targets=(vorbel homepage)
[ -z "${VV_HOST:-}" ] && targets+=(quorl_p1_v1)
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)" >/dev/null
cmake --install "$build" --prefix "$work/root" >/dev/null
[ -n "${VV_HOST:-}" ] && cp "$VV_HOST" "$work/root/quorl_p1_v1"
web="$work/root/Data/Server/SvrRoot"
# (Through a file: a second head closing the pipe early would end base64 with
# SIGPIPE, and this script with it.)
head -c 10240 /dev/urandom | base64 -w 100 >"$work/random.txt"
head -c 10240 "$work/random.txt" >"$web/bench10k.html"

vv_port=18181 nginx_port=18182 lighttpd_port=18183
"$work/root/quorl_p1_v1" --headless /r $vv_port 127.0.0.1 2>"$work/vv.err" &
vv_pid=$!
pids+=("$vv_pid")

mkdir -p "$work/nginx"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
daemon off;
events { worker_connections 4096; }
http {
    include /etc/nginx/mime.types;
    access_log $work/nginx/access.log;
    sendfile on;
    keepalive_requests 1000000;
    server { listen 127.0.0.1:$nginx_port; root $web; }
}
CONF
nginx -c "$work/nginx/nginx.conf" &
pids+=($!)

mkdir -p "$work/lighttpd"
cat >"$work/lighttpd/lighttpd.conf" <<CONF
server.modules = ("mod_access", "mod_accesslog", "mod_cgi")
server.document-root = "$web"
server.bind = "127.0.0.1"
server.port = $lighttpd_port
server.errorlog = "$work/lighttpd/error.log"
accesslog.filename = "$work/lighttpd/access.log"
server.max-keep-alive-requests = 1000000
include_shell "/usr/share/lighttpd/create-mime.conf.pl"
\$HTTP["url"] =~ "^/cgi-bin/" { cgi.assign = (".exe" => "") }
CONF
lighttpd -D -f "$work/lighttpd/lighttpd.conf" &
pids+=($!)
sleep 1

rps() {  # ab arguments...; prints requests per second
    ab -q "$@" 2>/dev/null | awk '/Requests per second/ {print $4}'
}
month="/cgi-bin/vorbel.exe"
row() {  # name port [has_cgi]
    local k nk c="n/a"
    k=$(rps -k -n "$requests" -c "$concurrency" "http://127.0.0.1:$2/bench10k.html")
    nk=$(rps -n "$requests" -c "$concurrency" "http://127.0.0.1:$2/bench10k.html")
    [ "${3:-}" = cgi ] && c=$(rps -n "$cgi_requests" -c "$concurrency" "http://127.0.0.1:$2$month")
    printf '| %s | %s | %s | %s |\n' "$1" "$k" "$nk" "$c"
}

# The normal (fully static) vorbel.exe against one with the C library shared.
shared_build="$work/shared-build"
cmake -S "$src" -B "$shared_build" -DCMAKE_BUILD_TYPE=Release -DVV_BUILD_TESTS=OFF -DVV_BUILD_CONSOLE=OFF \
      -DVV_STATIC_CGI=OFF >/dev/null
cmake --build "$shared_build" --target vorbel -j"$(nproc)" >/dev/null
static_cgi=$(rps -n "$cgi_requests" -c "$concurrency" "http://127.0.0.1:$vv_port$month")
cp "$web/cgi-bin/vorbel.exe" "$work/vorbel.static"
cp "$shared_build/schedule/vorbel.exe" "$web/cgi-bin/vorbel.exe"
shared_cgi=$(rps -n "$cgi_requests" -c "$concurrency" "http://127.0.0.1:$vv_port$month")
cp "$work/vorbel.static" "$web/cgi-bin/vorbel.exe"

table=$(
    echo "| server | 10 KB static, keep-alive (req/s) | 10 KB static, new connection each (req/s) | vorbel.exe month view (req/s) |"
    echo "|---|---|---|---|"
    row "Vuriruri-Veltrane" $vv_port cgi
    row "nginx $(nginx -v 2>&1 | sed 's|.*/||')" $nginx_port
    row "lighttpd $(lighttpd -v | sed -n 's|lighttpd/\([^ ]*\).*|\1|p') (mod_cgi)" $lighttpd_port cgi
)

# Resident memory of our server with 1,000 idle connections.
rss=$(python3 - "$vv_port" "$vv_pid" <<'PY'
import socket, sys, time
port, pid = int(sys.argv[1]), sys.argv[2]
conns = [socket.create_connection(("127.0.0.1", port)) for _ in range(1000)]
time.sleep(1)
rss = [l.split()[1] for l in open(f"/proc/{pid}/status") if l.startswith("VmRSS")][0]
print(int(rss) // 1024)
for c in conns: c.close()
PY
)

result=$(cat <<RES
$table

vorbel.exe through our server: fully static (as built) $static_cgi req/s; with the C library shared (libstdc++ and libgcc still static) $shared_cgi req/s.

Resident memory of the server with 1,000 idle connections open: $rss MB.

Machine: $(nproc) cores, $(uname -r); ab -c $concurrency, $requests static and $cgi_requests CGI requests per run.
RES
)
echo "$result"
{
    echo "# Web server benchmark"
    echo
    echo "Latest run of \`bench/webserver/run_bench.sh\` ($(date -u +%Y-%m-%d))."
    echo
    echo "$result"
} >"$here/RESULTS.md"
