#!/usr/bin/env python3
"""Whole-process timing of the resource pages program tandrix.

Builds a temporary install root holding tandrix.exe, its templates, a
ResourceMaster.dat of 200 resources (each with a booking file for the
current month, so the list page tells 200 states) and, for the first
resource, a month file of 301 bookings. Runs the program as the web server
does: the list page, and the bookings calendar of the full month. Prints the
minimum and median wall time of each, and of /bin/true for comparison. Run
by hand:

    bench/resources/bench_tandrix.py BUILD_DIR [RUNS]
"""
import datetime
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import cgi_bench  # noqa: E402
from cgi_bench import put_text, time_item_file  # noqa: E402

RECORD = 1309


def resource(i):
    r = bytearray(RECORD)
    put_text(r, 0, 100, "Meeting Room")
    put_text(r, 101, 100, "Room %d" % i)
    put_text(r, 353, 200, "Data\\Server\\SvrRoot\\Images\\Resources\\system%d.gif" % (i % 6))
    put_text(r, 554, 250, "Room %d: seats %d, projector and \"whiteboard\".\r\nSecond floor." % (i, 4 + i % 20))
    return bytes(r)


def item(text, start, end):
    return cgi_bench.time_item(text, start, end)


def write_resources(root, count):
    """A resource list of `count` resources "Room 1" ... in the install
    `root`; returns the (made) booking folder."""
    db = os.path.join(root, "Data", "Resources", "DataBase")
    monthly = os.path.join(root, "Data", "Resources", "MonthlyData")
    os.makedirs(db, exist_ok=True)
    os.makedirs(monthly, exist_ok=True)
    with open(os.path.join(db, "ResourceMaster.dat"), "wb") as f:
        for i in range(1, count + 1):
            f.write(resource(i))
    return monthly


def booking_text(name, notes):
    return "\xa1type\xa1resource1\xa1name\xa1%s\xa1notes\xa1%s" % (name, notes)


def run(cgi_bin, query, body):
    return cgi_bench.run(cgi_bin, "tandrix.exe", query, body)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(cgi_bench.SOURCE, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    now = datetime.datetime.now()
    root = cgi_bench.install_root("vv_bench_tandrix_", [os.path.join(build, "resources", "tandrix.exe")])
    try:
        cgi_bin = cgi_bench.cgi_bin(root)
        monthly = write_resources(root, 200)
        first = now.replace(day=1, hour=0, minute=0, second=0, microsecond=0)
        for i in range(1, 201):
            items = [item(booking_text("Person %d" % k, "Notes"), first + datetime.timedelta(hours=5 * k + i % 4),
                          first + datetime.timedelta(hours=5 * k + i % 4 + 2)) for k in range(6)]
            with open(os.path.join(monthly, "rRoom %d_y%d_m%d" % (i, now.year, now.month)), "wb") as f:
                f.write(time_item_file(items))
        # The full month: 301 bookings of Room 1 in July 2003, in no order.
        july = datetime.datetime(2003, 7, 1)
        items = [item(booking_text("Person %d" % k, "Notes"), july + datetime.timedelta(hours=(k * 37) % 720),
                      july + datetime.timedelta(hours=(k * 37) % 720 + 1)) for k in range(301)]
        with open(os.path.join(monthly, "rRoom 1_y2003_m7"), "wb") as f:
            f.write(time_item_file(items))

        cases = [
            ("list page, 200 resources", "", "", b"resourcetable200"),
            ("calendar, 301 bookings", "page=bookings", "frm_resourceindex=1&frm_month=7&frm_year=2003",
             b"showBooking(300);"),
        ]
        for name, query, body, expected in cases:
            run(cgi_bin, query, body)  # warm the page cache
            _, out = run(cgi_bin, query, body)
            if expected not in out:
                sys.exit("%s: unexpected page" % name)
            low, mid = cgi_bench.timed(runs, lambda: run(cgi_bin, query, body)[0])
            print("%-26s min %6.2f ms   median %6.2f ms   (%d runs)" % (name, low, mid, runs))

        low, mid = cgi_bench.timed(runs, cgi_bench.true_run)
        print("%-26s min %6.2f ms   median %6.2f ms   (%d runs)" % ("/bin/true", low, mid, runs))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
