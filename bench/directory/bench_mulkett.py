#!/usr/bin/env python3
"""Whole-process timing of the directory program mulkett.

Builds a temporary install root holding mulkett.exe, its templates and a
MasterUser.dat of 10,000 profiles (72 MB), then runs the program as the web
server does: a search returning page 3, and one profile page. Prints the
minimum and median wall time of each. Run by hand:

    bench/directory/bench_mulkett.py BUILD_DIR [RUNS]
"""
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import cgi_bench  # noqa: E402
from cgi_bench import put_text  # noqa: E402

RECORD = 7248


def profile(i):
    r = bytearray(RECORD)
    put_text(r, 0, 25, "First%d" % i)
    put_text(r, 52, 50, "Last%d" % i)
    put_text(r, 123, 50, "Acme Tools" if i % 2 == 0 else "Other Works")
    put_text(r, 174, 50, "Engineer %d" % (i % 17))
    put_text(r, 703, 30, "Springfield")
    struct.pack_into("<i", r, 968, 5)
    put_text(r, 968 + 128, 30, "555-%04d" % (i % 10000))
    put_text(r, 1447, 100, "person%d@example.com" % i)
    put_text(r, 1548, 100, "http://")
    for k, skill in enumerate(["Welding", "Spanish", "END LIST"]):
        put_text(r, 1784 + 51 * k, 50, skill)
    put_text(r, 3824, 200, "NOT IMPLEMENTED")
    put_text(r, 4227, 100, "Color")
    put_text(r, 5237, 200, "Blue" if i % 3 == 0 else "Red")
    return bytes(r)


def run(cgi_bin, query, body):
    return cgi_bench.run(cgi_bin, "mulkett.exe", query, body)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(cgi_bench.SOURCE, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    root = cgi_bench.install_root("vv_bench_mulkett_", [os.path.join(build, "directory", "mulkett.exe")])
    try:
        cgi_bin = cgi_bench.cgi_bin(root)
        db = os.path.join(root, "Data", "Profiles", "DataBase")
        os.makedirs(db, exist_ok=True)
        with open(os.path.join(db, "MasterUser.dat"), "wb") as f:
            for i in range(10000):
                f.write(profile(i))
        print("MasterUser.dat: %d bytes" % os.path.getsize(os.path.join(db, "MasterUser.dat")), flush=True)
        cases = [
            ("search, page 3", "page=searchlist", "frm_company=acme&frm_udefinedlist=User+Defined&frm_index=50",
             b"5000 Employees Match From 10000"),
            ("profile page", "page=profile", "frm_index=5000", b"First4999"),
        ]
        for name, query, body, expected in cases:
            run(cgi_bin, query, body)  # warm the page cache

            def checked_run():
                seconds, out = run(cgi_bin, query, body)
                if expected not in out:
                    sys.exit("%s: unexpected page" % name)
                return seconds
            low, mid = cgi_bench.timed(runs, checked_run)
            print("%-16s min %6.1f ms   median %6.1f ms   (%d runs)" % (name, low, mid, runs))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
