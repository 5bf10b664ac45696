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

const char *format_name(Format f) {
    switch (f) {
    case Format::Gif:
        return "GIF";
    case Format::Bmp:
        return "BMP";
    case Format::Jpeg:
        return "JPEG";
    case Format::Ico:
        return "ICO";
    case Format::Png:
        return "PNG";
    }
    return "?";
}

struct Header {
    Format format;
    int width = 0, height = 0;
};

std::vector<uint8_t> read_all(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned le16(const std::vector<uint8_t> &b, size_t at) {
    return b[at] | b[at + 1] << 8;
}
uint32_t le32(const std::vector<uint8_t> &b, size_t at) {
    return le16(b, at) | uint32_t(le16(b, at + 2)) << 16;
}
unsigned be16(const std::vector<uint8_t> &b, size_t at) {
    return b[at] << 8 | b[at + 1];
}
uint32_t be32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(be16(b, at)) << 16 | be16(b, at + 2);
}

// Reads the kind and size of a picture from its header; nothing when the
// bytes are not a whole picture of a known kind (a GIF ends with its
// trailer byte, a JPEG with its end marker, a BMP is as long as it says).
std::optional<Header> read_header(const std::vector<uint8_t> &b) {
    const std::string start(b.begin(), b.begin() + static_cast<ptrdiff_t>(std::min<size_t>(b.size(), 8)));
    if (b.size() >= 14 && (start.rfind("GIF89a", 0) == 0 || start.rfind("GIF87a", 0) == 0) &&
        b.back() == 0x3B)
        return Header{Format::Gif, int(le16(b, 6)), int(le16(b, 8))};
    if (b.size() >= 26 && start.rfind("BM", 0) == 0 && le32(b, 2) == b.size())
        return Header{Format::Bmp, int(int32_t(le32(b, 18))), std::abs(int(int32_t(le32(b, 22))))};
    if (b.size() >= 22 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0 && le16(b, 4) >= 1)
        return Header{Format::Ico, b[6] ? b[6] : 256, b[7] ? b[7] : 256};
    if (b.size() >= 24 && start == "\x89PNG\r\n\x1a\n")
        return Header{Format::Png, int(be32(b, 16)), int(be32(b, 20))};
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8 && b[b.size() - 2] == 0xFF && b.back() == 0xD9) {
        // Walk the segments to the frame header, which holds the size.
        size_t at = 2;
        while (at + 9 < b.size() && b[at] == 0xFF) {
            const uint8_t marker = b[at + 1];
            const bool frame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame)
                return Header{Format::Jpeg, int(be16(b, at + 7)), int(be16(b, at + 5))};
            at += 2 + be16(b, at + 2);
        }
    }
    return std::nullopt;
}

