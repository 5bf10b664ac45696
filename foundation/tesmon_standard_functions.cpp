/*
 * Implements the shared conversions declared in the header: settings values, colours, dates in
 * words, tagged fields, URL texts, a file copy and a picture shrink. Integer and colour reading
 * both go through parse_integer. The colour functions share the kColourNames table in both
 * directions. The date texts are all built from DateTime::fields, and date_time_text and
 * event_date_time_text reuse date_text. No function keeps state between calls, so any of them may
 * be called in any order.
 */
#include "foundation/tesmon_standard_functions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/ascii.h"
#include "platform/paths.h"

namespace vv {

namespace {

using platform::equal_ignoring_case;

// The platform's integer reading: leading blanks, an optional sign, then
// decimal digits, or "$" / "0x" and hexadecimal digits (up to 32 bits, taken
// as two's complement). Anything else, or a decimal value out of range, fails.
bool parse_integer(std::string_view text, std::int32_t& result) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Nothing left after the blanks, sign or hex prefix fails, so "", "-" and "$" are rejected.
    if (i >= text.size()) return false;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = hex ? platform::hex_digit_value(text[i])
                          : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0) return false;
        value = value * (hex ? 16 : 10) + d;
        // The bound is checked after every digit, so the 64-bit value never overflows. The decimal
        // limit is 2147483648 so that "-2147483648" can pass, while "2147483648" is then rejected
        // by the check after the sign is applied.
        if (value > (hex ? 0xFFFFFFFFLL : 2147483648LL)) return false;
    }
    if (hex) {
        const auto bits = static_cast<std::uint32_t>(value);
        std::int32_t v = static_cast<std::int32_t>(bits);
        // Hex keeps the bit pattern: "$FFFFFFFF" reads as -1, and "-$1" takes 0u - 1 = 0xFFFFFFFF,
        // which is also -1.
        result = negative ? static_cast<std::int32_t>(0u - bits) : v;
        return true;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
    result = static_cast<std::int32_t>(value);
    return true;
}

struct NamedColour {
    const char* name;
    Colour value;
};

// Values are 0x00BBGGRR, so clRed is 0x0000FF and clBlue is 0xFF0000. Each name has a distinct
// value, so colour_to_text and colour_from_text give back what they were given for these sixteen.
constexpr NamedColour kColourNames[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080}, {"clGreen", 0x008000},   {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080}, {"clTeal", 0x808000},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},    {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},   {"clWhite", 0xFFFFFF},
};

std::string two_digits(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

} // namespace

// ---- Settings values

std::string bool_to_setting(bool flag) { return flag ? "TRUE" : "FALSE"; }

// Only "true" in any letter case counts; "1", "yes" or an empty text read as false.
bool setting_to_bool(std::string_view text) { return equal_ignoring_case(text, "true"); }

std::int32_t int_from_text(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    // Commas are dropped wherever they stand, so "1,234" and "1,2,34" both give 1234. A text that
    // cannot be read gives 0, the same as "0".
    for (char c : text)
        if (c != ',') digits += c;
    std::int32_t value = 0;
    return parse_integer(digits, value) ? value : 0;
}

std::string with_thousands(std::int64_t n) {
    const bool negative = n < 0;
    std::string digits = std::to_string(n);
    // The sign is stripped before grouping and put back at the end. For 1234567 the seven digits
    // get a comma before index 1 (6 left) and index 4 (3 left), giving "1,234,567".
    if (negative) digits.erase(0, 1);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// ---- Colours

Colour colour_from_text(std::string_view text) {
    for (const auto& named : kColourNames)
        if (equal_ignoring_case(text, named.name)) return named.value;
    std::int32_t value = 0;
    // Names are tried before numbers, letter case ignored. A negative decimal such as "-1" wraps
    // to 0xFFFFFFFF through the cast.
    return parse_integer(text, value) ? static_cast<Colour>(value) : 0;
}

std::string colour_to_text(Colour c) {
    for (const auto& named : kColourNames)
        if (named.value == c) return named.name;
    char buffer[16];
    // The "$" form is one that colour_from_text reads back as hexadecimal.
    std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<unsigned>(c));
    return buffer;
}

std::string colour_to_html(Colour c) {
    char buffer[8];
    // The low byte (red) is written first, so clRed 0x0000FF becomes "#FF0000".
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", static_cast<unsigned>(c & 0xFF),
                  static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
    return buffer;
}

// ---- Dates in words

