#pragma once
// Runs the web server without a window: quorl_p1_v1 --headless [/r] [port] [address].
namespace vv {
// Takes the program's full argument list; options beginning with "--"
// (such as "--headless") are ignored. Returns the process exit code.
int run_headless(int argc, char** argv);
}  // namespace vv
