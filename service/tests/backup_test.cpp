// Backup and restore of an install root's data, as an administrator uses
// them: a round trip into a fresh root, archives that must be refused with the
// root left as it was, and a backup taken while bookings arrive.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "foundation/time_items.h"
#include "service/backup.h"
#include "service/tests/site_root.h"
#include "testsupport/testsupport.h"
#include "webserver/running_server.h"
#include "webserver/tests/server_fixture.h"

namespace fs = std::filesystem;
using namespace vv;
using namespace vv::test;
using vv::service::BackupError;

namespace {

// Every file below the root with its bytes: what "the root stays as it was" compares.
std::map<std::string, std::string> snapshot(const std::string &root) {
    // Keys are paths relative to the root, so the same tree compares equal at two moments. Folders
    // map to "<dir>", so an empty folder that is added or removed also shows as a difference.
    std::map<std::string, std::string> files;
    for (const auto &e : fs::recursive_directory_iterator(root))
        files[fs::relative(e.path(), root).string()] =
            e.is_regular_file() ? read_file(e.path().string()) : "<dir>";
    return files;
}

// The entry names of an archive.
std::vector<std::string> entries_of(const std::string &archive_path) {
    // Reads with every filter and the tar format, so a gzip-compressed backup can be listed
    // without unpacking it; an archive that does not open gives an empty list, not an error.
    archive *a = archive_read_new();
    archive_read_support_filter_all(a);
    archive_read_support_format_tar(a);
    std::vector<std::string> names;
    if (archive_read_open_filename(a, archive_path.c_str(), 65536) == ARCHIVE_OK) {
        archive_entry *e = nullptr;
        while (archive_read_next_header(a, &e) == ARCHIVE_OK)
            names.push_back(archive_entry_pathname(e));
    }
    archive_read_free(a);
    return names;
}

// A hand-made archive: `add` writes its entries.
void make_archive(const std::string &path, const std::function<void(archive *)> &add) {
    archive *a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    // ASSERT_EQ inside a void helper returns only from make_archive, leaving no archive behind;
    // the test still records the failure.
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    add(a);
    archive_write_close(a);
    archive_write_free(a);
}

// Writes one entry. By default it is a regular file holding bytes; with AE_IFLNK it is a symbolic
// link; with a regular type and a link it is a hard link. Links get size 0 and no data.
void add_entry(archive *a, const std::string &name, const std::string &bytes = "x", mode_t type = AE_IFREG,
               const char *link = nullptr) {
    archive_entry *e = archive_entry_new();
    archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_filetype(e, type);
    archive_entry_set_perm(e, 0644);
    if (type == AE_IFLNK)
        archive_entry_set_symlink(e, link);
    if (type == AE_IFREG && link)
        archive_entry_set_hardlink(e, link);
    // For example, add_entry(a, "Data/Schedule/fine") writes a 1-byte entry holding "x".
    archive_entry_set_size(e, type == AE_IFREG && !link ? static_cast<la_int64_t>(bytes.size()) : 0);
    archive_write_header(a, e);
    if (type == AE_IFREG && !link)
        archive_write_data(a, bytes.data(), bytes.size());
    archive_entry_free(e);
}

// The month file that each test writes and then checks for.
const char *const kMonth = "Data/Schedule/MonthlyData/Sch_y2003_m3";
// The name holds a space and a non-ASCII byte, so the round trip must carry such names unchanged.
const char *const kPhoto = "Data/Server/SvrRoot/Images/Profiles/Jos\xE9 User0.GIF";

} // namespace

