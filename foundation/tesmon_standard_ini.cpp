#include "foundation/tesmon_standard_ini.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/paths.h"

namespace vv {

namespace {

using platform::equal_ignoring_case;

struct SettingsStore {
    std::string current;                // path as the caller gave it
    std::vector<std::string> key_lines; // whole key lines, markers included
    std::vector<std::string> values;    // value of the key line at the same position
};

SettingsStore& store() {
    static SettingsStore instance;
    return instance;
}

std::string key_line(const std::string& name) { return "\xA1<" + name + ">\xA1"; }

// Splits file text into lines; CR LF, LF and a lone CR all end a line, and a
// line end after the last line does not start another one.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The pairs of a file: a key line, then its value line (empty when the file
// ends after a key line). The key line's markers are not verified.
void parse_pairs(std::string_view text, std::vector<std::string>& keys, std::vector<std::string>& values) {
    keys.clear();
    values.clear();
    const std::vector<std::string_view> lines = split_lines(text);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        keys.emplace_back(lines[i]);
        values.emplace_back(i + 1 < lines.size() ? lines[i + 1] : std::string_view());
    }
}

// Reads the file, creating it empty when it is missing.
std::string read_or_create(const std::string& path) {
    std::string bytes;
    if (!platform::read_file_if_exists(path, bytes)) platform::write_file_synced(path, "");
    return bytes;
}

bool has_line_break(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

} // namespace

void select_settings_file(const std::string& path) {
    SettingsStore& s = store();
    if (!s.current.empty() && path == s.current) return;
    s.current = path;
    s.key_lines.clear();
    s.values.clear();
    if (path.empty()) return;
    const std::string bytes = read_or_create(path);
    parse_pairs(bytes, s.key_lines, s.values);
}

bool settings_file_selected() { return !store().current.empty(); }

std::string read_setting(const std::string& name) {
    const SettingsStore& s = store();
    const std::string wanted = key_line(name);
    for (std::size_t i = 0; i < s.key_lines.size(); ++i)
        if (equal_ignoring_case(s.key_lines[i], wanted)) return s.values[i];
    return "";
}

// The file is read afresh, the pair of the key (in any letter case) dropped,
// the pair appended at the end, and the whole text written to "F.tmp" and
// renamed over F, so that F is always either the old or the new file.
void write_setting(const std::string& name, const std::string& value) {
    SettingsStore& s = store();
    if (s.current.empty()) return;
    if (has_line_break(name) || has_line_break(value))
        throw std::invalid_argument("A setting cannot hold a line break");

    const std::string wanted = key_line(name);
    std::vector<std::string> keys, values;
    parse_pairs(read_or_create(s.current), keys, values);

    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (equal_ignoring_case(keys[i], wanted)) continue;
        text += keys[i];
        text += "\r\n";
        text += values[i];
        text += "\r\n";
    }
    text += wanted + "\r\n" + value + "\r\n";

    const std::string temp = s.current + ".tmp";
    platform::write_file_synced(temp, text);
    platform::rename_replace(temp, s.current);
    parse_pairs(text, s.key_lines, s.values);
}

void reset_settings_store() {
    SettingsStore& s = store();
    s.current.clear();
    s.key_lines.clear();
    s.values.clear();
}

std::string setting_in(const std::string& path, const std::string& name) {
    select_settings_file(path);
    return read_setting(name);
}

} // namespace vv
