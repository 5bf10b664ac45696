// Speed of the console's directory search over 10,000 profiles (every text
// field filled, skills and custom fields in use), part of console_bench, which
// runs offscreen in a temporary install root: from the "Search" click to the
// first page of 25 results laid out, and from the forward arrow's click to the
// next page laid out.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "console/directory/search_header.h"
#include "console/directory/search_list.h"
#include "console/screen_parts.h"
#include "directory/profile_database.h"
#include "testsupport/testsupport.h"

using namespace vv;
using namespace vv::console;

namespace {

constexpr int kProfiles = 10000;

directory::Profile sample(int i) {
    directory::Profile p;
    const std::string n = std::to_string(i);
    p.first_name = "First" + n;
    p.middle_name = "Middle";
    p.last_name = "Last" + n;
    p.company = i % 2 ? "Acme Corporation" : "Globex Industries";
    p.position = "Senior Engineer " + n;
    p.job_description = "Designs, builds and looks after the plant.\r\nTrains new staff.";
    p.reports_to = "Carol Chief";
    p.address = "12 Long Street\r\nBuilding " + n;
    p.city = "Springfield";
    p.state = "State";
    p.country = "Country";
    p.zip_code = "12345";
    p.work_phone = {5, {"", "", "", "", "555-" + n}};
    p.email = "person" + n + "@example.com";
    p.web_site = "http://example.com/" + n;
    p.birth_day = 1 + i % 28;
    p.birth_month = i % 12;
    p.birth_year = 1950 + i % 50;
    directory::set_skills(p, {"Welding", "Spanish", "Forklift " + n});
    p.custom_names[0] = "Favorite Color";
    p.custom_values[0] = i % 3 ? "Blue" : "Red";
    return p;
}

// The profiles, written once into the install root the benchmark program made current.
void write_profiles_once() {
    static const bool written = [] {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(kProfiles) * directory::kRecordSize);
        for (int i = 0; i < kProfiles; ++i) bytes += directory::encode_profile(sample(i));
        test::write_file("Data/Profiles/DataBase/MasterUser.dat", bytes);
        return true;
    }();
    (void)written;
}

struct Screen {
    Tsearch_list* list = new Tsearch_list;
    std::unique_ptr<QWidget> box{in_scroll_box(list)};
    Screen() {
        write_profiles_once();
        box->resize(682, 477);
        box->show();
        if (!QTest::qWaitForWindowExposed(box.get())) std::abort();
    }
};

double clicked_ms(QAbstractButton* button) {
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents(); // the panels laid out and painted
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void BM_FirstPageOf10000(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        state.SetIterationTime(clicked_ms(s.list->header()->search_button()) / 1000.0);
        if (s.list->records().size() != 25) state.SkipWithError("not a full page");
    }
}
BENCHMARK(BM_FirstPageOf10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NextPageOf10000(benchmark::State& state) {
    Screen s;
    QTest::mouseClick(s.list->header()->search_button(), Qt::LeftButton);
    for (auto _ : state) {
        if (s.list->current_page() >= s.list->page_count())
            QTest::mouseClick(s.list->header()->search_button(), Qt::LeftButton);
        state.SetIterationTime(clicked_ms(s.list->forward_button()) / 1000.0);
    }
}
BENCHMARK(BM_NextPageOf10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
