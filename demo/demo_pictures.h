#pragma once
// Pictures of the demo content, drawn in code and written as GIF files
// (giflib): employee portraits, the company logo and small file icons.
#include <string>

namespace vv::demo {

// A 120 by 150 head-and-shoulders portrait; `n` picks the colours.
void write_portrait(const std::string &native_path, int n);
// A 130 by 80 company logo.
void write_logo(const std::string &native_path);
// A 16 by 16 document icon; `n` picks its colour.
void write_file_icon(const std::string &native_path, int n);

} // namespace vv::demo
