#pragma once
// A temporary install root with tandrix.exe in its cgi-bin folder, and the
// helpers the tests use to build its resource and booking files.
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/time_items.h"
#include "resources/resource_store.h"
#include "testsupport/testsupport.h"

namespace vv::test {

DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

class TandrixRoot : public InstallRoot {
public:
    TandrixRoot();

    void set_make_booking(bool allowed) const;
    void write_resources(const std::vector<resources::Resource>& list) const;
    std::string list_file() const;
    // The native path of a booking file.
    std::string booking_file(const std::string& name, int year, int month) const;
    void write_bookings(const std::string& name, int year, int month, const std::vector<TimeItem>& items) const;
    std::vector<TimeItem> read_bookings(const std::string& name, int year, int month) const;
    // Replaces a template of the cgi-bin folder.
    void use_template(const std::string& file, const std::string& text) const;

    // Runs tandrix.exe; returns the page after the header (the test fails
    // when the header is missing or the program did not end normally).
    std::string page(const std::string& query, const std::string& body = "") const;
    // Every file under Data/ with its size and content, to show that a
    // request wrote nothing.
    std::string snapshot() const;
};

TimeItem booking(const std::string& signed_out_under, const std::string& notes, DateTime start, DateTime end);
resources::Resource resource(const std::string& name, const std::string& description = "",
                             const std::string& web_picture = "");

} // namespace vv::test
