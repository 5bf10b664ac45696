/*
 * Tests FileLock. Threads in several processes bump a shared counter file under the lock and no
 * update may be lost, and a lock in a missing folder must throw EInOutError.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/io_error.h"
#include "platform/paths.h"
#include "testsupport/testsupport.h"

using namespace vv::platform;

namespace {

// An unprotected read-modify-write of a counter file, made slow enough that
// two unserialised writers would lose updates.
void increment_under_lock(const std::string& path) {
    // The lock lives until the function returns, so it covers the read, the pause and the write as
    // one step.
    FileLock lock(path);
    std::string text;
    read_file_if_exists(path, text);
    const int value = text.empty() ? 0 : std::stoi(text);
    usleep(200);
    write_file_atomic(path, std::to_string(value + 1));
}

} // namespace

TEST(FileLock, SerialisesThreadsAndProcesses) {
    vv::test::TempDir dir;
    const std::string counter = dir / "counter";
    // The counter must reach 4 × 4 × 15 = 240. Any two overlapping increments would leave it
    // lower.
    constexpr int kProcesses = 4, kThreads = 4, kRounds = 15;

    const int failed = vv::test::run_in_processes(kProcesses, kThreads, [&](int, int) {
        for (int r = 0; r < kRounds; ++r) increment_under_lock(counter);
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(read_file(counter), std::to_string(kProcesses * kThreads * kRounds));
}

TEST(FileLock, MissingFolderRaisesTheInputOutputError) {
    vv::test::TempDir dir;
    // The lock file cannot be made in a folder that does not exist, so the constructor throws
    // instead of running unlocked.
    EXPECT_THROW(FileLock(dir / "missing/data.dat"), vv::EInOutError);
}
