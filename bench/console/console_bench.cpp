// Console speed, offscreen, in a temporary install root:
// - how long the main window takes from program start to shown (first
//   window printed before the benchmarks, then repeated window creation);
// - 10,000 access-log lines a second from the server's threads reaching the
//   log view, and the longest pause of the window thread meanwhile;
// - selecting a day of a month with 500 events until the schedule screen has
//   drawn it (the month files read, the day view and the marks redrawn).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "console/quorl_u1_v1.h"
#include "console/server_link.h"
#include "console/schedule/schedule_layout.h"
#include "console/server/server_logs.h"
#include "platform/qt/qt_month_calendar.h"
#include "foundation/tesmon_standard_functions.h"
#include "schedule/schedule_data.h"
#include "testsupport/testsupport.h"

using namespace vv;
using namespace vv::console;

namespace {

double show_main_window_ms() {
    QElapsedTimer t;
    t.start();
    TForm1 f(CommandLine{});
    f.show();
    if (!QTest::qWaitForWindowExposed(&f)) return -1;
    while (f.outer_page() != 5) QTest::qWait(1);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void BM_MainWindowShown(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(show_main_window_ms() / 1000.0);
}
BENCHMARK(BM_MainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One second of 10,000 access lines, sent in steady slices from a server-side
// thread, with the window thread's longest pause between two timer ticks.
void BM_AccessLinesPerSecond(benchmark::State& state) {
    for (auto _ : state) {
        Tserver_logs logs;
        logs.resize(680, 470);
        logs.show();
        ServerLink link;
        QObject::connect(&link, &ServerLink::log_lines, &logs, &Tserver_logs::add_lines);
        QElapsedTimer gap_clock;
        gap_clock.start();
        qint64 longest_gap = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest_gap = std::max(longest_gap, gap_clock.restart());
        });
        ticker.start();
        std::atomic<bool> done{false};
        QElapsedTimer total;
        total.start();
        std::thread server([&] {
            const std::string line = "^10.0.0.7^ - [07 Mar 2003:15:04:09 -0500] \"GET /cgi-bin/vorbel.exe?page=month HTTP/1.0\" 200 ";
            for (int slice = 0; slice < 100; ++slice) {
                for (int i = 0; i < 100; ++i) link.access_line(line + std::to_string(slice * 100 + i));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            done = true;
        });
        while (!done || logs.view(1)->lines().back().size() < 6 ||
               logs.view(1)->lines().back().substr(logs.view(1)->lines().back().size() - 4) != "9999")
            QTest::qWait(1);
        server.join();
        state.SetIterationTime(static_cast<double>(total.nsecsElapsed()) / 1e9);
        state.counters["longest_window_pause_ms"] = static_cast<double>(longest_gap);
        state.counters["lines_kept"] = logs.view(1)->line_count();
    }
}
BENCHMARK(BM_AccessLinesPerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 500 events in March 2003 (and 100 in each of the three months after it,
// which the calendar also marks); each iteration selects a day of March and
// waits until the screen has drawn it.
void BM_ScheduleMonthWith500Events(benchmark::State& state) {
    std::vector<TimeItem> march;
    for (int i = 0; i < 500; ++i) {
        const int day = 1 + i % 31, hour = 7 + i % 12;
        schedule::add_event(march,
                            tagged_field("type", i % 2 ? "meeting" : "other") + tagged_field("title", "Event") +
                                tagged_field("notes", std::string(200, 'n')),
                            i % 5 ? schedule::kTimedEvent : schedule::kAllDayEvent,
                            DateTime::from_fields({2003, 3, day, hour, 0, 0, 0}),
                            DateTime::from_fields({2003, 3, day, hour + 1, 30, 0, 0}));
    }
    schedule::save_month(Base::Console, 2003, 3, march);
    for (int month = 4; month <= 6; ++month) {
        std::vector<TimeItem> items(march.begin(), march.begin() + 100);
        for (TimeItem& t : items) {
            t.start.days += 31 * (month - 3);
            t.end.days += 31 * (month - 3);
        }
        schedule::save_month(Base::Console, 2003, month, items);
    }
    Tschedule_layout screen;
    screen.resize(1000, 760);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen)) return;
    screen.calendar()->show_months_from(QDate(2003, 3, 1));
    int turn = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        screen.calendar()->select(QDate(2003, 3, 1 + turn++ % 28), 7);
        screen.repaint();
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    state.counters["events_in_month"] = 500;
}
BENCHMARK(BM_ScheduleMonthWith500Events)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    test::InstallRoot root;
    if (::chdir(root.path().c_str()) != 0) return 1;
    QApplication app(argc, argv);
    {
        TForm1 f(CommandLine{});
        f.show();
        if (!QTest::qWaitForWindowExposed(&f)) return 1;
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::printf("First main window shown %.1f ms after the program started (target: under 1500 ms)\n", ms);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (::chdir("/") != 0) return 1;
    return 0;
}
