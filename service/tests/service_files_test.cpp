// The system service: the unit and logrotate files it installs, the commands
// it runs, and what it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "platform/process.h"
#include "service/system_service.h"
#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using namespace vv;
using namespace vv::test;

namespace {

// Runs the service commands against folders in a temporary directory, with a runner that records
// each argv instead of running it.
struct Fixture {
    TempDir dir;
    service::ServicePlan plan;
    std::vector<std::vector<std::string>> commands;
    // id exits with 1 by default, so install sees no user and has to create one.
    int id_exit = 1; // the user does not exist yet
    // The lambda refers to this Fixture's commands and id_exit through this; every command other
    // than id reports success.
    service::RunCommand run = [this](const std::vector<std::string> &argv) {
        commands.push_back(argv);
        return argv[0] == "id" ? id_exit : 0;
    };
    explicit Fixture(const std::string &root_name = "office intranet") {
        // The default root name holds a space, which tests the quoting of the program path in the
        // unit.
        plan.root = dir / root_name;
        plan.program = plan.root + "/quorl_p1_v1";
        plan.unit_folder = dir / "units";
        plan.logrotate_folder = dir / "logrotate";
        for (const auto &f : {plan.root + "/Data/Server", plan.unit_folder, plan.logrotate_folder})
            fs::create_directories(f);
        write_file(plan.program, "#!/bin/sh\n");
        ::chmod(plan.program.c_str(), 0755);
    }
};

// Matches whole lines: the added leading "\n" lets the first line match, and each line must end in
// a newline. In "Ab\nB\n", "Ab" and "B" are lines but "A" is not.
bool has_line(const std::string &text, const std::string &line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

} // namespace

TEST(SystemService, InstallWritesUnitAndLogrotateAndEnablesTheService) {
    Fixture f;
    std::string report;
    ASSERT_EQ(service::install_service(f.plan, f.run, report), 0) << report;

    const std::string unit = read_file(service::unit_file(f.plan));
    // The program path is quoted because the root name contains a space.
    EXPECT_TRUE(has_line(unit, "ExecStart=\"" + f.plan.program + "\" --headless /r")) << unit;
    EXPECT_TRUE(has_line(unit, "WorkingDirectory=" + f.plan.root));
    EXPECT_TRUE(has_line(unit, "User=vuriruri"));
    EXPECT_TRUE(has_line(unit, "Restart=on-failure"));
    EXPECT_TRUE(has_line(unit, "WantedBy=multi-user.target"));
    const std::string rotate = read_file(service::logrotate_file(f.plan));
    EXPECT_TRUE(has_line(rotate, "\"" + f.plan.root + "/Data/Server/access_log\""));
    EXPECT_NE(rotate.find("systemctl reload vuriruri-veltrane.service"), std::string::npos);

    // The exact order: check for the user, create it, give Data/ to it, reload systemd, then
    // enable and start the service.
    const std::vector<std::vector<std::string>> expected = {
        {"id", "-u", "vuriruri"},
        {"useradd", "--system", "--no-create-home", "--home-dir", f.plan.root, "--shell", "/usr/sbin/nologin",
         "vuriruri"},
        {"chown", "-R", "vuriruri:vuriruri", f.plan.root + "/Data"},
        {"systemctl", "daemon-reload"},
        {"systemctl", "enable", "--now", "vuriruri-veltrane.service"},
    };
    EXPECT_EQ(f.commands, expected);

    // systemd itself accepts the unit, where it is on this machine.
    if (fs::exists("/usr/bin/systemd-analyze")) {
        const std::string copy = f.dir / "vuriruri-veltrane.service";
        fs::copy_file(service::unit_file(f.plan), copy);
        const auto r = run_process("/usr/bin/systemd-analyze", {"verify", copy}, f.dir.path(),
                                   {{"SYSTEMD_LOG_LEVEL", "warning"}});
        // An unknown user is the only thing it may mention: the test did not create one.
        std::string complaints;
        // stderr lines that mention vuriruri are allowed; any other non-empty line counts as a
        // complaint.
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);)
            if (line.find("vuriruri") == std::string::npos && !line.empty())
                complaints += line + "\n";
        EXPECT_EQ(complaints, "") << r.err;
    }

    std::string removed;
    // remove_service runs with the same recorder and must delete both files.
    EXPECT_EQ(service::remove_service(f.plan, f.run, removed), 0);
    EXPECT_FALSE(fs::exists(service::unit_file(f.plan)));
    EXPECT_FALSE(fs::exists(service::logrotate_file(f.plan)));
}

