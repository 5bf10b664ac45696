#pragma once
// Start of the windowed console: own folder current, single instance,
// splash, main window, message loop.
namespace vv::console {
int run_console(int argc, char** argv);
}
