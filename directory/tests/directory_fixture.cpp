/*
 * Builds the profiles and record files the directory tests start from, and the Site helpers that
 * write records, settings and templates into the install root and run the program there. page runs
 * the program through run, expects exit code 0 and the HTML header, and returns only the text
 * after that header.
 */
#include "directory/tests/directory_fixture.h"

#include <gtest/gtest.h>

namespace vv::directory::test {

Profile person(const std::string& first, const std::string& last) {
    Profile p;
    p.first_name = first;
    p.last_name = last;
    // With an empty list, set_skills still puts the end marker in slot 0.
    set_skills(p, {});
    return p;
}

std::string record_file(const std::vector<Profile>& profiles) {
    std::string bytes;
    // Records are joined with no separator, so the file length is the record count times the
    // record size.
    for (const Profile& p : profiles) bytes += encode_profile(p);
    return bytes;
}

Site::Site() : InstallRoot({VV_PROGRAM_MULKETT}) {}

void Site::write_profiles(const std::vector<Profile>& profiles) const {
    vv::test::write_file(master(), record_file(profiles));
}

void Site::write_config(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    vv::test::write_file(ini("directory_config.dat"), vv::test::settings_bytes(pairs));
}

void Site::write_appearance(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    vv::test::write_file(ini("server_appearance.dat"), vv::test::settings_bytes(pairs));
}

void Site::write_template(const std::string& name, const std::string& text) const {
    vv::test::write_file(cgi_bin() + "/" + name, text);
}

vv::test::ProcessResult Site::run(const std::string& query, const std::string& body) const {
    return vv::test::run_cgi(*this, "mulkett.exe", query, body);
}

std::string Site::page(const std::string& query, const std::string& body) const {
    const vv::test::ProcessResult r = run(query, body);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string header = "Content-Type: text/html\r\n\r\n";
    EXPECT_EQ(r.out.substr(0, header.size()), header);
    // When the output is shorter than the header, the expectation above has already failed; an
    // empty page is returned here so that substr does not throw.
    return r.out.size() >= header.size() ? r.out.substr(header.size()) : "";
}

} // namespace vv::directory::test
