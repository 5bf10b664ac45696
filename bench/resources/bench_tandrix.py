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
import statistics
import struct
import subprocess
import sys
import tempfile
import time

RECORD = 1309
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EPOCH = datetime.datetime(1899, 12, 30)


def put_text(record, offset, capacity, text):
    data = text.encode("cp1252")[:capacity]
    record[offset] = len(data)
    record[offset + 1:offset + 1 + len(data)] = data


def resource(i):
    r = bytearray(RECORD)
    put_text(r, 0, 100, "Meeting Room")
    put_text(r, 101, 100, "Room %d" % i)
    put_text(r, 353, 200, "Data\\Server\\SvrRoot\\Images\\Resources\\system%d.gif" % (i % 6))
    put_text(r, 554, 250, "Room %d: seats %d, projector and \"whiteboard\".\r\nSecond floor." % (i, 4 + i % 20))
    return bytes(r)


def days(moment):
    delta = moment - EPOCH
    return delta.days + delta.seconds / 86400.0


def item(text, start, end):
    data = text.encode("cp1252")
    return (struct.pack("<iI", 110, len(data)) + data + struct.pack("<ddIiBIBBiBIi", days(start), days(end),
            0x80000005, -1, 0, 0x8000000F, 0, 0, 0, 0, 0, 0))


def booking_file(items):
    return struct.pack("<ii", 110, len(items)) + b"".join(items)


def booking_text(name, notes):
    return "\xa1type\xa1resource1\xa1name\xa1%s\xa1notes\xa1%s" % (name, notes)


def run(cgi_bin, query, body):
    env = {"PATH": os.environ.get("PATH", ""), "QUERY_STRING": query, "REQUEST_METHOD": "POST",
           "CONTENT_LENGTH": str(len(body))}
    start = time.perf_counter()
    out = subprocess.run([os.path.join(cgi_bin, "tandrix.exe")], cwd=cgi_bin, env=env, input=body.encode(),
                         stdout=subprocess.PIPE, check=True).stdout
    return time.perf_counter() - start, out


def timed(runs, action):
    times = []
    for _ in range(runs):
        seconds = action()
        times.append(seconds * 1000)
    return min(times), statistics.median(times)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    now = datetime.datetime.now()
    with tempfile.TemporaryDirectory() as root:
        cgi_bin = os.path.join(root, "Data", "Server", "SvrRoot", "cgi-bin")
        shutil.copytree(os.path.join(SOURCE, "installset", "Data", "Server", "SvrRoot", "cgi-bin"), cgi_bin)
        shutil.copy(os.path.join(build, "resources", "tandrix.exe"), cgi_bin)
        ini = os.path.join(root, "Data", "ProgData", "Configuration", "INI")
        shutil.copytree(os.path.join(SOURCE, "installset-defaults", "Data", "ProgData", "Configuration", "INI"), ini)
        db = os.path.join(root, "Data", "Resources", "DataBase")
        monthly = os.path.join(root, "Data", "Resources", "MonthlyData")
        os.makedirs(db)
        os.makedirs(monthly)
        with open(os.path.join(db, "ResourceMaster.dat"), "wb") as f:
            for i in range(1, 201):
                f.write(resource(i))
        first = now.replace(day=1, hour=0, minute=0, second=0, microsecond=0)
        for i in range(1, 201):
            items = [item(booking_text("Person %d" % k, "Notes"), first + datetime.timedelta(hours=5 * k + i % 4),
                          first + datetime.timedelta(hours=5 * k + i % 4 + 2)) for k in range(6)]
            with open(os.path.join(monthly, "rRoom %d_y%d_m%d" % (i, now.year, now.month)), "wb") as f:
                f.write(booking_file(items))
        # The full month: 301 bookings of Room 1 in July 2003, in no order.
        july = datetime.datetime(2003, 7, 1)
        items = [item(booking_text("Person %d" % k, "Notes"), july + datetime.timedelta(hours=(k * 37) % 720),
                      july + datetime.timedelta(hours=(k * 37) % 720 + 1)) for k in range(301)]
        with open(os.path.join(monthly, "rRoom 1_y2003_m7"), "wb") as f:
            f.write(booking_file(items))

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
            low, mid = timed(runs, lambda: run(cgi_bin, query, body)[0])
            print("%-26s min %6.2f ms   median %6.2f ms   (%d runs)" % (name, low, mid, runs))

        def true_run():
            start = time.perf_counter()
            subprocess.run(["/bin/true"], check=True)
            return time.perf_counter() - start
        low, mid = timed(runs, true_run)
        print("%-26s min %6.2f ms   median %6.2f ms   (%d runs)" % ("/bin/true", low, mid, runs))


if __name__ == "__main__":
    main()
