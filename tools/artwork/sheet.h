#pragma once
#include <string>

namespace artwork {
// Lays every picture found below `folder` out on one PNG, enlarged by
// `zoom`, each over a light and a dark backdrop with its name beneath, for
// reviewing the artwork at a glance.
void contact_sheet(const std::string &folder, const std::string &out_png, int zoom);
} // namespace artwork
