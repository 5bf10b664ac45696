/*
 * Builds extension and type pairs in order: the lines of a mime.types file first, then the
 * built-in table. In the file, lines that are empty or start with '#' are skipped. The first word
 * of each line is the type and each later word an extension, lowered. A missing or unreadable file
 * makes the read loop end at once, leaving only the built-ins. Duplicates are all kept; later
 * registrations are not filtered here.
 */
#include "platform/mime_types.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace vv::platform {

namespace {
const std::pair<const char*, const char*> kBuiltIn[] = {
    {"html", "text/html"},        {"htm", "text/html"},         {"css", "text/css"},
    {"js", "text/javascript"},    {"txt", "text/plain"},        {"xml", "text/xml"},
    {"gif", "image/gif"},         {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},
    {"png", "image/png"},         {"bmp", "image/bmp"},         {"ico", "image/x-icon"},
    {"svg", "image/svg+xml"},     {"pdf", "application/pdf"},   {"zip", "application/zip"},
    {"json", "application/json"}, {"doc", "application/msword"}, {"xls", "application/vnd.ms-excel"},
};

std::string lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 valid for std::tolower, whose result follows
    // the C locale.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

std::vector<std::pair<std::string, std::string>> content_type_registrations(
    const std::string& mime_types_file) {
    std::vector<std::pair<std::string, std::string>> list;
    std::ifstream in(mime_types_file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string type, ext;
        // A line holding only blanks yields no type and is skipped.
        if (!(words >> type)) continue;
        while (words >> ext) list.emplace_back(lower(ext), type);
    }
    for (const auto& [ext, type] : kBuiltIn) list.emplace_back(ext, type);
    return list;
}

} // namespace vv::platform
