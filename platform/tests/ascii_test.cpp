/*
 * Tests the ASCII helpers by checking every byte value. Only A to Z are lowered, case-blind
 * comparison folds only those letters, and hex digits are parsed and written in both cases.
 */
#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <string>

using namespace vv::platform;

TEST(Ascii, LowersOnlyTheAsciiLetters) {
    EXPECT_EQ(lowered_ascii("Hello WORLD @[`{ 09"), "hello world @[`{ 09");
    // Windows-1252 capitals (É, Ö) and other high bytes are left alone.
    EXPECT_EQ(lowered_ascii("\xC9T\xC9 \xD6L"), "\xC9t\xC9 \xD6l");
    // The loop covers all 256 byte values, including those that are negative as char. Only 65 to
    // 90 may change, each by +32, so 'A' (65) becomes 'a' (97).
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        EXPECT_EQ(lower_ascii(ch), c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : ch) << c;
    }
}

// The case "a[" against "A{" guards against folding by bit 0x20 alone. '[' (0x5B) and '{' (0x7B)
// differ only in that bit, yet they are not letters.
TEST(Ascii, ComparesIgnoringTheCaseOfAsciiLettersOnly) {
    struct Case {
        const char *a;
        const char *b;
        bool equal;
    } cases[] = {
        {"clNavy", "CLNAVY", true},
        {"TRUE", "true", true},
        {"", "", true},
        {"true", "true ", false},
        {"\xC9t\xC9", "\xE9t\xE9", false}, // É and é are different bytes
        {"a[", "A{", false},
        {"Server_Config.DAT", "server_config.dat", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << " ~ " << c.b;
}

TEST(Ascii, HexDigitsBothWays) {
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        int expected = -1;
        if (c >= '0' && c <= '9')
            expected = c - '0';
        if (c >= 'A' && c <= 'F')
            expected = c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            expected = c - 'a' + 10;
        EXPECT_EQ(hex_digit_value(ch), expected) << c;

        // The default gives upper-case digits and `true` gives lower case. The round trip must
        // rebuild c, for example 0xE9 gives "E9", and 14*16+9 is 233.
        std::string upper, lower;
        append_hex(upper, static_cast<unsigned char>(c));
        append_hex(lower, static_cast<unsigned char>(c), true);
        ASSERT_EQ(upper.size(), 2u);
        EXPECT_EQ(hex_digit_value(upper[0]) * 16 + hex_digit_value(upper[1]), c);
        EXPECT_EQ(lowered_ascii(upper), lower);
    }
    // The output shows that append_hex adds after the existing text and can switch case per call.
    std::string out = "%";
    append_hex(out, 0xE9);
    append_hex(out, 0x0A, true);
    EXPECT_EQ(out, "%E90a");
}
