// The headless host as its own small program, so that the server tests do not
// depend on the windowed console being built.
#include "webserver/headless_host.h"

int main(int argc, char** argv) { return vv::run_headless(argc, argv); }
