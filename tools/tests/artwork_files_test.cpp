// The installation set carries every picture the site and the console ask
// for, under the names they use, as a readable file of the right kind and
// size. Sizes are those the pages and screens lay the pictures out at.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Format { Gif, Bmp, Jpeg, Ico, Png };

const char* format_name(Format f) {
    switch (f) {
    case Format::Gif: return "GIF";
    case Format::Bmp: return "BMP";
    case Format::Jpeg: return "JPEG";
    case Format::Ico: return "ICO";
    case Format::Png: return "PNG";
    }
    return "?";
}

struct Header {
    Format format;
    int width = 0, height = 0;
};

std::vector<uint8_t> read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t le32(const std::vector<uint8_t>& b, size_t at) { return le16(b, at) | uint32_t(le16(b, at + 2)) << 16; }
unsigned be16(const std::vector<uint8_t>& b, size_t at) { return b[at] << 8 | b[at + 1]; }
uint32_t be32(const std::vector<uint8_t>& b, size_t at) { return uint32_t(be16(b, at)) << 16 | be16(b, at + 2); }

// Reads the kind and size of a picture from its header; nothing when the
// bytes are not a picture of a known kind.
std::optional<Header> read_header(const std::vector<uint8_t>& b) {
    const std::string start(b.begin(), b.begin() + static_cast<ptrdiff_t>(std::min<size_t>(b.size(), 8)));
    if (b.size() >= 10 && (start.rfind("GIF89a", 0) == 0 || start.rfind("GIF87a", 0) == 0))
        return Header{Format::Gif, int(le16(b, 6)), int(le16(b, 8))};
    if (b.size() >= 26 && start.rfind("BM", 0) == 0 && le32(b, 2) == b.size())
        return Header{Format::Bmp, int(int32_t(le32(b, 18))), std::abs(int(int32_t(le32(b, 22))))};
    if (b.size() >= 22 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0 && le16(b, 4) >= 1)
        return Header{Format::Ico, b[6] ? b[6] : 256, b[7] ? b[7] : 256};
    if (b.size() >= 24 && start == "\x89PNG\r\n\x1a\n")
        return Header{Format::Png, int(be32(b, 16)), int(be32(b, 20))};
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Walk the segments to the frame header, which holds the size.
        size_t at = 2;
        while (at + 9 < b.size() && b[at] == 0xFF) {
            const uint8_t marker = b[at + 1];
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                               marker != 0xCC;
            if (frame)
                return Header{Format::Jpeg, int(be16(b, at + 7)), int(be16(b, at + 5))};
            at += 2 + be16(b, at + 2);
        }
    }
    return std::nullopt;
}

struct Expected {
    const char* path; // below the installation set
    Format format;
    int width, height;
};

const fs::path kInstallset = fs::path(VV_SOURCE_DIR) / "installset";

#define SITE "Data/Server/SvrRoot/Images/System/"
#define CONSOLE "Data/ProgData/Images/"

