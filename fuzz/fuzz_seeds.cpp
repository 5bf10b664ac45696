// Writes starting inputs for the binary readers, made with the system's own
// writers: time-item files and profile records. Usage: fuzz_seeds FOLDER
// (files go to FOLDER/time_items_fuzzer and FOLDER/profile_fuzzer).
#include <cstdio>
#include <filesystem>
#include <string>

#include "directory/profile_database.h"
#include "foundation/time_items.h"

namespace {

// Creates any missing parent folders first, then writes the bytes in binary mode so they reach the
// file exactly; a file that cannot be opened stops the whole run with std::runtime_error.
void put(const std::filesystem::path &file, const std::string &bytes) {
    std::filesystem::create_directories(file.parent_path());
    FILE *f = std::fopen(file.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + file.string());
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

int main(int argc, char **argv) {
    // Exactly one argument, the output folder, is accepted; anything else prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];

    // The one list grows between writes, so "empty" holds no item, "one" the added item and "two"
    // that item plus the older form below.
    std::vector<vv::TimeItem> items;
    put(out / "time_items_fuzzer" / "empty", vv::encode_time_items(items));
    vv::add_time_item(items,
                      "\xA1"
                      "TYPE\xA1"
                      "meeting\xA1"
                      "NAME\xA1"
                      "Budget",
                      vv::DateTime::from_date(2003, 3, 7), vv::DateTime::from_date(2003, 3, 8));
    put(out / "time_items_fuzzer" / "one", vv::encode_time_items(items));
    // An older item form and dates far outside the calendar's years.
    vv::TimeItem old;
    old.text = "booked";
    old.start.days = -700000.5;
    old.end.days = 3000000.25;
    // Version 100 makes the encoder leave out extra_value, so this seed covers the shorter item
    // layout beside the version-110 one.
    old.version = 100;
    old.extra_text = "x";
    items.push_back(old);
    put(out / "time_items_fuzzer" / "two", vv::encode_time_items(items));

    vv::directory::Profile p;
    p.first_name = "Ada";
    p.last_name = "Lovelace";
    p.company = "Engines";
    p.job_description = "line one\r\nline two";
    p.work_phone.code = 1;
    p.work_phone.parts = {"555", "123", "4567", "89", ""};
    p.birth_day = 10;
    p.birth_month = 11;
    p.birth_year = 1815;
    // Skills go through set_skills, not a field of the profile, so the seed holds them in the form
    // the writer produces.
    vv::directory::set_skills(p, {"Mathematics", "Poetry"});
    p.custom_names[0] = "Desk";
    p.custom_values[0] = "4B";
    const std::string record = vv::directory::encode_profile(p);
    put(out / "profile_fuzzer" / "one", record);
    // Joins a full record, the record of a default Profile, at most the first 100 bytes of the
    // full record, and lines in the skill file's form, so one file covers several records, a
    // cut-off record and skill lines.
    put(out / "profile_fuzzer" / "two_and_a_half", record + vv::directory::encode_profile({}) +
                                                       record.substr(0, 100) +
                                                       "SKILL:Poetry\r\ncomment\r\nSKILL:Mathematics\r\n");
    return 0;
}
