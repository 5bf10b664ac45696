/*
 * Builds the parts of the site frame that every page shares, and answers the frame's template
 * tags, from the appearance file and the module settings files. Each piece reads its settings
 * again through frame_setting, which turns a read error into empty text, so a broken file gives
 * default values instead of stopping the page. frame_tag_handler returns a lambda that holds the
 * base and maps tag names to colours, texts, the stylesheet, the logo link or the tab bar. For the
 * permission blocks it returns the block's inner text or nothing, and for any other tag nullopt.
 * handle_frame_tags keeps one such handler for Base::Cgi.
 */
#include "cgi/quorl_standard_servertags.h"

#include <array>

#include "cgi/escape.h"
#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "platform/io_error.h"

namespace vv::cgi {
namespace {

// A setting of one of the site's settings files. A file that cannot be made
// or read gives the key's default (empty text), as a missing file does: the
// frame never stops a page.
std::string frame_setting(Base base, const char *file, const std::string &key) {
    // Only EInOutError becomes empty text; any other exception reaches the caller.
    try {
        return setting_in(settings_path(base, file), key);
    } catch (const EInOutError &) {
        return {};
    }
}

std::string appearance(Base base, const std::string &key) {
    return frame_setting(base, kServerAppearanceFile, key);
}

// The stored colour text goes through colour_from_text and back out as colour_to_html's form, so
// pages get that one form.
std::string appearance_colour(Base base, const std::string &key) {
    return colour_to_html(colour_from_text(appearance(base, key)));
}

bool appearance_flag(Base base, const std::string &key) {
    return setting_to_bool(appearance(base, key));
}

// A tab's number, compared with frame_tab_bar's `current`, is its position in kTabs counted from
// 1.
struct Tab {
    const char *settings_file; // nullptr: always shown
    const char *target;
    const char *width;
    const char *picture; // "System_tab_<picture>_on.gif" / "_off.gif"
};

// The order matters: the index gives the tab number, and the last entry is handled as the help
// tab.
constexpr std::array<Tab, 6> kTabs{{
    {nullptr, "homepage.exe", "65", "home"},
    {kDirectoryConfigFile, "mulkett.exe", "168", "mulkett"},
    {kScheduleConfigFile, "vorbel.exe", "160", "vorbel"},
    {kResourceConfigFile, "tandrix.exe", "168", "tandrix"},
    {kOnlineConfigFile, "saphine.exe", "146", "saphine"},
    {nullptr, "help.exe", "58", "help"},
}};

// One font group of the stylesheet ("NF", "HF", "MF") at a size in pixels.
std::string font_block(Base base, const std::string &group, const char *size) {
    // The group's settings are group+"_B", "_I", "_U", "_X" and "_C". Example: "HF" at "18" with
    // only bold gives "{ font: bold  18px 'Arial' ; color: … ; }".
    const bool bold = appearance_flag(base, group + "_B");
    const bool italic = appearance_flag(base, group + "_I");
    std::string block = "{ font: ";
    if (bold)
        block += "bold ";
    if (italic)
        block += "italic ";
    if (!bold && !italic)
        block += "normal ";
    block += " ";
    block += size;
    block += "px '";
    // _X is a font number; an unreadable or out-of-range number ends as Arial.
    block += frame_font_name(int_from_text(appearance(base, group + "_X")));
    block += "' ";
    block += "; ";
    if (appearance_flag(base, group + "_U"))
        block += "text-decoration: underline; ";
    // A quoted colour is not a colour to a browser: the value goes bare.
    block += " color: " + appearance_colour(base, group + "_C") + "; ";
    block += "}\r\n";
    return block;
}

} // namespace

const char *frame_font_name(int number) {
    static constexpr std::array<const char *, 10> kFonts{
        "Arial",   "Arial Black", "Book Antiqua",    "Comic Sans MS", "Courier New",
        "Georgia", "Impact",      "Times New Roman", "Trebuchet MS",  "Verdana"};
    // The console never stores a number outside the table; treat one as Arial.
    if (number < 0 || number >= static_cast<int>(kFonts.size()))
        return kFonts[0];
    return kFonts[static_cast<std::size_t>(number)];
}

// Read again on every call, so a change in the settings shows on the next page.
bool schedule_user_edit(Base base) {
    return setting_to_bool(frame_setting(base, kScheduleConfigFile, "UserEdit"));
}

bool resource_make_booking(Base base) {
    return setting_to_bool(frame_setting(base, kResourceConfigFile, "MakeBooking"));
}

bool resource_view_booking(Base base) {
    return setting_to_bool(frame_setting(base, "resource_config.dat", "ViewBooking"));
}

bool resource_page_shown(Base base) {
    return setting_to_bool(frame_setting(base, "resource_config.dat", "ShowPage"));
}

// `current` counts from 1. That tab is a plain "_on" image; every other shown tab is a link around
// its "_off" image.
std::string frame_tab_bar(Base base, int current) {
    std::string bar;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const Tab &tab = kTabs[i];
        // A hidden tab keeps its number, so the numbering follows kTabs and not the cells of the
        // bar.
        if (tab.settings_file && !setting_to_bool(frame_setting(base, tab.settings_file, "ShowPage")))
            continue;
        const std::string picture = std::string("../Images/System/System_tab_") + tab.picture;
        std::string cell;
        if (static_cast<int>(i) + 1 == current) {
            cell = std::string("<img border=\"0\" width=\"") + tab.width + "\" height=\"25\" src=\"" +
                   picture + "_on.gif\">";
        } else {
            cell = std::string("<a href=\"") + tab.target + "\"><img width=\"" + tab.width +
                   "\" height=\"25\" border=\"0\" src=\"" + picture + "_off.gif\"></a>";
        }
        // An empty 100%-wide cell before the help tab pushes it to the far right of the row.
        const bool help = i + 1 == kTabs.size();
        bar += help ? "<td width=100%></td><td>" : "<td>";
        bar += cell;
        bar += "</td>\n";
    }
    return bar;
}

