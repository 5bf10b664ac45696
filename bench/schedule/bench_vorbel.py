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
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import cgi_bench  # noqa: E402
from cgi_bench import time_item as item, time_item_file  # noqa: E402


def tagged(fields):
    return "".join("\xa1%s\xa1%s" % pair for pair in fields)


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
    return cgi_bench.run(cgi_bin, "vorbel.exe", query, body)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    root = cgi_bench.install_root("vv_bench_vorbel_", [os.path.join(build, "schedule", "vorbel.exe")])
    try:
        cgi_bin = cgi_bench.cgi_bin(root)
        months = os.path.join(root, "Data", "Schedule", "MonthlyData")
        os.makedirs(months, exist_ok=True)
        with open(os.path.join(months, "Sch_y2003_m3"), "wb") as f:
            f.write(time_item_file([event(i) for i in range(300)]))

        cases = [
            ("month view, 300 events (March 2003)", "", "frm_month=3&frm_year=2003", b"showEvent(299)"),
            ("details page, event 150 of 300", "page=details", "frm_month=3&frm_year=2003&frm_event=150",
             b"Face To Face with Team 150"),
        ]
        for name, query, body, marker in cases:
            _, out = run(cgi_bin, query, body)
            assert out.startswith(b"Content-Type: text/html\r\n\r\n") and out.endswith(b"</html>\r\n"), name
            assert marker in out, name
            low, mid = cgi_bench.timed(runs, lambda: run(cgi_bin, query, body)[0])
            print("%-45s min %6.2f ms  median %6.2f ms  (%d KB page)" % (name, low, mid, len(out) // 1024))

        low, mid = cgi_bench.timed(runs, cgi_bench.true_run)
        print("%-45s min %6.2f ms  median %6.2f ms" % ("/bin/true, for comparison", low, mid))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
