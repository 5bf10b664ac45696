// The profile reader over a record file and a skill file of any bytes: record
// count, single records (in range, past the end, the odd numbers), a search
// page with criteria taken from the file, the lists, and the record form
// (a decoded record must encode and decode to itself).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "directory/profile_database.h"
#include "platform/io_error.h"

using namespace vv::directory;

namespace {

void write(const char *name, const std::uint8_t *bytes, std::size_t size) {
    FILE *f = std::fopen(name, "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(bytes, 1, size, f);
    std::fclose(f);
}

DirectoryFiles files() {
    DirectoryFiles f;
    f.master = "MasterUser.dat";
    f.skills = "Skills.dat";
    f.photos = "Profiles\\";
    f.config = "directory_config.dat";
    return f;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char dir[] = "/tmp/vv_profile_fuzz_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
    // The record form of the input's first record, and the round trip.
    const std::string_view input(reinterpret_cast<const char *>(bytes), size);
    const Profile first = decode_profile(input);
    if (decode_profile(encode_profile(first)) != first)
        std::abort();
    skills_of(first);
    for (const Phone *p : {&first.home_phone, &first.work_phone, &first.cell_phone, &first.fax})
        phone_text(*p);

    // The files, as the pages read them.
    write("MasterUser.dat", bytes, size);
    write("Skills.dat", bytes, size);
    const DirectoryFiles f = files();
    try {
        const std::int64_t count = profile_count(f);
        for (std::int64_t n :
             {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, count, count + 1, count + 2})
            read_profile(f, n);
        search_page(f, first, 0);
        search_page(f, Profile{}, 3, 2);
        profile_names(f);
        profile_emails(f);
        custom_field_names(f, "User Defined");
        skill_names(f);
        for (const Skill &s : read_skills(f))
            skill_comments(f, s.name);
    } catch (const vv::EInOutError &) {
    }
    return 0;
}