std::string month_name_of(int month) {
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    // A month outside 1 to 12 gives an empty name, and date_text then starts with a space.
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::string month_name(DateTime d) { return month_name_of(d.fields().month); }

std::string date_text(DateTime d) {
    const DateTimeFields f = d.fields();
    char year[8];
    // The year is zero-padded to four digits (year 1 becomes "0001"), while the day is not padded.
    std::snprintf(year, sizeof year, "%04d", f.year);
    return month_name_of(f.month) + " " + std::to_string(f.day) + ", " + year;
}

std::string date_time_text(DateTime d) {
    const DateTimeFields f = d.fields();
    // Midnight shows as 12 am, noon as 12 pm, and 15:05 as 3:05 pm.
    const int hour12 = f.hour == 0 ? 12 : (f.hour > 12 ? f.hour - 12 : f.hour);
    return date_text(d) + " at " + std::to_string(hour12) + ":" + two_digits(f.minute) +
           (f.hour < 12 ? " am" : " pm");
}

std::string event_date_time_text(DateTime d) {
    const DateTimeFields f = d.fields();
    // Milliseconds are ignored, so 00:00:00.500 still shows the date alone.
    if (f.hour == 0 && f.minute == 0 && f.second == 0) return date_text(d);
    return date_time_text(d);
}

int days_in_month_of(int year, int month) {
    if (month == 2) return is_leap_year(year) ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    // Any month other than 2, 4, 6, 9 or 11, including invalid ones, counts as 31 days.
    return 31;
}

int days_in_month(DateTime d) {
    const DateTimeFields f = d.fields();
    return days_in_month_of(f.year, f.month);
}

bool at_or_before(DateTime a, DateTime b) {
    DateTimeFields x = a.fields(), y = b.fields();
    // Comparing the rounded calendar fields with milliseconds zeroed makes two values within the
    // same second count as equal, so the result is true.
    x.millisecond = y.millisecond = 0;
    const int ax[] = {x.year, x.month, x.day, x.hour, x.minute, x.second};
    const int bx[] = {y.year, y.month, y.day, y.hour, y.minute, y.second};
    for (int i = 0; i < 6; ++i)
        if (ax[i] != bx[i]) return ax[i] < bx[i];
    return true;
}

// ---- Tagged text

std::string tagged_value(std::string_view key, std::string_view text) {
    // Only the first occurrence of the marker is used. The value runs to the next tag mark or the
    // end of the text, and a missing key gives "".
    const std::string marker = tagged_field(key, ""); // 0xA1 key 0xA1
    const std::size_t at = text.find(marker);
    if (at == std::string_view::npos) return "";
    std::string_view rest = text.substr(at + marker.size());
    return std::string(rest.substr(0, rest.find(kTagMark)));
}

std::string tagged_field(std::string_view key, std::string_view value) {
    std::string out;
    out.reserve(key.size() + value.size() + 2);
    out += kTagMark;
    out += key;
    out += kTagMark;
    out += value;
    return out;
}

// ---- Web texts

namespace {

bool ascii_letter_or_digit(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::string url_encode_field(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (ascii_letter_or_digit(c)) {
            out += ch;
        } else {
            out += '%';
            // Every byte other than an ASCII letter or digit is escaped, including the space and
            // bytes above 127.
            platform::append_hex(out, c);
        }
    }
    return out;
}

std::string url_encode_plus(std::string_view text, bool upper_case_hex) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // ascii_letter_or_digit covers ASCII only, so accented code page 1252 letters are escaped.
        if (ascii_letter_or_digit(c) || std::string_view("!$'()*-.@_").find(ch) != std::string_view::npos) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // The flag is inverted because append_hex's third argument asks for small letters.
            platform::append_hex(out, c, !upper_case_hex);
        }
    }
    return out;
}

std::string url_decode_plus(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && i + 2 < text.size() && platform::hex_digit_value(text[i + 1]) >= 0 &&
                   platform::hex_digit_value(text[i + 2]) >= 0) {
            out += static_cast<char>(platform::hex_digit_value(text[i + 1]) * 16 +
                                     platform::hex_digit_value(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string encode_welcome_message(std::string_view text) { return url_encode_plus(text, true); }

std::string decode_welcome_message(std::string_view text) { return url_decode_plus(text); }

std::string ensure_http(std::string_view text) {
    if (text.find("://") != std::string_view::npos) return std::string(text);
    return "http://" + std::string(text);
}

bool allowed_site_link(std::string_view address) {
    const std::string low = platform::lowered_ascii(address);
    for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"})
        if (low.rfind(scheme, 0) == 0) return true;
    return false;
}

std::string spaces_to_hashes(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == ' ') c = '#';
    return out + "!";
}

// ---- Files, pictures and the local host

void copy_file(const std::string& source, const std::string& target) {
    // The whole source is held in memory before being written to the target.
    platform::write_file_atomic(target, platform::read_file(source));
}

Picture halve_picture(const Picture& picture) {
    // Pixels beyond the top-left 32 x 32 are never read, so a larger picture is cropped rather
    // than scaled.
    if (picture.width < 32 || picture.height < 32 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
        throw std::invalid_argument("halve_picture needs a picture of at least 32 x 32 pixels");
    Picture out;
    out.width = out.height = 16;
    out.pixels.resize(256);
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t p[] = {picture.at(2 * i, 2 * j), picture.at(2 * i + 1, 2 * j),
                                       picture.at(2 * i, 2 * j + 1), picture.at(2 * i + 1, 2 * j + 1)};
            std::uint32_t result = 0;
            // Each colour channel is averaged on its own and the division truncates, so 255, 255,
            // 255 and 0 give 191; the top byte stays zero.
            for (int shift : {16, 8, 0}) {
                std::uint32_t sum = 0;
                for (std::uint32_t px : p) sum += (px >> shift) & 0xFF;
                result |= (sum / 4) << shift;
            }
            out.pixels[static_cast<std::size_t>(j) * 16 + i] = result;
        }
    }
    return out;
}

} // namespace vv
