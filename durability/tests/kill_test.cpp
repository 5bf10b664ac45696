// A program killed (SIGKILL) at a random moment while it rewrites a time-item
// file, a settings file or MasterUser.dat leaves the old or the new file,
// never a broken one. The rewriter is killed many times; after each kill the
// file is read as the system reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "directory/profile_database.h"
#include "durability/rewrite_contents.h"
#include "foundation/tesmon_standard_ini.h"
#include "foundation/time_items.h"
#include "platform/io_error.h"
#include "resources/resource_store.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace vv;

namespace {

// Number of kills per test; each kill is followed by a full check of the file.
constexpr int kKills = 25;

// Starts the rewriter in `folder`, waits for its first whole rewrite, lets it
// run for a random moment and kills it.
void run_and_kill(const std::string &folder, const std::vector<std::string> &args, std::mt19937 &random) {
    // The pipe carries the rewriter's standard output back, so the parent can wait for its "ready"
    // line.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        // Relative paths in the arguments resolve in `folder`. Exit codes 126 and 127 mark a
        // failed chdir or exec; either way nothing is written, read sees end of file, and the
        // assert on n reports it.
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        std::vector<char *> argv{const_cast<char *>(VV_PROGRAM_DURABILITY_REWRITER)};
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's write end must be closed, or read would never see end of file if the child died
    // before writing.
    close(out[1]);
    char line[16] = {};
    const ssize_t n = read(out[0], line, sizeof line - 1);
    close(out[0]);
    // The random pause of 0 to 19999 microseconds comes only after the first whole rewrite, so the
    // kill lands at some point inside the endless rewrite loop.
    if (n > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    // Kill and reap before any assert: an ASSERT returns from this function, and doing it first
    // keeps a failed check from leaving the child running.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_GT(n, 0) << "the rewriter ended before its first rewrite";
    // The rewriter loops forever, so any end other than a signal means it did not rewrite at all.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the rewriter ended by itself";
}

// The seed is printed so that a failing run's kill timings can be reproduced.
std::mt19937 seeded_random() {
    const unsigned seed = std::random_device{}();
    std::printf("random seed %u\n", seed);
    return std::mt19937(seed);
}

} // namespace

TEST(KilledRewrite, TimeItemFileIsOldOrNew) {
    test::TempDir dir;
    const auto lists = durability::time_item_lists();
    // The file starts as list 1, while the rewriter's first save (n == 0) writes list 0, so either
    // list can be found after any kill.
    save_time_items(dir / "Sch_y2003_m3", lists[1]);
    auto random = seeded_random();
    std::map<std::size_t, int> seen; // list length -> kills that left it
    for (int k = 0; k < kKills; ++k) {
        run_and_kill(dir.path(), {"time-items", "Sch_y2003_m3"}, random);
        std::vector<TimeItem> items;
        // A torn file must either throw on load or fail the comparison with both whole lists
        // below.
        ASSERT_NO_THROW(items = load_time_items(dir / "Sch_y2003_m3")) << "kill " << k;
        ASSERT_TRUE(items == lists[0] || items == lists[1])
            << "kill " << k << ": " << items.size() << " items";
        ++seen[items.size()];
    }
    // Where the kills landed depends on the machine's speed: shown, not checked.
    for (const auto &[length, kills] : seen)
        std::printf("%d kills left the list of %zu items\n", kills, length);
}

TEST(KilledRewrite, SettingsFileKeepsEveryPair) {
    test::TempDir dir;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < durability::kFixedPairs; ++i)
        pairs.emplace_back(durability::fixed_key(i), durability::fixed_value(i));
    // The file starts with changing_value(1) and the rewriter writes changing_value(0) first, so
    // both values are possible after a kill.
    pairs.emplace_back(durability::kChangingKey, durability::changing_value(1));
    test::write_file(dir / "server_config.dat", test::settings_bytes(pairs));
    auto random = seeded_random();
    std::map<std::string, int> seen; // value -> kills that left it
    for (int k = 0; k < kKills; ++k) {
        run_and_kill(dir.path(), {"settings", "server_config.dat"}, random);
        reset_settings_store();
        const std::string file = (fs::path(dir.path()) / "server_config.dat").string();
        select_settings_file(file);
        // The rewriter never writes these keys, so any missing or altered fixed pair means the
        // rewrite of the changing key damaged the file.
        for (int i = 0; i < durability::kFixedPairs; ++i)
            ASSERT_EQ(read_setting(durability::fixed_key(i)), durability::fixed_value(i)) << "kill " << k;
        const std::string changing = read_setting(durability::kChangingKey);
        ASSERT_TRUE(changing == durability::changing_value(0) || changing == durability::changing_value(1))
            << "kill " << k << ": " << changing;
        ++seen[changing];
    }
    reset_settings_store();
    for (const auto &[value, kills] : seen)
        std::printf("%d kills left \"%s\"\n", kills, value.c_str());
}