TEST(SystemService, AnExistingUserIsKeptAndAFailedStepStopsTheInstall) {
    Fixture f;
    // id succeeds, so the user already exists and useradd must not run.
    f.id_exit = 0;
    f.run = [&f](const std::vector<std::string> &argv) {
        f.commands.push_back(argv);
        if (argv[0] == "id")
            return 0;
        // chown fails, so install must stop with 1 and a report naming that step.
        return argv[0] == "chown" ? 1 : 0;
    };
    std::string report;
    EXPECT_EQ(service::install_service(f.plan, f.run, report), 1);
    EXPECT_NE(report.find("chown failed"), std::string::npos);
    for (const auto &c : f.commands)
        EXPECT_NE(c[0], "useradd");
    // The unit is not written when a step before it has failed.
    EXPECT_FALSE(fs::exists(service::unit_file(f.plan)));
}

TEST(SystemService, RootsAndUsersThatWouldChangeTheUnitAreRefused) {
    // Each root name holds a character that would change a unit line: a quote, a newline, a
    // dollar, a percent or a backslash.
    for (const std::string root : {"quote\"d", "new\nline", "dollar$HOME", "per%cent", "back\\slash"}) {
        Fixture f(root);
        std::string report;
        EXPECT_EQ(service::install_service(f.plan, f.run, report), 1) << root;
        // Refused before any command runs.
        EXPECT_TRUE(f.commands.empty()) << root;
        EXPECT_FALSE(fs::exists(service::unit_file(f.plan))) << root;
    }
    Fixture f;
    // A user name holding a newline would add a line of its own to the unit.
    f.plan.user = "root\nExecStartPre=/bin/evil";
    std::string report;
    EXPECT_EQ(service::install_service(f.plan, f.run, report), 1);
    EXPECT_TRUE(f.commands.empty());
}

TEST(SystemService, TheProgramSaysWhatIsNeededWithoutRootRights) {
    if (::geteuid() != 0) {
        // Without root rights, the program itself must refuse with exit code 1.
        const auto r = run_process(VV_PROGRAM_QUORL_P1_V1, {"--install-service"}, "/", {});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find("needs root rights"), std::string::npos) << r.err;
        return;
    }
    // As root: the same check, made as an unprivileged user where one exists.
    if (platform::run_command({"id", "-u", "nobody"}) != 0)
        GTEST_SKIP() << "no unprivileged user";
    TempDir dir;
    fs::copy_file(VV_PROGRAM_QUORL_P1_V1, dir / "quorl_p1_v1");
    ::chmod(dir.path().c_str(), 0755);
    const auto r = run_process("/usr/sbin/runuser",
                               {"-u", "nobody", "--", dir / "quorl_p1_v1", "--install-service"}, "/", {});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("needs root rights"), std::string::npos) << r.err;
}

TEST(ServiceCommands, BackupAndRestoreNameTheirFileFromWhereTheyWereTyped) {
    InstallRoot root;
    TempDir elsewhere;
    fs::copy_file(VV_PROGRAM_QUORL_P1_V1, root / "quorl_p1_v1");
    write_file(root / "Data/Schedule/MonthlyData/Sch_y2003_m3", "events");

    // The relative archive name resolves against the folder the command runs in, not against the
    // root.
    const auto backup =
        run_process(root / "quorl_p1_v1", {"--backup", "office.tar.gz"}, elsewhere.path(), {});
    EXPECT_EQ(backup.exit_code, 0) << backup.err;
    EXPECT_NE(backup.out.find("Backed up"), std::string::npos);
    ASSERT_TRUE(fs::exists(elsewhere / "office.tar.gz"));

    // Changed after the backup, so a working restore shows by bringing back "events".
    write_file(root / "Data/Schedule/MonthlyData/Sch_y2003_m3", "changed later");
    const auto restore =
        run_process(root / "quorl_p1_v1", {"--restore", "office.tar.gz"}, elsewhere.path(), {});
    EXPECT_EQ(restore.exit_code, 0) << restore.err;
    EXPECT_EQ(read_file(root / "Data/Schedule/MonthlyData/Sch_y2003_m3"), "events");

    write_file(elsewhere / "letter.txt", "not a backup");
    // A file that is not a backup is refused with exit code 1, and the data stays as restored.
    const auto refused = run_process(root / "quorl_p1_v1", {"--restore", "letter.txt"}, elsewhere.path(), {});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("Restore refused: "), std::string::npos) << refused.err;
    EXPECT_EQ(read_file(root / "Data/Schedule/MonthlyData/Sch_y2003_m3"), "events");

    // --backup without a file name exits with 2.
    const auto usage = run_process(root / "quorl_p1_v1", {"--backup"}, elsewhere.path(), {});
    EXPECT_EQ(usage.exit_code, 2);
}
