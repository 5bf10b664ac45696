#!/usr/bin/env python3
"""Whole-process timing of the schedule pages program vorbel.

Builds a temporary install root holding vorbel.exe, its templates, the
default settings (every event type shown) and a month file of 300 events of
all six types spread over March 2003. Runs the program as the web server
does: the month view of that month, and the details page of one event.
Prints the minimum and median wall time of each, and of /bin/true (a program
that does nothing) for comparison. Run by hand:

    bench/schedule/bench_vorbel.py BUILD_DIR [RUNS]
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

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EPOCH = datetime.datetime(1899, 12, 30)


def days(moment):
    delta = moment - EPOCH
    return delta.days + delta.seconds / 86400.0


def tagged(fields):
    return "".join("\xa1%s\xa1%s" % pair for pair in fields)


def item(text, start, end, kind):
    data = text.encode("cp1252")
    return (struct.pack("<iI", 110, len(data)) + data + struct.pack("<ddIiBIBBiBIi", days(start), days(end),
            0x80000005, -1, kind, 0x8000000F, 0, 0, 0, 0, 0, 0))


def event(i):
    start = datetime.datetime(2003, 3, 1 + i % 31, 8 + i % 9, (i % 4) * 15)
    kinds = [
        ([("type", "meeting"), ("meetingtype", "Face To Face"), ("with", "Team %d" % i), ("location", "Room 2"),
          ("notes", "Agenda\r\n1. Figures\r\n2. <Plans> & more")], 0),
        ([("type", "party"), ("partytype", "Dinner Party"), ("time", "7 pm"), ("location", "Hall"), ("notes", "")], 1),
        ([("type", "prelease"), ("product", "Widget %d" % i), ("version", "1.%d" % i), ("notes", "Shipped")], 1),
        ([("type", "other"), ("title", "Event %d" % i), ("notes", "Notes of event %d" % i)], 0),
        ([("type", "payday"), ("instructions", "Front desk"), ("notes", "")], 1),
        ([("type", "holiday"), ("holidayname", "Day %d" % i), ("notes", "")], 1),
    ]
    fields, kind = kinds[i % 6]
    return item(tagged(fields), start, start + datetime.timedelta(hours=2), kind)


def run(cgi_bin, query, body):
    env = {"PATH": os.environ.get("PATH", ""), "QUERY_STRING": query, "REQUEST_METHOD": "POST",
           "CONTENT_LENGTH": str(len(body))}
    start = time.perf_counter()
    out = subprocess.run([os.path.join(cgi_bin, "vorbel.exe")], cwd=cgi_bin, env=env, input=body.encode(),
                         stdout=subprocess.PIPE, check=True).stdout
    return time.perf_counter() - start, out


def timed(runs, action):
    times = [action() * 1000 for _ in range(runs)]
    return min(times), statistics.median(times)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    root = tempfile.mkdtemp(prefix="vv_bench_vorbel_")
    try:
        for part in ("installset", "installset-defaults"):
            shutil.copytree(os.path.join(SOURCE, part), root, dirs_exist_ok=True)
        cgi_bin = os.path.join(root, "Data", "Server", "SvrRoot", "cgi-bin")
        shutil.copy(os.path.join(build, "schedule", "vorbel.exe"), cgi_bin)
        months = os.path.join(root, "Data", "Schedule", "MonthlyData")
        os.makedirs(months, exist_ok=True)
        with open(os.path.join(months, "Sch_y2003_m3"), "wb") as f:
            f.write(struct.pack("<ii", 110, 300) + b"".join(event(i) for i in range(300)))

        cases = [
            ("month view, 300 events (March 2003)", "", "frm_month=3&frm_year=2003", b"showEvent(299)"),
            ("details page, event 150 of 300", "page=details", "frm_month=3&frm_year=2003&frm_event=150",
             b"Face To Face with Team 150"),
        ]
        for name, query, body, marker in cases:
            _, out = run(cgi_bin, query, body)
            assert out.startswith(b"Content-Type: text/html\r\n\r\n") and out.endswith(b"</html>\r\n"), name
            assert marker in out, name
            low, mid = timed(runs, lambda: run(cgi_bin, query, body)[0])
            print("%-45s min %6.2f ms  median %6.2f ms  (%d KB page)" % (name, low, mid, len(out) // 1024))

        def true():
            start = time.perf_counter()
            subprocess.run(["/bin/true"], check=True)
            return time.perf_counter() - start
        low, mid = timed(runs, true)
        print("%-45s min %6.2f ms  median %6.2f ms" % ("/bin/true, for comparison", low, mid))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
