// quorl_p1_v1: the console window; with --headless the web server alone; with
// --install-service, --remove-service, --backup or --restore one command for
// running the intranet as a Linux service.
#include <cstring>

#include "console/console_app.h"
#include "service/service_commands.h"
#include "webserver/headless_host.h"

int main(int argc, char** argv) {
    if (const auto code = vv::service::run_service_command(argc, argv)) return *code;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) return vv::run_headless(argc, argv);
    return vv::console::run_console(argc, argv);
}
