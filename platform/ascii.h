#pragma once
// Letter case and hexadecimal digits of single-byte text by ASCII rules alone:
// only A to Z and a to z are letters, so the Windows-1252 letters above 127
// keep their case whatever the locale.
#include <string>
#include <string_view>

namespace vv::platform {

inline char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// `text` with A to Z lowered.
inline std::string lowered_ascii(std::string_view text) {
    std::string out(text);
    for (char &c : out)
        c = lower_ascii(c);
    return out;
}

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i]))
            return false;
    return true;
}

// The value of a hexadecimal digit (0-9, A-F, a-f), or -1 for any other byte.
inline int hex_digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Appends `byte` as two hexadecimal digits, capitals unless `lower_case`.
inline void append_hex(std::string &out, unsigned char byte, bool lower_case = false) {
    const char *digits = lower_case ? "0123456789abcdef" : "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

} // namespace vv::platform
