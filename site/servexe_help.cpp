// The site's help page for intranet users: what each tab of the site offers.
#include "cgi/cgi_program.h"

int main() {
    return vv::cgi::run_cgi_program([] { return vv::cgi::PageChoice{"style1_help_home.inc", {}}; });
}