const Expected kPictures[] = {
    // Tab bar: 25 high, at the widths the tab bar writes into its img tags.
    {SITE "System_tab_home_on.gif", Format::Gif, 65, 25},
    {SITE "System_tab_home_off.gif", Format::Gif, 65, 25},
    {SITE "System_tab_mulkett_on.gif", Format::Gif, 168, 25},
    {SITE "System_tab_mulkett_off.gif", Format::Gif, 168, 25},
    {SITE "System_tab_vorbel_on.gif", Format::Gif, 160, 25},
    {SITE "System_tab_vorbel_off.gif", Format::Gif, 160, 25},
    {SITE "System_tab_tandrix_on.gif", Format::Gif, 168, 25},
    {SITE "System_tab_tandrix_off.gif", Format::Gif, 168, 25},
    {SITE "System_tab_saphine_on.gif", Format::Gif, 146, 25},
    {SITE "System_tab_saphine_off.gif", Format::Gif, 146, 25},
    {SITE "System_tab_help_on.gif", Format::Gif, 58, 25},
    {SITE "System_tab_help_off.gif", Format::Gif, 58, 25},
    // Month calendars and event types.
    {SITE "System_cal_arrow_big_left.gif", Format::Gif, 22, 22},
    {SITE "System_cal_arrow_big_right.gif", Format::Gif, 22, 22},
    {SITE "System_schedule_meeting_1.gif", Format::Gif, 16, 16},
    {SITE "System_schedule_party_1.gif", Format::Gif, 16, 16},
    {SITE "System_schedule_prelease_1.gif", Format::Gif, 16, 16},
    {SITE "System_schedule_payday_1.gif", Format::Gif, 16, 16},
    {SITE "System_schedule_holiday_1.gif", Format::Gif, 16, 16},
    {SITE "System_schedule_other_1.gif", Format::Gif, 16, 16},
    // Employee directory: the page bar's tab (curves and arrows share one
    // height), the back and next arrows, the e-mail picture.
    {SITE "System_empdir_arrow_left.gif", Format::Gif, 16, 22},
    {SITE "System_empdir_arrow_right.gif", Format::Gif, 16, 22},
    {SITE "System_empdir_curve_left.gif", Format::Gif, 12, 22},
    {SITE "System_empdir_curve_right.gif", Format::Gif, 12, 22},
    {SITE "System_empdir_arrow_left_transparent.gif", Format::Gif, 20, 20},
    {SITE "System_empdir_arrow_right_transparent.gif", Format::Gif, 20, 20},
    {SITE "System_empdir_email.gif", Format::Gif, 20, 16},
    // Online tree: the sizes the tree's img tags and table cells give.
    {SITE "System_online_tree_open_t.gif", Format::Gif, 18, 20},
    {SITE "System_online_tree_closed_t.gif", Format::Gif, 18, 20},
    {SITE "System_online_tree_open_l.gif", Format::Gif, 18, 20},
    {SITE "System_online_tree_closed_l.gif", Format::Gif, 18, 20},
    {SITE "System_online_tree_open_b.gif", Format::Gif, 18, 20},
    {SITE "System_online_tree_closed_b.gif", Format::Gif, 18, 20},
    {SITE "System_online_tree_dotted_t.gif", Format::Gif, 18, 20},
    {SITE "System_online_tree_dotted_l.gif", Format::Gif, 18, 20},
    {SITE "System_online_tree_dotted_line1.gif", Format::Gif, 18, 20},
    {SITE "System_online_tree_directory.gif", Format::Gif, 17, 15},
    {"Data/Server/SvrRoot/Images/Online/icon_Defaultlink.gif", Format::Gif, 16, 16},
    {"Data/Online/Images/Defaultlink.bmp", Format::Bmp, 32, 32},
    // Preset resource types: web pictures and console pictures, 20 by 20.
    {"Data/Server/SvrRoot/Images/Resources/system0.gif", Format::Gif, 20, 20},
    {"Data/Server/SvrRoot/Images/Resources/system1.gif", Format::Gif, 20, 20},
    {"Data/Server/SvrRoot/Images/Resources/system2.gif", Format::Gif, 20, 20},
    {"Data/Server/SvrRoot/Images/Resources/system3.gif", Format::Gif, 20, 20},
    {"Data/Server/SvrRoot/Images/Resources/system4.gif", Format::Gif, 20, 20},
    {"Data/Server/SvrRoot/Images/Resources/system5.gif", Format::Gif, 20, 20},
    {"Data/Resources/Images/system0.bmp", Format::Bmp, 20, 20},
    {"Data/Resources/Images/system1.bmp", Format::Bmp, 20, 20},
    {"Data/Resources/Images/system2.bmp", Format::Bmp, 20, 20},
    {"Data/Resources/Images/system3.bmp", Format::Bmp, 20, 20},
    {"Data/Resources/Images/system4.bmp", Format::Bmp, 20, 20},
    {"Data/Resources/Images/system5.bmp", Format::Bmp, 20, 20},
    // Placeholders: no photograph, photo templates, no logo.
    {"Data/Server/SvrRoot/Images/Profiles/Default0.JPG", Format::Jpeg, 160, 200},
    {"Data/Server/SvrRoot/Images/Profiles/Default1.JPG", Format::Jpeg, 160, 200},
    {"Data/Server/SvrRoot/Images/Profiles/Default2.JPG", Format::Jpeg, 160, 200},
    {"Data/Server/SvrRoot/Images/CompanyLogo/Default0.JPG", Format::Jpeg, 130, 80},
};

TEST(ArtworkFiles, EveryPictureIsThereAsAPictureOfItsKindAndSize) {
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.path);
        const fs::path p = kInstallset / e.path;
        ASSERT_TRUE(fs::is_regular_file(p)) << "missing";
        const std::optional<Header> h = read_header(read_all(p));
        ASSERT_TRUE(h.has_value()) << "not a picture";
        EXPECT_STREQ(format_name(h->format), format_name(e.format));
        EXPECT_EQ(h->width, e.width);
        EXPECT_EQ(h->height, e.height);
    }
}

// Every picture that a page template of the site links from the site's
// picture folder is shipped (names compared as the server compares them,
// letter case ignored).
TEST(ArtworkFiles, PicturesLinkedByTheTemplatesExist) {
    const fs::path web = kInstallset / "Data/Server/SvrRoot";
    std::set<std::string> shipped;
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const auto& f : fs::directory_iterator(web / "Images/System"))
        shipped.insert(lower(f.path().filename().string()));
    const std::regex link(R"(Images/System/([A-Za-z0-9_]+\.(gif|GIF|jpg|JPG|png|PNG)))");
    int links = 0;
    for (const auto& f : fs::recursive_directory_iterator(web)) {
        const std::string ext = lower(f.path().extension().string());
        if (!f.is_regular_file() || (ext != ".inc" && ext != ".html" && ext != ".htm" && ext != ".js" &&
                                     ext != ".css"))
            continue;
        const std::vector<uint8_t> bytes = read_all(f.path());
        const std::string text(bytes.begin(), bytes.end());
        for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
            ++links;
            EXPECT_TRUE(shipped.count(lower((*m)[1].str())))
                << f.path().lexically_relative(web).string() << " links the missing picture " << (*m)[1];
        }
    }
    RecordProperty("links", links);
}

} // namespace
