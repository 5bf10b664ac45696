#pragma once
// A temporary install root made the current folder for one console test, as
// the console makes its own folder current at start; the settings store
// forgets what it read before and after. Header-only.
#include <string>
#include <vector>

#include "foundation/tesmon_standard_ini.h"
#include "testsupport/testsupport.h"

namespace vv::test {

class ConsoleRoot : public InstallRoot {
public:
    explicit ConsoleRoot(const std::vector<std::string>& programs = {}) : InstallRoot(programs), here_(path()) {
        reset_settings_store();
    }
    ~ConsoleRoot() { reset_settings_store(); }

private:
    InFolder here_;  // given back before the folder is removed
};

} // namespace vv::test