TEST(KilledRewrite, ProfileFileHoldsWholeKnownRecords) {
    test::TempDir dir;
    fs::create_directories(dir / "Data/Profiles/DataBase");
    fs::create_directories(dir / "Data/ProgData/Configuration/INI");
    std::string bytes;
    std::vector<directory::Profile> known;
    for (int i = 0; i < durability::kProfiles; ++i) {
        known.push_back(durability::profile(i));
        bytes += directory::encode_profile(known.back());
    }
    const std::string master = dir / "Data/Profiles/DataBase/MasterUser.dat";
    auto random = seeded_random();
    for (int k = 0; k < kKills; ++k) {
        // Each run starts from the whole list: a run killed between its delete
        // and its append leaves one profile out, by design.
        test::write_file(master, bytes);
        run_and_kill(dir.path(), {"profiles"}, random);
        const std::string now = test::read_file(master);
        // A kill in the middle of writing a record would leave a size that is not a whole number
        // of records.
        ASSERT_EQ(now.size() % directory::kRecordSize, 0u) << "kill " << k << ": a part record";
        const std::size_t count = now.size() / directory::kRecordSize;
        // Six profiles, or five when the kill fell between delete_profile and append_profile.
        ASSERT_TRUE(count == durability::kProfiles || count == durability::kProfiles - 1) << "kill " << k;
        std::set<std::string> names;
        for (std::size_t r = 0; r < count; ++r) {
            const auto p =
                directory::decode_profile(std::string_view(now).substr(r * directory::kRecordSize));
            ASSERT_NE(std::find(known.begin(), known.end(), p), known.end())
                << "kill " << k << ", record " << r;
            names.insert(p.first_name);
        }
        // First names differ for every profile i, so fewer names than records means one profile
        // was stored twice.
        ASSERT_EQ(names.size(), count) << "kill " << k << ": a profile twice";
    }
}

// The booking program itself, killed while it stores bookings into a large
// booking file: the file holds the bookings before the kill, plus at most the
// one being stored, whole.
TEST(KilledRewrite, BookingProgramLeavesWholeBookingFile) {
    test::InstallRoot root({VV_PROGRAM_TANDRIX});
    fs::create_directories(root.path() + "/Data/Resources/DataBase");
    fs::create_directories(root.path() + "/Data/Resources/MonthlyData");
    test::write_file(
        root.ini("resource_config.dat"),
        test::settings_bytes({{"ShowPage", "TRUE"}, {"ViewBooking", "TRUE"}, {"MakeBooking", "TRUE"}}));
    resources::Resource room;
    room.name = "Lab";
    test::write_file(root.path() + "/Data/Resources/DataBase/ResourceMaster.dat",
                     resources::encode_resource(room));
    // Many bookings in July 2003 (short ones, early in the month), so that a
    // store takes a while; the new ones go later in the month.
    std::vector<TimeItem> items;
    // 3000 bookings, one per minute from 1 July 00:00 and half a minute long (i / 1440 days is i
    // minutes), filling about 50 hours; the new bookings on days 5 to 29 come after all of them.
    for (int i = 0; i < 3000; ++i)
        add_time_item(items, resources::booking_text("Someone", std::string(30, 'n')),
                      DateTime{DateTime::from_date(2003, 7, 1).days + i / 1440.0},
                      DateTime{DateTime::from_date(2003, 7, 1).days + (i + 0.5) / 1440.0});
    const std::string file = root.path() + "/Data/Resources/MonthlyData/rLab_y2003_m7";
    save_time_items(file, items);

    auto random = seeded_random();
    std::size_t stored = 0;
    for (int k = 0; k < kKills; ++k) {
        // With kKills at 25, k / 25 is 0, so every request asks for 09:00–09:30 (hour + 1) on day
        // 5 + k, one day per kill: k=0 books day 5, k=24 day 29.
        const int day = 5 + k % 25, hour = 8 + k / 25;
        const std::string body =
            "frm_resource_name=1&frm_fromdated=" + std::to_string(day) +
            "&frm_fromdatem=6&frm_fromdatey=2003&frm_fromtimeh=" + std::to_string(hour + 1) +
            "&frm_fromtimem=0&frm_todated=" + std::to_string(day) +
            "&frm_todatem=6&frm_todatey=2003&frm_totimeh=" + std::to_string(hour + 1) +
            "&frm_totimem=30&frm_resource_signoutunder=Kill+" + std::to_string(k);
        int in[2];
        ASSERT_EQ(pipe(in), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The form body arrives on standard input as for a CGI POST; the page output goes to
            // /dev/null as it is not checked.
            dup2(in[0], 0);
            close(in[0]);
            close(in[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            if (chdir(root.cgi_bin().c_str()) != 0)
                _exit(126);
            const std::string length = "CONTENT_LENGTH=" + std::to_string(body.size());
            char *env[] = {const_cast<char *>("QUERY_STRING=page=nrb4"), const_cast<char *>(length.c_str()),
                           const_cast<char *>("REQUEST_METHOD=POST"), nullptr};
            execle("./tandrix.exe", "tandrix.exe", static_cast<char *>(nullptr), env);
            _exit(127);
        }
        close(in[0]);
        // The whole body is written and the pipe closed before the pause, so the program can read
        // all CONTENT_LENGTH bytes and the kill may fall before, during or after its store.
        ASSERT_EQ(write(in[1], body.data(), body.size()), static_cast<ssize_t>(body.size()));
        close(in[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        std::vector<TimeItem> now;
        ASSERT_NO_THROW(now = load_time_items(file)) << "kill " << k;
        ASSERT_GE(now.size(), items.size()) << "kill " << k;
        ASSERT_LE(now.size(), items.size() + 1) << "kill " << k;
        // The earlier bookings must still be there, in order, as the first entries; a stored new
        // one, later in the month than all of them, is the last entry.
        ASSERT_TRUE(std::equal(items.begin(), items.end(), now.begin())) << "kill " << k;
        if (now.size() > items.size()) {
            ++stored;
            EXPECT_EQ(resources::booking_name(now.back().text), "Kill " + std::to_string(k));
        }
        // Carried forward so the next kill is checked against the file as this one left it.
        items = now;
    }
    // How many were stored depends on the machine's speed, so it is shown, not checked.
    std::printf("%zu of %d bookings stored before their kill\n", stored, kKills);
}
