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
import statistics
import struct
import subprocess
import sys
import tempfile
import time

RECORD = 7248
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def put_text(record, offset, width, text):
    data = text.encode("cp1252")[:width]
    record[offset] = len(data)
    record[offset + 1:offset + 1 + len(data)] = data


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
    env = {"PATH": os.environ.get("PATH", ""), "QUERY_STRING": query, "REQUEST_METHOD": "POST",
           "CONTENT_LENGTH": str(len(body))}
    start = time.perf_counter()
    out = subprocess.run([os.path.join(cgi_bin, "mulkett.exe")], cwd=cgi_bin, env=env, input=body.encode(),
                         stdout=subprocess.PIPE, check=True).stdout
    return time.perf_counter() - start, out


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    with tempfile.TemporaryDirectory() as root:
        cgi_bin = os.path.join(root, "Data", "Server", "SvrRoot", "cgi-bin")
        shutil.copytree(os.path.join(SOURCE, "installset", "Data", "Server", "SvrRoot", "cgi-bin"), cgi_bin)
        shutil.copy(os.path.join(build, "directory", "mulkett.exe"), cgi_bin)
        ini = os.path.join(root, "Data", "ProgData", "Configuration", "INI")
        shutil.copytree(os.path.join(SOURCE, "installset-defaults", "Data", "ProgData", "Configuration", "INI"), ini)
        db = os.path.join(root, "Data", "Profiles", "DataBase")
        os.makedirs(db)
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
            times = []
            for _ in range(runs):
                seconds, out = run(cgi_bin, query, body)
                if expected not in out:
                    sys.exit("%s: unexpected page" % name)
                times.append(seconds * 1000)
            print("%-16s min %6.1f ms   median %6.1f ms   (%d runs)" % (name, min(times), statistics.median(times), runs))


if __name__ == "__main__":
    main()
