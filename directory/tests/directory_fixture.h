#pragma once
// Test fixtures of the directory: profiles built in code, record files and
// settings written into a temporary install root, and mulkett run as the web
// server runs it.
#include <string>
#include <utility>
#include <vector>

#include "directory/profile_database.h"
#include "testsupport/testsupport.h"

namespace vv::directory::test {

// A profile with the given names; the rest empty, no skills ("END LIST").
Profile person(const std::string& first, const std::string& last);
// The bytes of a record file holding `profiles` in order.
std::string record_file(const std::vector<Profile>& profiles);

// An install root with mulkett in its cgi-bin folder.
class Site : public vv::test::InstallRoot {
public:
    Site();
    std::string master() const { return path() + "/Data/Profiles/DataBase/MasterUser.dat"; }
    std::string skills() const { return path() + "/Data/Profiles/DataBase/Skills.dat"; }
    void write_profiles(const std::vector<Profile>& profiles) const;
    void write_config(const std::vector<std::pair<std::string, std::string>>& pairs) const;
    void write_appearance(const std::vector<std::pair<std::string, std::string>>& pairs) const;
    // Replaces a template of cgi-bin with `text`.
    void write_template(const std::string& name, const std::string& text) const;
    // Runs mulkett with `query` and, when non-empty, `body`; returns its
    // output after the header (and fails the test when the header is wrong).
    std::string page(const std::string& query, const std::string& body = "") const;
    vv::test::ProcessResult run(const std::string& query, const std::string& body = "") const;
};

} // namespace vv::directory::test