TEST(Backup, RoundTripIntoAFreshRootKeepsDataAndLeavesInstalledFilesOut) {
    InstallRoot root;
    TempDir out;
    const std::string installed = "Data/Server/SvrRoot/index.html";
    write_file(root / service::kInstallManifest, installed + "\n");
    // The length must be given because the bytes include zeros; built from a C string alone, the
    // value would stop at the first zero byte.
    write_file(root / kMonth, std::string("\x01\x00\x00\x00", 4) + "month bytes");
    // A lock file beside the month file, which the archive must not hold.
    write_file(root / (std::string(kMonth) + ".lck"), "");
    write_file(root / kPhoto, "GIF89a picture");
    write_file(root.ini("schedule_config.dat"), settings_bytes({{"ShowPage", "FALSE"}}));
    // An empty folder, which the restore must recreate even though it holds no file.
    fs::create_directories(root / "Data/Online/OnlineFiles/Empty Folder");

    const std::string archive = out / "office backup.tar.gz";
    {
        // The archive path is absolute, so the working folder is what tells write_backup which
        // root to read.
        InFolder here(root.path());
        EXPECT_GT(service::write_backup(archive), 3);
    }
    const auto names = entries_of(archive);
    auto holds = [&](const std::string &n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    EXPECT_TRUE(holds(kMonth));
    EXPECT_TRUE(holds(kPhoto));
    // The install manifest names this file, so the backup must leave it out.
    EXPECT_FALSE(holds(installed)) << "laid out by the install";
    EXPECT_FALSE(holds(std::string(kMonth) + ".lck"));
    for (const auto &n : names)
        EXPECT_FALSE(n.rfind("Data/Server/SvrRoot/cgi-bin/", 0) == 0 && n.size() > 28) << n;

    InstallRoot fresh;
    {
        InFolder here(fresh.path());
        EXPECT_GT(service::restore_backup(archive), 3);
    }
    EXPECT_EQ(read_file(fresh / kMonth), read_file(root / kMonth));
    EXPECT_EQ(read_file(fresh / kPhoto), "GIF89a picture");
    EXPECT_EQ(read_file(fresh.ini("schedule_config.dat")), read_file(root.ini("schedule_config.dat")));
    EXPECT_TRUE(fs::is_directory(fresh / "Data/Online/OnlineFiles/Empty Folder"));
    // No name starting with ".restore-" may remain in the root once the restore returns.
    for (const auto &e : fs::directory_iterator(fresh.path()))
        EXPECT_NE(e.path().filename().string().rfind(".restore-", 0), 0u) << "staging folder left behind";
}

TEST(Backup, HostileOrDamagedArchivesAreRefusedAndTheRootStaysAsItWas) {
    TempDir out;
    // A real backup, to cut short.
    InstallRoot source;
    write_file(source / kMonth, std::string(200000, 'm'));
    const std::string good = out / "good.tar.gz";
    {
        InFolder here(source.path());
        service::write_backup(good);
    }
    // The whole good archive as bytes; the truncated case writes only its first half.
    const std::string whole = read_file(good);

    struct Case {
        const char *name;
        std::function<void(const std::string &)> make;
        const char *says;
    };
    // The cases cover bytes that are not an archive, a cut archive, names outside Data/ (absolute,
    // with "..", or at the top level), link entries, and one entry more than kMaxRestoreEntries.
    const std::vector<Case> cases = {
        {"not an archive", [](const std::string &p) { write_file(p, "this is a letter, not a backup\n"); },
         "damaged"},
        {"truncated", [&](const std::string &p) { write_file(p, whole.substr(0, whole.size() / 2)); },
         "damaged"},
        {"absolute path",
         [](const std::string &p) { make_archive(p, [](archive *a) { add_entry(a, "/tmp/vv-evil"); }); },
         "below Data/"},
        {"climbing out",
         [](const std::string &p) {
             make_archive(p, [](archive *a) {
                 add_entry(a, "Data/Schedule/fine");
                 // The first entry is acceptable, so the refusal comes from the second, and
                 // nothing from the first may be left behind.
                 add_entry(a, "Data/../../vv-evil");
             });
         },
         "below Data/"},
        {"outside Data",
         [](const std::string &p) { make_archive(p, [](archive *a) { add_entry(a, "quorl_p1_v1"); }); },
         "below Data/"},
        {"symbolic link",
         [](const std::string &p) {
             make_archive(
                 p, [](archive *a) { add_entry(a, "Data/Schedule/link", "", AE_IFLNK, "/etc/passwd"); });
         },
         "not a plain file"},
        {"hard link",
         [](const std::string &p) {
             make_archive(
                 p, [](archive *a) { add_entry(a, "Data/Schedule/hard", "", AE_IFREG, "/etc/passwd"); });
         },
         "not a plain file"},
        {"too many entries",
         [](const std::string &p) {
             make_archive(p, [](archive *a) {
                 // i runs from 0 to kMaxRestoreEntries inclusive, which makes kMaxRestoreEntries +
                 // 1 entries, one past the limit.
                 for (long i = 0; i <= service::kMaxRestoreEntries; ++i)
                     add_entry(a, "Data/Many/f" + std::to_string(i));
             });
         },
         "more than"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own root holding one month file, so anything a case leaves behind
        // cannot carry into the next case.
        InstallRoot root;
        write_file(root / kMonth, "the office's own month");
        const std::string archive = out / (std::string(c.name) + ".tar.gz");
        c.make(archive);
        // Taken before the restore and compared after it: a refused archive must leave every file
        // and folder as it was.
        const auto before = snapshot(root.path());
        InFolder here(root.path());
        try {
            service::restore_backup(archive);
            // Reached only if restore_backup returned normally; every case must throw instead.
            ADD_FAILURE() << "restored";
        } catch (const BackupError &e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(snapshot(root.path()), before);
        // The absolute-path case names /tmp/vv-evil; that file must never be created.
        EXPECT_FALSE(fs::exists("/tmp/vv-evil"));
    }
}

TEST(Backup, RestoreIsRefusedWhileTheServerOfTheRootRuns) {
    InstallRoot root;
    TempDir out;
    InFolder here(root.path());
    // The backup is taken before the mark exists, so only the restore meets a running server.
    service::write_backup(out / "b.tar.gz");
    RunningServerMark server; // as a running server holds it
    // No other server holds the root, so the refusal below comes from this mark.
    ASSERT_FALSE(server.another_runs());
    write_file(root / kMonth, "newer");
    EXPECT_THROW(service::restore_backup(out / "b.tar.gz"), BackupError);
    // The newer content survives, which shows the refused restore wrote nothing.
    EXPECT_EQ(read_file(root / kMonth), "newer");
}

TEST(Backup, TakenWhileFiftyBookingsArriveRestoresEveryBookingFileWhole) {
    BookableSite root({VV_PROGRAM_TANDRIX});
    TempDir out;
    ServerProcess server(root, {"/r", "0", "127.0.0.1"});
    ASSERT_TRUE(server.online()) << server.err();

    std::vector<std::string> requests;
    for (int i = 0; i < 50; ++i) {
        // Two bookings a day over 25 days: i=0 gives day 1 from 8 to 10, i=1 gives day 1 from 13
        // to 15, and i=49 gives day 25 from 13 to 15, so no two bookings overlap.
        const int day = 1 + i / 2, from = i % 2 ? 13 : 8;
        requests.push_back(post("/cgi-bin/tandrix.exe?page=nrb4",
                                "frm_resource_name=1&" + form_when("from", 2003, 7, day, from, 0) + "&" +
                                    form_when("to", 2003, 7, day, from + 2, 0) +
                                    "&frm_resource_signoutunder=User+" + std::to_string(i) +
                                    "&frm_resource_notes="));
    }
    // Backups are taken over and over while the bookings are stored.
    std::atomic<bool> done{false};
    std::atomic<int> backups{0};
    std::thread backup_loop([&] {
        InFolder here(root.path());
        try {
            // The i == 0 test makes at least one backup, even if the bookings finish before the
            // loop starts.
            for (int i = 0; !done || i == 0; ++i) {
                // Backups alternate between b0 and b1, so while one file is being rewritten, the
                // other still holds a complete earlier backup.
                service::write_backup(out / ("b" + std::to_string(i % 2) + ".tar.gz"));
                ++backups;
            }
        } catch (const std::exception &e) {
            // An exception escaping the thread would end the program, so it is turned into a test
            // failure here.
            ADD_FAILURE() << "backup failed: " << e.what();
        }
    });
    const auto answers = send_at_once(server.port(), requests);
    // Set only after every answer has arrived; the loop finishes its current backup and then
    // stops.
    done = true;
    backup_loop.join();
    for (const auto &a : answers)
        EXPECT_EQ(a.status, 200);
    ASSERT_GE(backups.load(), 1);

    // The last backup taken, and each earlier one still on disk, restore whole.
    for (const char *name : {"b0.tar.gz", "b1.tar.gz"}) {
        // If only one backup was taken, b1 does not exist.
        if (!fs::exists(out / name))
            continue;
        SCOPED_TRACE(name);
        InstallRoot fresh({VV_PROGRAM_TANDRIX});
        {
            InFolder here(fresh.path());
            service::restore_backup(out / name);
        }
        // The board room's month path relative to the served root, placed under the fresh root.
        const std::string month = fresh / fs::relative(root.board_room_month(2003, 7), root.path()).string();
        // A backup taken before the first booking was stored has no month file, and that is
        // allowed.
        if (fs::exists(month)) {
            const auto items = load_time_items(month); // throws on a torn file
            // A backup taken mid-run may hold any number of the bookings up to fifty, but the file
            // must load.
            EXPECT_LE(items.size(), 50u);
        }
        // The fresh root is a plain install, so the served site's booking settings are written in
        // before the bookings page is requested.
        write_file(fresh.ini("resource_config.dat"), read_file(root.ini("resource_config.dat")));
        const auto page =
            run_cgi(fresh, "tandrix.exe", "page=bookings&frm_resourceindex=1&frm_month=7&frm_year=2003");
        EXPECT_EQ(page.exit_code, 0);
        EXPECT_EQ(page.out.find("could not be read"), std::string::npos);
    }
    // And a backup taken after all of them holds all fifty.
    InstallRoot fresh;
    {
        // Taken after the join and after all answers, so all fifty bookings are on disk.
        InFolder here(root.path());
        service::write_backup(out / "after.tar.gz");
    }
    InFolder here(fresh.path());
    service::restore_backup(out / "after.tar.gz");
    // The relative path resolves against the working folder, which is now the fresh root.
    EXPECT_EQ(load_time_items(fs::relative(root.board_room_month(2003, 7), root.path()).string()).size(), 50u);
}
