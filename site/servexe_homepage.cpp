// The site's home page: the site frame with the home tab, and the company's
// welcome message at the top.
#include <optional>

#include "cgi/cgi_program.h"
#include "cgi/escape.h"
#include "foundation/data_paths.h"
#include "foundation/tesmon_standard_ini.h"
#include "foundation/tesmon_standard_functions.h"

namespace {

using namespace vv;

std::optional<std::string> home_tags(const cgi::FoundTag& tag) {
    if (tag.name == "WELCOMEMESSAGE") {
        const std::string stored = setting_in(settings_path(Base::Cgi, kServerConfigFile), "WMessage");
        return cgi::html_escape_lines(decode_welcome_message(stored));
    }
    return std::nullopt;
}

} // namespace

int main() {
    return cgi::run_cgi_program([] { return cgi::PageChoice{"style1_homepage_home.inc", {home_tags}}; });
}
