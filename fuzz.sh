#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a set time.
#   ./fuzz.sh [SECONDS] [TARGET...]     (default 600 seconds, every target)
# Corpora and findings are kept in the build folder (BUILD_DIR, default
# build-fuzz): <build>/fuzz-corpus/<target>/ and <build>/fuzz-findings/<target>/.
# A finding's input goes into fuzz/regressions/<target>/ once it is understood;
# the regressions are replayed first, and FUZZ_FLAGS passes more libFuzzer
# options (FUZZ_FLAGS="-fork=1 -ignore_crashes=1" goes on past a known crash).
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-600}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(request_fuzzer template_fuzzer settings_fuzzer time_items_fuzzer profile_fuzzer tree_fuzzer)
fi
build=${BUILD_DIR:-build-fuzz}
jobs=${JOBS:-2}

CXX=clang++ CC=clang cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVV_BUILD_FUZZ=ON \
    -DVV_BUILD_TESTS=OFF -DVV_BUILD_CONSOLE=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_seeds "${targets[@]}"

# Absolute paths: some targets work in a scratch folder of their own.
build=$(realpath "$build")
corpus=$build/fuzz-corpus
findings=$build/fuzz-findings
mkdir -p "$corpus" "$findings"

# Starting inputs: the installed set's own files for the text readers, the
# system's writers for the binary ones, a few requests by hand.
seed() { mkdir -p "$corpus/$1"; cp -n "${@:2}" "$corpus/$1/" 2>/dev/null || true; }
seed settings_fuzzer installset-defaults/Data/ProgData/Configuration/INI/*.dat
seed template_fuzzer installset/Data/Server/SvrRoot/cgi-bin/*.inc
seed tree_fuzzer installset-defaults/Data/Online/StructureData/tv2.dat
"$build/fuzz/fuzz_seeds" "$corpus"
mkdir -p "$corpus/request_fuzzer"
printf '\x08\x00GET /cgi-bin/vorbel.exe?page=details&day=3 HTTP/1.0\r\nHost: x\r\nIf-Modified-Since: Sat, 29 Oct 1994 19:43:31 GMT\r\n\r\n' \
    >"$corpus/request_fuzzer/get"
printf '\x03\x00POST /cgi-bin/tandrix.exe HTTP/1.0\r\nContent-Length: 9\r\nConnection: Keep-Alive\r\n\r\nname=a+b&' \
    >"$corpus/request_fuzzer/post"
printf '\x05\x01Content-Type: text/html\r\nStatus: 302 Moved\r\nLocation: /x\r\n\r\n<html>' \
    >"$corpus/request_fuzzer/cgi_output"

summary=()
for t in "${targets[@]}"; do
    mkdir -p "$findings/$t"
    log=$findings/$t/run.log
    echo "== $t: ${seconds}s"
    set +e
    if [[ -d fuzz/regressions/$t ]]; then
        echo "   replaying fuzz/regressions/$t"
        "$build/fuzz/$t" "$PWD"/fuzz/regressions/"$t"/* >"$findings/$t/regressions.log" 2>&1 ||
            echo "   a regression input still fails: see $findings/$t/regressions.log"
    fi
    # shellcheck disable=SC2086
    "$build/fuzz/$t" ${FUZZ_FLAGS:-} -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$findings/$t/" -print_final_stats=1 "$corpus/$t" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    found=$(find "$findings/$t" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    summary+=("$t: $runs executions in ${seconds}s, exit $rc, $found finding(s)")
    ((rc == 0)) || tail -n 40 "$log"
done
printf '%s\n' "${summary[@]}"
