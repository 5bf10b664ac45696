#!/usr/bin/env python3
"""Whole-process timing of the calendar feeds and "Find a Free Resource".

Builds a temporary install root holding vorbel.exe and tandrix.exe with:
- 2,000 schedule events over the 15 months from three months back (all six
  types, some with long notes and hostile characters), for the schedule
  feed (vorbel.exe?page=ics);
- 200 resources with 300 bookings each, spread over the twelve months up to
  the searched one (so the search reads every month file a booking check
  reads), for the free-resource search (tandrix.exe?page=free) and one
  resource's feed.
Runs the programs as the web server does, page cache warm, and prints the
minimum and median wall time of each, the processor time of one run, and
the wall time of /bin/true. Run by hand:

    bench/feeds/bench_feeds.py BUILD_DIR [RUNS]
"""
import datetime
import os
import resource
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "resources"))
import bench_tandrix  # noqa: E402
import cgi_bench  # noqa: E402
from cgi_bench import time_item, time_item_file  # noqa: E402

A = "\xa1"


def month_start(now, step):
    count = now.year * 12 + now.month - 1 + step
    return datetime.datetime(count // 12, count % 12 + 1, 1)


def settings(pairs):
    return "".join("%s<%s>%s\r\n%s\r\n" % (A, k, A, v) for k, v in pairs).encode("cp1252")


def event(i, start):
    kinds = [("meeting", "meetingtype", "Face To Face", 0), ("party", "partytype", "Dinner Party", 1),
             ("prelease", "product", "Widget", 1), ("other", "title", "Fire drill", 0),
             ("payday", "instructions", "Desk 3", 1), ("holiday", "holidayname", "Founders' Day", 1)]
    kind, key, value, all_day = kinds[i % 6]
    notes = ("Bring pens, paper; a \\ backslash\r\n\u20ac %d " % i) + ("n" * (1500 if i % 50 == 0 else 40))
    text = "%stype%s%s%s%s%s%s%snotes%s%s" % (A, A, kind, A, key, A, value, A, A, notes)
    end = start + datetime.timedelta(hours=2 if all_day else 1)
    return time_item(text, start, end, all_day)


def booking(k, start, hours):
    return time_item(bench_tandrix.booking_text("Person %d" % k, "Notes"), start, start + datetime.timedelta(hours=hours))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(cgi_bench.SOURCE, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    now = datetime.datetime.now()
    root = cgi_bench.install_root("vv_bench_feeds_", [os.path.join(build, "schedule", "vorbel.exe"),
                                                       os.path.join(build, "resources", "tandrix.exe")])
    try:
        cgi_bin = cgi_bench.cgi_bin(root)
        ini = os.path.join(root, "Data", "ProgData", "Configuration", "INI")
        os.makedirs(ini, exist_ok=True)
        with open(os.path.join(ini, "schedule_config.dat"), "wb") as f:
            f.write(settings([(k, "TRUE") for k in ("ShowPage", "Meeting", "Party", "Holiday", "PayDay",
                                                     "PRelease", "Other")]))
        with open(os.path.join(ini, "resource_config.dat"), "wb") as f:
            f.write(settings([("ShowPage", "TRUE"), ("ViewBooking", "TRUE"), ("MakeBooking", "TRUE")]))

        # 2,000 events over 15 months (three back to eleven ahead).
        schedule = os.path.join(root, "Data", "Schedule", "MonthlyData")
        os.makedirs(schedule, exist_ok=True)
        per_month = [2000 // 15 + (1 if m < 2000 % 15 else 0) for m in range(15)]
        number = 0
        for m, count in enumerate(per_month):
            first = month_start(now, m - 3)
            items = []
            for k in range(count):
                items.append(event(number, first + datetime.timedelta(hours=(k * 5) % (27 * 24))))
                number += 1
            with open(os.path.join(schedule, "Sch_y%04d_m%d" % (first.year, first.month)), "wb") as f:
                f.write(time_item_file(items))

        # 200 resources, 300 bookings each: 25 in each of the 12 months up to
        # the searched month (two months ahead).
        monthly = bench_tandrix.write_resources(root, 200)
        for i in range(1, 201):
            for m in range(12):
                first = month_start(now, m - 9)
                items = [booking(k, first + datetime.timedelta(hours=24 * k + (i + k) % 9 + 8), 2) for k in range(25)]
                with open(os.path.join(monthly, "rRoom %d_y%d_m%d" % (i, first.year, first.month)), "wb") as f:
                    f.write(time_item_file(items))
        searched = month_start(now, 2)
        search = ("frm_fromdated=20&frm_fromdatem=%d&frm_fromdatey=%d&frm_fromtimeh=11&frm_fromtimem=0"
                  "&frm_todated=20&frm_todatem=%d&frm_todatey=%d&frm_totimeh=13&frm_totimem=0"
                  % (searched.month - 1, searched.year, searched.month - 1, searched.year))

        cases = [
            ("schedule feed, 2,000 events", "vorbel.exe", "page=ics", "", b"END:VCALENDAR"),
            ("resource feed, 300 bookings", "tandrix.exe", "page=ics&resource=Room+7", "", b"END:VCALENDAR"),
            ("free search, 200 x 300", "tandrix.exe", "page=free", search, b"Free from"),
        ]
        for name, program, query, body, expected in cases:
            cgi_bench.run(cgi_bin, program, query, body)  # warm the page cache
            _, out = cgi_bench.run(cgi_bin, program, query, body)
            if expected not in out:
                sys.exit("%s: unexpected answer" % name)
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            low, mid = cgi_bench.timed(runs, lambda: cgi_bench.run(cgi_bin, program, query, body)[0])
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            # The processor time of one run (user and system): what the program
            # costs, whatever else the machine is doing.
            cpu = ((after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)) * 1000 / runs
            print("%-30s min %6.2f ms   median %6.2f ms   cpu %6.2f ms   (%d runs)" % (name, low, mid, cpu, runs))
        events = cgi_bench.run(cgi_bin, "vorbel.exe", "page=ics", "")[1].count(b"BEGIN:VEVENT")
        print("schedule feed events: %d" % events)

        low, mid = cgi_bench.timed(runs, cgi_bench.true_run)
        print("%-30s min %6.2f ms   median %6.2f ms   (%d runs)" % ("/bin/true", low, mid, runs))
    finally:
        if os.environ.get("VV_BENCH_KEEP"):
            print("kept: " + root)
        else:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