struct Expected {
    const char *path; // below the installation set
    Format format;
    int width, height; // width 0: follows the picture's text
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
    // Console: status bar, buttons and tiles (16 by 16 unless the control
    // they sit on asks for less).
    {CONSOLE "System_statusbar_error.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_statusbar_alert.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_statusbar_info.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_statusbar_help.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_info_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_play_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_stop_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_eye_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_file_2.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_clear_all_3.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_add_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_edit.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_x.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_search_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_folder_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_arrow_left_3.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_arrow15_up.BMP", Format::Bmp, 15, 15},
    {CONSOLE "System_arrow15_down.BMP", Format::Bmp, 15, 15},
    {CONSOLE "System_dot_red.BMP", Format::Bmp, 9, 9},
    {CONSOLE "System_dot_blue.BMP", Format::Bmp, 9, 9},
    {CONSOLE "System_icon_bold_1.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_italic_1.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_icon_underline_1.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_resource_icon_table_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_resource_icon_proj_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_resource_icon_computer_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_resource_icon_car_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_resource_icon_tv_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_resource_icon_book_1.BMP", Format::Bmp, 16, 16},
    {CONSOLE "System_schedule_meeting_1.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_schedule_party_1.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_schedule_prelease_1.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_schedule_payday_1.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_schedule_holiday_1.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_schedule_other_1.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_online_folder_closed.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_online_folder_open.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_online_folder_hidden.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_online_link.bmp", Format::Bmp, 16, 16},
    {CONSOLE "System_online_file.bmp", Format::Bmp, 16, 16},
    // Message and confirmation windows show their picture in 70 by 100.
    {CONSOLE "System_message_alert.bmp", Format::Bmp, 70, 100},
    {CONSOLE "System_message_bookingconflict.bmp", Format::Bmp, 70, 100},
    {CONSOLE "System_message_deletebooking.bmp", Format::Bmp, 70, 100},
    {CONSOLE "System_message_deleteresource.bmp", Format::Bmp, 70, 100},
    {CONSOLE "System_message_deleteuser.bmp", Format::Bmp, 70, 100},
    {CONSOLE "System_message_useradded.bmp", Format::Bmp, 70, 100},
    {CONSOLE "System_message_useredited.bmp", Format::Bmp, 70, 100},
    {CONSOLE "System_error_server_error.bmp", Format::Bmp, 70, 100},
    // Server status banner: the state picture sits left of the text at x 80.
    {CONSOLE "System_image_server_offline_1.BMP", Format::Bmp, 56, 56},
    {CONSOLE "System_image_server_starting_1.BMP", Format::Bmp, 56, 56},
    {CONSOLE "System_image_server_online_1.BMP", Format::Bmp, 56, 56},
    // Screen headings: 40 high, above boxes that start at y 49 or 50; their
    // width follows the title.
    {CONSOLE "System_image_server_configure.BMP", Format::Bmp, 0, 40},
    {CONSOLE "System_image_server_appearance.BMP", Format::Bmp, 0, 40},
    {CONSOLE "System_image_server_logs.BMP", Format::Bmp, 0, 40},
    {CONSOLE "System_image_add_profile.BMP", Format::Bmp, 0, 40},
    {CONSOLE "System_image_edit_profile.BMP", Format::Bmp, 0, 40},
    {CONSOLE "System_image_search_profile.BMP", Format::Bmp, 0, 40},
    {CONSOLE "System_image_configure_profile.BMP", Format::Bmp, 0, 40},
    {CONSOLE "System_image_edit_online.BMP", Format::Bmp, 0, 40},
    // Navigation bar items (32 by 32 icons), with the status item's two states.
    {CONSOLE "System_bar_server_off.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_server_on.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_server_config.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_server_appearance.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_server_logs.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_directory_config.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_directory_add.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_directory_search.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_schedule_config.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_schedule.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_resources_config.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_resources_manage.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_online_config.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_online_manage.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_about.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_help.bmp", Format::Bmp, 32, 32},
    {CONSOLE "System_bar_credits.bmp", Format::Bmp, 32, 32},
    // About page: logo above the line at y 100, steps at x 79 left of their
    // text at x 125, arrows inside the 50-pixel band on the left.
    {CONSOLE "System_help_about_logo.bmp", Format::Bmp, 100, 92},
    {CONSOLE "System_help_about_title.bmp", Format::Bmp, 0, 44},
    {CONSOLE "System_help_about_step1.bmp", Format::Bmp, 40, 40},
    {CONSOLE "System_help_about_step2.bmp", Format::Bmp, 40, 40},
    {CONSOLE "System_help_about_step3.bmp", Format::Bmp, 40, 40},
    {CONSOLE "System_help_about_arrow1.bmp", Format::Bmp, 44, 28},
    {CONSOLE "System_help_about_arrow2.bmp", Format::Bmp, 44, 28},
    {CONSOLE "System_help_about_arrow3.bmp", Format::Bmp, 44, 28},
    {CONSOLE "System_help_about_gotostep2.bmp", Format::Bmp, 0, 30},
    {CONSOLE "System_help_about_gotostep3.bmp", Format::Bmp, 0, 30},
    {CONSOLE "System_help_credits_title.bmp", Format::Bmp, 0, 44},
    {CONSOLE "System_help_credits_boxes.bmp", Format::Bmp, 170, 130},
    // Splash window, tray and program icons, font list icon.
    {CONSOLE "System_splash.bmp", Format::Bmp, 455, 270},
    {CONSOLE "serveron_small.ico", Format::Ico, 16, 16},
    {CONSOLE "serveroff_small.ico", Format::Ico, 16, 16},
    {CONSOLE "truetype.ico", Format::Ico, 16, 16},
};

TEST(ArtworkFiles, EveryPictureIsThereAsAPictureOfItsKindAndSize) {
    for (const Expected &e : kPictures) {
        SCOPED_TRACE(e.path);
        const fs::path p = kInstallset / e.path;
        ASSERT_TRUE(fs::is_regular_file(p)) << "missing";
        const std::optional<Header> h = read_header(read_all(p));
        ASSERT_TRUE(h.has_value()) << "not a picture";
        EXPECT_STREQ(format_name(h->format), format_name(e.format));
        if (e.width)
            EXPECT_EQ(h->width, e.width);
        else
            EXPECT_GT(h->width, 0);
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
        for (char &c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const auto &f : fs::directory_iterator(web / "Images/System"))
        shipped.insert(lower(f.path().filename().string()));
    const std::regex link(R"(Images/System/([A-Za-z0-9_]+\.(gif|GIF|jpg|JPG|png|PNG)))");
    int links = 0;
    for (const auto &f : fs::recursive_directory_iterator(web)) {
        const std::string ext = lower(f.path().extension().string());
        if (!f.is_regular_file() ||
            (ext != ".inc" && ext != ".html" && ext != ".htm" && ext != ".js" && ext != ".css"))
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
