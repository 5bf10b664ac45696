#include "webserver/headless_host.h"

int main(int argc, char** argv) { return vv::run_headless(argc, argv); }
