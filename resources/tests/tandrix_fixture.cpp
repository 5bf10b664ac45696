/*
 * Builds a temporary install root for tandrix.exe: the resource database and monthly-data folders,
 * plus a settings file that turns on showing, viewing and booking. Resources are written as one
 * list file of encoded records laid end to end. Bookings go to one file per resource and month,
 * whose name joins the platform-encoded resource name, the year and the month. page() runs the
 * program as a CGI process and strips the HTML header and the trailing CR LF. snapshot() gathers
 * every file under Data/ so tests can compare before and after a request.
 */
#include "resources/tests/tandrix_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.h"

namespace fs = std::filesystem;

namespace vv::test {

// Builds the time from its fields; the last field is always 0.
DateTime at(int y, int mo, int d, int h, int mi, int s) { return DateTime::from_fields({y, mo, d, h, mi, s, 0}); }

TandrixRoot::TandrixRoot() : InstallRoot({VV_PROGRAM_TANDRIX}) {
    fs::create_directories(path() + "/Data/Resources/DataBase");
    fs::create_directories(path() + "/Data/Resources/MonthlyData");
    // Every test starts with ShowPage, ViewBooking and MakeBooking all TRUE; tests that need less
    // overwrite this file.
    set_make_booking(true);
}

void TandrixRoot::set_make_booking(bool allowed) const {
    write_file(ini("resource_config.dat"),
               settings_bytes({{"ShowPage", "TRUE"}, {"ViewBooking", "TRUE"}, {"MakeBooking", allowed ? "TRUE" : "FALSE"}}));
}

std::string TandrixRoot::list_file() const { return path() + "/Data/Resources/DataBase/ResourceMaster.dat"; }

void TandrixRoot::write_resources(const std::vector<resources::Resource>& list) const {
    std::string bytes;
    for (const auto& r : list) bytes += resources::encode_resource(r);
    write_file(list_file(), bytes);
}

std::string TandrixRoot::booking_file(const std::string& name, int year, int month) const {
    // The month is not zero-padded: year 2030 and month 5 end the path in "_y2030_m5".
    return path() + "/Data/Resources/MonthlyData/r" + platform::component(name) + "_y" + std::to_string(year) + "_m" +
           std::to_string(month);
}

void TandrixRoot::write_bookings(const std::string& name, int year, int month, const std::vector<TimeItem>& items) const {
    write_file(booking_file(name, year, month), encode_time_items(items));
}

std::vector<TimeItem> TandrixRoot::read_bookings(const std::string& name, int year, int month) const {
    const std::string file = booking_file(name, year, month);
    // A missing file reads as no bookings rather than failing the test.
    return exists(file) ? decode_time_items(read_file(file)) : std::vector<TimeItem>{};
}

void TandrixRoot::use_template(const std::string& file, const std::string& text) const {
    write_file(cgi_bin() + "/" + file, text);
}

std::string TandrixRoot::page(const std::string& query, const std::string& body) const {
    const auto result = run_cgi(*this, "tandrix.exe", query, body);
    EXPECT_EQ(result.exit_code, 0) << "signal " << result.signal << "\n" << result.err;
    const std::string header = "Content-Type: text/html\r\n\r\n";
    EXPECT_EQ(result.out.substr(0, header.size()), header);
    // Output shorter than the header plus CR LF gives an empty page, so the substr below never
    // runs past the end.
    if (result.out.size() < header.size() + 2) return "";
    // The page is written as one line: drop its closing CR LF.
    return result.out.substr(header.size(), result.out.size() - header.size() - 2);
}

std::string TandrixRoot::snapshot() const {
    std::string s;
    std::vector<std::string> names;
    // The paths are sorted below so that two snapshots compare the same whatever order the
    // directory walk gives.
    for (const auto& e : fs::recursive_directory_iterator(path() + "/Data"))
        if (e.is_regular_file()) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    for (const auto& n : names) s += n + "\n" + read_file(n) + "\n";
    return s;
}

TimeItem booking(const std::string& signed_out_under, const std::string& notes, DateTime start, DateTime end) {
    TimeItem item;
    item.text = resources::booking_text(signed_out_under, notes);
    item.start = start;
    item.end = end;
    return item;
}

resources::Resource resource(const std::string& name, const std::string& description, const std::string& web_picture) {
    return resources::Resource{"Meeting Room", name, "", web_picture, description};
}

} // namespace vv::test
