#!/usr/bin/env python3
"""Whole-process timings of saphine.exe, run by hand:

    bench/online/bench_saphine.py <path to saphine.exe>

1. the tree page of a 5,000-node tree (wall time per run, median of 50);
2. a 50 MB download read through a pipe (throughput, best of 5).
"""
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import cgi_bench  # noqa: E402

A = b"\xa1"


def field(key, value):
    return A + key + A + value


def tree_bytes(nodes):
    """Root, then folders of 49 items each (links and files alternating)."""
    lines = [field(b"name", b"Online Root") + field(b"type", b"directory") + field(b"key", b"111")]
    level_lines = [0]
    n = 1
    folder = 0
    while n < nodes:
        name = b"Folder %d" % folder
        lines.append(field(b"sort", name.replace(b" ", b"#") + b"!") + field(b"name", name)
                     + field(b"type", b"directory") + field(b"hidden", b"FALSE"))
        level_lines.append(1)
        n += 1
        for i in range(49):
            if n >= nodes:
                break
            name = b"Item %d of folder %d" % (i, folder)
            sort = field(b"sort", name.replace(b" ", b"#") + b"!") + field(b"name", name)
            if i % 2:
                text = sort + field(b"type", b"link") + field(b"url", b"http://example.com/%d" % n) \
                    + field(b"icon", b"urlicon0.BMP") + field(b"filenamegif", b"urlicon0.GIF") \
                    + field(b"notes", b"some+notes+%26+more")
            else:
                text = sort + field(b"type", b"file") + field(b"filename", b"Data\\Online\\OnlineFiles\\File%d.doc" % n) \
                    + field(b"filenamegif", b"online0.GIF") + field(b"ofilename", b"report %d.doc" % n) \
                    + field(b"icon", b"online0.BMP") + field(b"fsize", b"12.3 k") + field(b"notes", b"")
            lines.append(text)
            level_lines.append(2)
            n += 1
        folder += 1
    return b"".join(b"\t" * lv + t + b"\r\n" for lv, t in zip(level_lines, lines))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    exe = os.path.abspath(sys.argv[1])
    root = cgi_bench.install_root("vv_bench_online_", [exe])
    try:
        cgi = cgi_bench.cgi_bin(root)
        os.makedirs(os.path.join(root, "Data", "Online", "OnlineFiles"), exist_ok=True)
        with open(os.path.join(root, "Data", "Online", "StructureData", "tv2.dat"), "wb") as f:
            f.write(tree_bytes(5000))
        with open(os.path.join(root, "Data", "Online", "OnlineFiles", "File2.doc"), "wb") as f:
            f.write(os.urandom(1 << 20) * 50)

        program = os.path.join(cgi, os.path.basename(exe))
        env = {"QUERY_STRING": "", "REQUEST_METHOD": "GET", "GATEWAY_INTERFACE": "CGI/1.1"}
        times = []
        for _ in range(50):
            t = time.perf_counter()
            out = subprocess.run([program], cwd=cgi, env=env, stdout=subprocess.PIPE, check=True).stdout
            times.append(time.perf_counter() - t)
        print("tree page, 5000 nodes: median %.2f ms, best %.2f ms per run (%d bytes)"
              % (statistics.median(times) * 1000, min(times) * 1000, len(out)))

        body = b"frm_node=2"
        env = {"QUERY_STRING": "page=getfile", "REQUEST_METHOD": "POST", "CONTENT_LENGTH": str(len(body))}
        rates = []
        for _ in range(5):
            t = time.perf_counter()
            p = subprocess.Popen([program], cwd=cgi, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            p.stdin.write(body)
            p.stdin.close()
            got = 0
            while True:
                chunk = p.stdout.read1(1 << 16)
                if not chunk:
                    break
                got += len(chunk)
            p.wait()
            rates.append(got / (time.perf_counter() - t) / 1e6)
        print("download, 50 MB through a pipe: best %.0f MB/s, median %.0f MB/s (%d bytes)"
              % (max(rates), statistics.median(rates), got))
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    main()