std::string frame_stylesheet(Base base) {
    // Each rule lists a selector, a font group and a size in pixels.
    static constexpr std::array<std::array<const char *, 3>, 8> kRules{{
        {".normal", "NF", "12"},
        {"td", "NF", "12"},
        {"input", "NF", "12"},
        {"textarea", "NF", "12"},
        {"select", "NF", "12"},
        {".heading", "HF", "18"},
        {".color_style1", "NF", "12"},
        {".color_style2", "MF", "12"},
    }};
    std::string css;
    for (const auto &rule : kRules)
        css += std::string(rule[0]) + " " + font_block(base, rule[1], rule[2]);
    return css;
}

std::string frame_logo_link(Base base) {
    // Everything before the first "Images" is dropped and backslashes become slashes, e.g.
    // "C:\site\Images\Logo\a.gif" becomes "Images/Logo/a.gif". Without "Images", only the slashes
    // change.
    std::string site_path = appearance(base, "CompLogo");
    if (const auto at = site_path.find("Images"); at != std::string::npos)
        site_path.erase(0, at);
    for (char &c : site_path)
        if (c == '\\')
            c = '/';
    const std::string website = html_escape(appearance(base, "CompWebsite"));
    // The exact, case-sensitive default logo path gives a link with no content.
    if (site_path == "Images/CompanyLogo/Default0.JPG")
        return html_link(website, "");
    // With ScaleLogo the image is fixed at 130 by 80; otherwise no size is written.
    const std::string size = appearance_flag(base, "ScaleLogo") ? "width=130 height=80 " : "";
    return html_link(website, "<image border=0 " + size + "src=\"../" + html_escape(site_path) + "\">");
}

TagHandler frame_tag_handler(Base base) {
    // base is captured by value, so the handler does not depend on the caller's lifetime. The
    // permission tags return the inner text or empty text, which hides the block.
    return [base](const FoundTag &tag) -> std::optional<std::string> {
        const std::string &n = tag.name;
        if (n == "PCOLOR" || n == "XCOLOR")
            return appearance_colour(base, "PCol");
        if (n == "SCOLOR")
            return appearance_colour(base, "SCol");
        if (n == "BCOLOR")
            return appearance_colour(base, "BCol");
        // A fixed colour, not read from settings.
        if (n == "MENUCOLOR")
            return std::string("#DFCF92");
        if (n == "SITENAME")
            return html_escape(appearance(base, "CompName")) + " Vuriruri Site";
        if (n == "SITECSS")
            return frame_stylesheet(base);
        if (n == "COMPANYLOGO")
            return frame_logo_link(base);
        if (n == "MENUITEMS")
            return frame_tab_bar(base, int_from_text(tag.inner));
        if (n == "USERCANEDITCAL")
            return schedule_user_edit(base) ? tag.inner : std::string();
        if (n == "USERCANEDITCRES")
            return resource_make_booking(base) ? tag.inner : std::string();
        // Inside fill_template, dispatch answers CONTENTS before any handler is asked; this branch
        // serves callers that use the handler on its own.
        if (n == "CONTENTS")
            return tag.inner;
        return std::nullopt;
    };
}

std::optional<std::string> handle_frame_tags(const FoundTag &tag) {
    // Built on the first call and reused afterwards; the data folder is always the CGI one.
    static const TagHandler cgi_handler = frame_tag_handler(Base::Cgi);
    return cgi_handler(tag);
}

} // namespace vv::cgi
