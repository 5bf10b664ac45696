// quorl_p1_v1: the console window, or with --headless the web server alone.
#include <cstring>

#include "console/console_app.h"
#include "webserver/headless_host.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) return vv::run_headless(argc, argv);
    return vv::console::run_console(argc, argv);
}
