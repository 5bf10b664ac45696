// The headless host as its own small program, so that the server tests do not
// depend on the windowed console being built.
//
// The tests' seam: while the file named by VV_TEST_REFUSE_THREADS exists,
// every thread the server tries to start is refused, as the system refuses
// one when it is out of memory or threads.
#include <cstdlib>
#include <unistd.h>

#include "webserver/headless_host.h"
#include "webserver/xBase.h"

namespace {
const char* refuse_file = nullptr;
bool refuse_thread() { return ::access(refuse_file, F_OK) == 0; }
} // namespace

int main(int argc, char** argv) {
    if ((refuse_file = std::getenv("VV_TEST_REFUSE_THREADS"))) vv::web::thread_start_refused = &refuse_thread;
    return vv::run_headless(argc, argv);
}
