#pragma once
// Small conversions shared by every program: settings values, colours, dates
// in words, tagged text, web texts, and a few file, picture and host helpers.
// Texts are single-byte (Windows ANSI, code page 1252).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/date_time.h"

namespace vv {

// Settings values
std::string bool_to_setting(bool flag);          // "TRUE" / "FALSE"
bool setting_to_bool(std::string_view text);     // lowered == "true"
std::int32_t int_from_text(std::string_view text); // "," removed; "$" hex; invalid -> 0
std::string with_thousands(std::int64_t n);      // 1234567 -> "1,234,567"

// Colours: a colour is 0x00BBGGRR (red in the low byte).
using Colour = std::uint32_t;
Colour colour_from_text(std::string_view text);  // "clNavy", "$0080FF00", "255"; invalid -> 0
std::string colour_to_text(Colour c);            // the colour-name form: "clNavy" or "$00BBGGRR"
std::string colour_to_html(Colour c);            // "#RRGGBB"

// Dates in words
std::string month_name(DateTime d);              // "March"
std::string month_name_of(int month);            // 1..12 -> "January".."December"
std::string date_text(DateTime d);               // "March 7, 2003"
std::string date_time_text(DateTime d);          // "March 7, 2003 at 3:05 pm"
std::string event_date_time_text(DateTime d);    // date alone at 00:00:00
int days_in_month(DateTime d);
int days_in_month_of(int year, int month);
bool at_or_before(DateTime a, DateTime b);       // compared to the second

// Tagged text: fields written as 0xA1 key 0xA1 value.
inline constexpr char kTagMark = '\xA1';
std::string tagged_value(std::string_view key, std::string_view text);
std::string tagged_field(std::string_view key, std::string_view value); // 0xA1 key 0xA1 value

// Web texts
std::string url_encode_field(std::string_view text);
// The plus form: letters, digits and ! $ ' ( ) * - . @ _ stay, a space
// becomes "+", every other byte "%" and two hexadecimal digits (small
// letters unless `upper_case_hex`).
std::string url_encode_plus(std::string_view text, bool upper_case_hex = false);
// Reading the form encoding: "+" becomes a space, "%%" a "%", "%" and two
// hexadecimal digits that byte; everything else (a "%" without two digits
// included) stays as it is.
std::string url_decode_plus(std::string_view text);
// The welcome message's one-line stored form (WMessage), both ways.
std::string encode_welcome_message(std::string_view text);
std::string decode_welcome_message(std::string_view text);
std::string ensure_http(std::string_view text);
// Whether an address from a data file may be opened as a link: only http,
// https, ftp and mailto addresses (letter case ignored); others are shown only.
bool allowed_site_link(std::string_view address);
std::string spaces_to_hashes(std::string_view text);

// Files, pictures and the local host (console only)
void copy_file(const std::string& source, const std::string& target); // system paths; EInOutError

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // row-major, 0x00RRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// 16 x 16 picture from one of at least 32 x 32 (each channel: sum of the
// 2 x 2 block / 4). Raises std::invalid_argument for a smaller picture.
Picture halve_picture(const Picture& picture);

struct HostAddress {
    bool ok = false;
    std::string name, address, error;
};
HostAddress local_host_address();
std::string local_address();
std::string local_host_name();

} // namespace vv
