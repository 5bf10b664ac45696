/*
 * Builds the HTML fragments of the employee directory pages from the profile file, the skill file,
 * the form text of one request and two settings files. choose_page picks a template and says
 * whether a body is needed. directory_tags returns a handler that the template filler calls once
 * for each tag it finds. That handler either builds the tag's HTML itself or calls the exported
 * pieces: the search result rows, the CC rows, the skill comment script and the profile style
 * sheet. One DirectoryTags object lives for the whole request and reads the shown profile at most
 * once. Settings are read through a single current settings file, so each reader selects its file
 * again before each read.
 */
#include "directory/directory_pages.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "cgi/cgi_request.h"
#include "cgi/escape.h"
#include "cgi/quorl_standard_servertags.h"
#include "cgi/tesmon_webstandard_calander.h"
#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"

namespace vv::directory {

using cgi::html_escape;
using cgi::js_string_escape;

namespace {

// Relative prefix of the system images; image() puts the name after it as is.
const std::string kSystemImages = "../Images/System/";

std::string lowered_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The name goes into the attribute without escaping, so callers pass only fixed file names.
std::string image(const std::string& name) { return "<image border=0 src=\"" + kSystemImages + name + "\">"; }

// The text is inserted unescaped; callers pass fixed captions or text built from numbers.
std::string white(const std::string& text) { return "<font color=\"#FFFFFF\">" + text + "</font>"; }

// HTML text of a stored value whose lines are separated by CR LF: each CR
// becomes "<br>".
std::string html_lines(std::string_view text) {
    std::string out;
    // Escapes first so the "<br>" added below stays markup, and relies on html_escape passing CR
    // through. A LF after each CR is kept and renders as white space.
    for (char c : html_escape(text)) {
        if (c == '\r')
            out += "<br>";
        else
            out += c;
    }
    return out;
}

std::string email_link(const std::string& address, const std::string& content) {
    // The address is escaped for a script string inside an attribute. `content` must already be
    // HTML, since it is inserted as is.
    return "<a href=\"javascript:sendEmail('" + cgi::js_attribute_escape(address) + "');\">" + content + "</a>";
}

// Settings of directory_config.dat: a missing key or file is off.
class DirectorySettings {
public:
    // `path` is selected again on every on() call.
    explicit DirectorySettings(std::string path) : path_(std::move(path)) {}
    bool on(const std::string& key) const {
        // The settings file is a shared current selection that style_body also switches, so
        // selecting it here before each read keeps one reader from reading the other's file.
        select_settings_file(path_);
        return setting_to_bool(read_setting(key));
    }

private:
    std::string path_;
};

// ---- Result rows ----

Profile criteria_from_form(std::string_view form_text) {
    // Each width matches the width of the same text field in the profile record, so a longer entry
    // is cut here just as it would be when stored. For example, a 40 character first name keeps
    // its first 25.
    auto field = [&](const char* name, std::size_t width) {
        return cgi::form_field(name, form_text).substr(0, width);
    };
    Profile c;
    c.first_name = field("frm_firstname", 25);
    c.last_name = field("frm_lastname", 50);
    c.company = field("frm_company", 50);
    c.position = field("frm_position", 50);
    c.city = field("frm_city", 30);
    c.state = field("frm_state", 30);
    c.country = field("frm_country", 30);
    const std::string custom = cgi::form_field("frm_udefinedlist", form_text);
    // "User Defined" is the caption that custom_field_names puts first in UDEFINEDLIST, so
    // choosing it means no custom field is searched.
    if (custom != "User Defined") {
        c.custom_names[0] = custom.substr(0, 100);
        c.custom_values[0] = field("frm_udefinedvalue", 200);
    }
    // Only slot 0 is filled; the search looks for this one skill in any slot of a record.
    c.skill_slots[0] = field("frm_skillslist", 50);
    return c;
}

// ---- Profile page ----

std::string label(const std::string& text) { return "<span class=\"profile_style1\">" + text + "</span>"; }
// The span is left open: simple_row and the callers of top_row close it after the value.
std::string value_span(const std::string& html) { return "<span class=\"profile_style2\">" + html; }
std::string simple_row(const std::string& label_text, const std::string& value_html) {
    return "<tr><td>" + label(label_text) + value_span(value_html) + "</span></td></tr>";
}
// A row whose label sits in an "entrytop" cell beside a many-line value.
std::string top_row(const std::string& label_text, const std::string& content_html) {
    return "<tr><td><table border=0 cellspacing=0 cellpadding=0><tr><td class=\"entrytop\" valign=top>" +
           label(label_text) + "</td><td valign=top>" + content_html + "</td></tr></table></td></tr>";
}

std::string profile_table(const Profile& p, const DirectorySettings& s) {
    std::string t = "<table border=0 width=100%>";
    // A row needs a non-empty value and its setting on; a missing setting hides the row.
    if (!p.company.empty() && s.on("Company")) t += simple_row("Company :", html_escape(p.company));
    if (!p.position.empty() && s.on("Position")) t += simple_row("Position :", html_escape(p.position));
    if (!p.job_description.empty() && s.on("JobDescription"))
        t += top_row("Job Description :&nbsp;", value_span(html_lines(p.job_description)) + "</span>");
    if (!p.reports_to.empty() && s.on("ReportTo")) t += simple_row("Reports To :", html_escape(p.reports_to));
    if (!p.address.empty() && s.on("Address")) {
        std::string a = html_lines(p.address) + "<br>";
        // The city line appears only when city, state and country are all set, and the zip code is
        // shown only inside that case.
        if (!p.city.empty() && !p.state.empty() && !p.country.empty()) {
            a += html_escape(p.city) + ", " + html_escape(p.state) + ", " + html_escape(p.country) + "<br>";
            if (!p.zip_code.empty()) a += html_escape(p.zip_code) + "<br>";
        }
        t += top_row("Address :&nbsp;", value_span(a) + "</span>");
    }
    // Each entry gives the settings key, then the row label.
    const std::pair<const Phone*, std::pair<const char*, const char*>> phones[] = {
        {&p.home_phone, {"HomePhone", "Home Phone :"}},
        {&p.work_phone, {"WorkPhone", "Work Phone :"}},
        {&p.cell_phone, {"CellPhone", "Cell Phone :"}},
        {&p.fax, {"FaxNumber", "Fax Phone :"}}};
    for (const auto& [phone, names] : phones)
        if (phone->present() && s.on(names.first)) t += simple_row(names.second, html_escape(phone_text(*phone)));
    // Gives the escaped address as a link, then the e-mail icon with the same link.
    auto mail_value = [](const std::string& address) {
        return email_link(address, html_escape(address)) + "&nbsp&nbsp" +
               email_link(address, image("System_empdir_email.gif"));
    };
    if (!p.email.empty() && s.on("Email")) t += simple_row("Email : ", mail_value(p.email));
    if (!p.web_site.empty() && lowered_ascii(p.web_site) != "http://" && s.on("WebSite")) {
        const std::string site = html_escape(p.web_site);
        t += simple_row("WebSite :", allowed_site_link(p.web_site) ? "<a href=\"" + site + "\">" + site + "</a>" : site);
    }
    if (!p.icq.empty() && s.on("ICQ")) t += simple_row("ICQ Number :", html_escape(p.icq));
    if (!p.messenger.empty() && s.on("MSNMessenger")) t += simple_row("MSN Messanger Email : ", mail_value(p.messenger));
    // BirthYear on also shows the day and month even when BirthDay is off. Months are counted from
    // 0, so birth_month 2, day 5 and year 1990 give "March 5, 1990".
    const bool with_year = s.on("BirthYear");
    if (p.birth_day != 0 && (with_year || s.on("BirthDay"))) {
        std::string b = std::string(birth_month_name(p.birth_month)) + " " + std::to_string(p.birth_day);
        if (with_year) b += ", " + std::to_string(p.birth_year).substr(0, 4);
        t += simple_row("Birthday :", b);
    }
    const std::vector<std::string> skills = skills_of(p);
    // kEndList in the first slot means the profile has no skills.
    if (p.skill_slots[0] != kEndList && !skills.empty() && s.on("Skills")) {
        std::string list;
        // Each skill calls showComment with its name on hover; COMMENTSARRAY fills SCArray keyed
        // by the same names, and the empty td_comments cell is where the comment can be shown.
        for (const std::string& skill : skills)
            list += "&nbsp;&nbsp;<span class=\"profile_style2\" onmouseover=\"javascript:showComment('" +
                    cgi::js_attribute_escape(skill) + "');\" onmouseout=\"javascript:hideComments();\">" + html_escape(skill) +
                    "</span><br>";
        t += top_row("Skills :", "<table border=0 cellspacing=0 cellpadding=0><tr><td valign=top>" + list +
                                     "</td><td width=20></td><td valign=top><table><tr><td class=\"skill_comments\" "
                                     "id=\"td_comments\"></td></tr></table></td></tr></table>");
    }
    // The custom field's own name is the settings key that switches its row on.
    for (int i = 0; i < kCustomFields; ++i) {
        const std::string& name = p.custom_names[i];
        if (!name.empty() && s.on(name)) t += simple_row(html_escape(name) + " :", html_escape(p.custom_values[i]));
    }
    return t + "</table>";
}

// Shows the full middle name when MiddleName is on, unlike listed_name, which gives the initial.
// The title is used only when there is no first name. The whole name is escaped once at the end.
std::string profile_name(const Profile& p, const DirectorySettings& s) {
    std::string name;
    if (!p.first_name.empty()) {
        name = p.first_name + " ";
        if (!p.middle_name.empty() && s.on("MiddleName")) name += p.middle_name + " ";
    } else if (!p.title.empty()) {
        name = p.title + " ";
    }
    return html_escape(name + p.last_name);
}

std::string profile_image(const Profile& p, const DirectorySettings& s) {
    const std::string name = photo_file_name(p);
    // The exact name "Default0.JPG" is treated as no photograph; the comparison is case sensitive.
    if (!s.on("DisplayImage") || name.empty() || name == "Default0.JPG") return "";
    return std::string("<img border=0 ") + (p.scale_photograph ? "width=150 " : "") + "src=\"../Images/Profiles/" +
           html_escape(name) + "\">";
}

// The request-bound tag table of one run.
class DirectoryTags {
public:
    // Holds one request's files, appearance base and form text, plus the shown profile read on
    // first use.
    DirectoryTags(const DirectoryFiles& files, Base base, std::string form_text)
        : files_(files), base_(base), form_(std::move(form_text)), settings_(files.config) {}

    // Returns the HTML of a known tag, or nullopt for any other name.
    std::optional<std::string> operator()(const cgi::FoundTag& tag) {
        const std::string& n = tag.name;
        // Value mode "value" makes each option's key its caption, the employee name.
        if (n == "EMPLOYEELIST") return cgi::html_select(profile_names(files_), "frm_employeelist", "value", "", "");
        if (n == "EMPLOYEELISTLONG")
            return cgi::html_select(profile_names(files_), "frm_employeelist", "", "",
                                    "size=15 MULTIPLE onchange=\"javascript:selectChange();\"");
        // When the form carries frm_email, the employee list is hidden and EMPLOYEELISTTOOTHERS
        // shows a text box holding that address; the button caption follows the same test.
        if (n == "EMPLOYEELISTTO") {
            std::string attributes = " id=\"to_other\" ";
            if (!email().empty()) attributes += " style=\"display:none;\" ";
            return select_with_values(profile_names(files_), profile_emails(files_),
                                      "frm_employeelist", "", cgi::form_field("frm_employeelist", form_), attributes);
        }
        if (n == "EMPLOYEELISTTOOTHERS") {
            if (email().empty()) return "<input name=\"frm_TO_Other\" id=\"to_other\" size=50 style=\"display:none;\">";
            return "<input name=\"frm_TO_Other\" id=\"to_other\" value=\"" + html_escape(email()) + "\" size=50>";
        }
        if (n == "EMPLOYEELISTTOBUTTON") return other_button(!email().empty());
        // The blank entry is added to both lists so captions and e-mail values stay at the same
        // positions.
        if (n == "EMPLOYEELISTWITHBLANK")
            return select_with_values(with_blank(profile_names(files_)), with_blank(profile_emails(files_)),
                                      "frm_employeelist", "", "", "id=\"cc_other\" onchange=\"javascript:addRow(this);\"");
        if (n == "CCLISTINCLUDE") return copy_rows_html(files_, form_);
        if (n == "SKILLSLIST") return cgi::html_select(skill_names(files_), "frm_skillslist", "value", "", "");
        if (n == "UDEFINEDLIST")
            return cgi::html_select(custom_field_names(files_, "User Defined"), "frm_udefinedlist", "value", "", "");
        if (n == "SEARCHLIST") return search_list_html(files_, form_);
        if (n == "PROFIMAGE") return profile_image(profile(), settings_);
        if (n == "PROFILECSS") return profile_css(base_);
        if (n == "PROFNAME") return profile_name(profile(), settings_);
        if (n == "PROFTOPSECT") return profile_table(profile(), settings_);
        // Profile numbers count from 1, so there is no previous link for numbers below 2. Profile
        // 3 links to loadProfile(2).
        if (n == "PREVPROF") {
            const std::int64_t k = number();
            if (k < 2) return "";
            return "<a href=\"javascript:loadProfile(" + std::to_string(k - 1) + ");\">" +
                   image("System_empdir_arrow_left_transparent.gif") + "</a>&nbsp;";
        }
        if (n == "NEXTPROF") {
            const std::int64_t k = number();
            // With 5 profiles, profile 5 gets no next link, since 5 < 6, while profile 4 links to
            // 5.
            if (profile_count(files_) < k + 1) return "";
            return "&nbsp;<a href=\"javascript:loadProfile(" + std::to_string(k + 1) + ");\">" +
                   image("System_empdir_arrow_right_transparent.gif") + "</a>";
        }
        if (n == "COMMENTSARRAY") return comments_array_script(files_);
        return std::nullopt;
    }

    // Static, so copy_rows_html can build the same button outside a tag call.
    static std::string other_button(bool employee) {
        return std::string("<input type=\"button\" value=\"") + (employee ? "Employee" : "Other") +
               "\" onclick=\"javascript:clickButton(this.parentNode);\">";
    }

private:
    std::string email() const { return cgi::form_field("frm_email", form_); }
    std::int64_t number() const { return int_from_text(cgi::form_field("frm_index", form_)); }
    // Read once per request, however many PROF tags the template holds; the number comes from
    // frm_index.
    const Profile& profile() {
        if (!profile_) profile_ = read_profile(files_, number());
        return *profile_;
    }
    static std::vector<std::string> with_blank(std::vector<std::string> items) {
        items.insert(items.begin(), "");
        return items;
    }

    DirectoryFiles files_;
    Base base_;
    std::string form_;
    DirectorySettings settings_;
    std::optional<Profile> profile_;
};

// Style body of a font group of server_appearance.dat.
std::string style_body(Base base, const std::string& group) {
    // Switches the current settings file, which is why DirectorySettings selects its own file
    // again before each read.
    select_settings_file(settings_path(base, kServerAppearanceFile));
    auto on = [&](const char* key) { return setting_to_bool(read_setting(group + key)); };
    // For example, bold on and italic off with underline set give "bold  12px 'Name' ;
    // text-decoration: underline;  color: ...; }" followed by CR LF.
    const bool bold = on("_B"), italic = on("_I");
    std::string body;
    if (bold) body += "bold ";
    if (italic) body += "italic ";
    if (!bold && !italic) body += "normal ";
    body += " 12px '";
    body += cgi::frame_font_name(int_from_text(read_setting(group + "_X")));
    body += "' ; ";
    if (on("_U")) body += "text-decoration: underline; ";
    body += " color: " + colour_to_html(colour_from_text(read_setting(group + "_C"))) + "; }\r\n"; // bare, as CSS reads it
    return body;
}

} // namespace

// Each choice gives the template, whether a body is required, whether it is read, and the selected
// menu items. An empty page name gives the search page. An unknown name gives the same template
// with no menu item selected.
PageChoice choose_page(std::string_view page) {
    if (page == "searchlist") return {"style1_mulkett_searchlist.inc", true, true, {1}};
    if (page == "profile") return {"style1_mulkett_profile.inc", true, true, {1}};
    if (page == "list") return {"style1_mulkett_employeelist.inc", false, true, {2}};
    if (page == "email") return {"style1_mulkett_email.inc", false, true, {3}};
    if (page == "search" || page.empty()) return {"style1_mulkett_search.inc", false, false, {1}};
    return {"style1_mulkett_search.inc", false, false, {}};
}

// The key of each option follows `value_mode`: "value" uses the caption, "startat1" uses the
// position counted from 1, and anything else uses the position counted from 0. For example, the
// third option gets key "3" with "startat1" and "2" otherwise. An option with no value at its
// position gets an empty value. An empty `selected_value` selects nothing.
std::string select_with_values(const std::vector<std::string>& captions, const std::vector<std::string>& values,
                               std::string_view field_name, std::string_view value_mode,
                               std::string_view selected_value, std::string_view attributes) {
    // The attributes and field name are inserted unescaped, so callers pass fixed text.
    std::string html = "<select " + std::string(attributes) + " name=\"" + std::string(field_name) + "\">";
    for (std::size_t i = 0; i < captions.size(); ++i) {
        std::string key;
        if (value_mode == "value")
            key = captions[i];
        else if (value_mode == "startat1")
            key = std::to_string(i + 1);
        else
            key = std::to_string(i);
        const std::string value = i < values.size() ? values[i] : "";
        const bool selected = !selected_value.empty() && key == selected_value;
        html += "   <option value=\"" + html_escape(value) + (selected ? "\" SELECTED>" : "\">") + html_escape(captions[i]) +
                "</option>\n";
    }
    return html + "</select>";
}

cgi::TagHandler directory_tags(const DirectoryFiles& files, Base base, std::string form_text) {
    // Shared so that every copy of the returned handler uses one DirectoryTags and one cached
    // profile.
    auto tags = std::make_shared<DirectoryTags>(files, base, std::move(form_text));
    return [tags](const cgi::FoundTag& tag) { return (*tags)(tag); };
}

std::string search_list_html(const DirectoryFiles& files, std::string_view form_text) {
    const Profile criteria = criteria_from_form(form_text);
    // A negative count of matches to skip would page backwards from nowhere.
    const std::int64_t s = std::max<std::int64_t>(0, int_from_text(cgi::form_field("frm_index", form_text)));
    const SearchPage page = search_page(files, criteria, s, kPageSize);
    // The page links pass the number of matches to skip, so page n links to kPageSize * (n - 1).
    auto load_page = [](std::int64_t start) { return "javascript:loadPage(" + std::to_string(start) + ");"; };

    // The back arrow is left out on page 1, so s - kPageSize is only used when it is not below
    // zero.
    const std::string back =
        page.current_page == 1 ? ""
                               : "<td class=search_page_arrows><a href=\"" + load_page(s - kPageSize) + "\">" +
                                     image("System_empdir_arrow_left.gif") + "</a></td>";
    const std::string forward =
        page.current_page == page.pages ? ""
                                        : "<td class=search_page_arrows><a href=\"" + load_page(s + kPageSize) + "\">" +
                                              image("System_empdir_arrow_right.gif") + "</a></td>";
    std::string html;
    // The number strip appears only with two or more pages. For example, with 25 matches and a
    // page size of 10 there are 3 pages, and page 2 is shown in bold among links.
    if (page.pages > 1) {
        std::string numbers = "&nbsp;";
        for (std::int64_t n = 1; n <= page.pages; ++n) {
            if (n > 1) numbers += " ";
            if (n == page.current_page)
                numbers += "<b>" + std::to_string(n) + "</b>";
            else
                numbers += "<a class=\"search_page_numbers_link\" href=\"" + load_page(kPageSize * (n - 1)) + "\">" +
                           std::to_string(n) + "</a>";
        }
        numbers += "&nbsp;";
        html += "<tr><td colspan=4><table border=0 cellspacing=0 cellpadding=0 width=100%><tr><td width=100%></td>"
                "<td class=search_tab>" +
                image("System_empdir_curve_left.gif") + "</td>" + back +
                "<td class=search_page_numbers valign=center><nobr>" + numbers + "</nobr></td>" + forward +
                "<td class=search_tab>" + image("System_empdir_curve_right.gif") + "</td></tr></table></td></tr>";
    }
    html += "<tr class=\"search_heading\" height=\"25\"><td class=\"search_row_left\">" + white("Employee Name") +
            "</td><td>" + white("Position") + "</td><td>" + white("Work Phone") + "</td><td></td></tr>";
    // Rows alternate between the two classes, starting with search_row_c1.
    bool first_class = true;
    for (const SearchHit& hit : page.hits) {
        const Profile& p = hit.profile;
        html += std::string("<tr class=\"") + (first_class ? "search_row_c1" : "search_row_c2") + "\">";
        first_class = !first_class;
        html += "<td>&nbsp;<a class=\"search_page_prof_link\" href=\"javascript:loadProfile(" +
                std::to_string(hit.number) + ");\">" + html_escape(listed_name(p)) + "</a></td>";
        // Cut to 15 characters before escaping, so no entity is split.
        html += "<td>" + html_escape(p.position.substr(0, 15)) + "</td>";
        html += "<td>" + (p.work_phone.present() ? html_escape(phone_text(p.work_phone)) : std::string()) + "</td>";
        html += "<td>" + (p.email.empty() ? std::string() : email_link(p.email, image("System_empdir_email.gif")) + "&nbsp;") +
                "</td></tr>";
    }
    // Exactly one match uses the singular wording; zero uses the plural one.
    const std::string count =
        page.total_matches == 1
            ? "1 Employee Matches From " + std::to_string(page.total_records)
            : std::to_string(page.total_matches) + " Employees Match From " + std::to_string(page.total_records);
    html += "<tr class=\"search_page_numbers\" height=\"25\"><td colspan=2 class=\"search_row_left\">&nbsp;" +
            white(count) + "</td><td colspan=2 class=\"search_row_right\">";
    // The footer repeats the forward arrow whenever a later page exists.
    if (page.current_page < page.pages)
        html += "<a href=\"" + load_page(s + kPageSize) + "\">" + image("System_empdir_arrow_right.gif") + "</a>";
    html += "&nbsp;</td></tr>";
    return html;
}

std::string comments_array_script(const DirectoryFiles& files) {
    // Builds a script that maps each skill name to its comments, joined by a spaced line break.
    std::string script = "SCArray = new Array;\n";
    for (const Skill& skill : read_skills(files)) {
        std::string comments;
        for (std::size_t i = 0; i < skill.comments.size(); ++i) {
            if (i > 0) comments += "&nbsp;<br>&nbsp;";
            // Each comment is escaped for HTML, then for a script string, so the string holds HTML
            // text.
            comments += js_string_escape(html_escape(skill.comments[i]));
        }
        script += "SCArray[\"" + js_string_escape(skill.name) + "\"]=\"" + comments + "\";\n";
    }
    return script;
}

std::string copy_rows_html(const DirectoryFiles& files, std::string_view form_text) {
    // The form holds one frm_employeelist field per chosen employee; the first
    // is the addressee and every further one becomes a copy row. The rows are
    // read as if each occurrence of the name were renamed in turn, in text
    // order, and the first remaining field looked up again.
    static constexpr std::string_view kName = "frm_employeelist";
    // The "&" in front gives the first field a leading separator like every later one.
    const std::string text = "&" + std::string(form_text);
    std::vector<std::size_t> occurrences;
    for (std::size_t at = text.find(kName); at != std::string::npos; at = text.find(kName, at + kName.size()))
        occurrences.push_back(at);
    // Value of the first field still carrying the name, after `renamed` occurrences were renamed.
    auto next_value = [&](std::size_t renamed) -> std::string {
        // Fields led by "&" are tried before any led by "?". An occurrence counts only when its
        // name is followed by "=".
        for (const char lead : {'&', '?'}) {
            for (std::size_t k = renamed; k < occurrences.size(); ++k) {
                const std::size_t at = occurrences[k];
                const std::size_t after = at + kName.size();
                if (at == 0 || text[at - 1] != lead || after >= text.size() || text[after] != '=') continue;
                // The look-up reads from the text as it then stands: later
                // occurrences are unchanged, so the value is the original one.
                const std::string value = cgi::form_field(kName, std::string_view(text).substr(at - 1));
                // The posted number plus one is used as the selected key. The lists below have a
                // blank at position 0, so every later entry sits one place further on. For
                // example, a posted "4" selects position 5.
                return value.empty() ? value : std::to_string(static_cast<std::int64_t>(int_from_text(value)) + 1);
            }
        }
        return "";
    };
    // The blank entries keep names and e-mails aligned and give the shift used by next_value.
    std::vector<std::string> names = profile_names(files), emails = profile_emails(files);
    names.insert(names.begin(), "");
    emails.insert(emails.begin(), "");
    std::string html;
    // Starts past the first occurrence, the addressee. min gives 0 when the form has no such
    // field, and then no row is built.
    std::size_t renamed = std::min<std::size_t>(1, occurrences.size());
    // Each row consumes one more occurrence. For example, with values 2, 5 and 7, rows are built
    // for 5 and 7; when renamed reaches the count, next_value returns empty and the loop ends.
    for (std::string v = next_value(renamed); !v.empty(); v = next_value(renamed)) {
        renamed = std::min(renamed + 1, occurrences.size());
        html += "<tr class=\"CC_Gen_row\"><td>" + select_with_values(names, emails, "frm_CC", "", v, " id=\"cc_other\" ") +
                "<input name=\"frm_CC_Other\" id=\"cc_other\" size=50 style=\"display:none;\" "
                "onchange=\"javascript:addRow(this);\">&nbsp;&nbsp;&nbsp;" +
                DirectoryTags::other_button(false) + "</td></tr>";
    }
    return html + "<tr height=3><td></td></tr>";
}

std::string profile_css(Base base) {
    // The "NF" style is given to .normal, td, input, textarea and select, and the "MF" style to
    // .profile_style2.
    const std::string a = "{ profile_style1: " + style_body(base, "NF");
    return ".normal " + a + "td " + a + "input " + a + "textarea " + a + "select " + a + ".profile_style2 { font: " +
           style_body(base, "MF");
}

std::string error_page() {
    // Builds one calendar with fixed links, captions, colours and size; only the name and id
    // change between the two.
    auto calendar = [](const char* name) {
        cgi::CalLinkRec links;
        links.day_content.fill("&nbsp;");
        links.month_action = links.year_action = "javascript:monthChange(this);";
        links.previous_caption = "&lt;";
        links.next_caption = "&gt;";
        cgi::CalDataRec data;
        data.date = DateTime::from_date(2002, 2, 2);
        data.name = data.id = name;
        cgi::CalColRec colours;
        colours.border_colour = colours.header_border_colour = 0x00C0C0C0;
        colours.header_background = colours.weekday_background = 0x00F0E0D0;
        colours.day_background = 0x00FFFFFF;
        colours.outside_background = 0x00E0E0E0;
        colours.width = 210;
        colours.height = 150;
        colours.width_text = "210";
        colours.height_text = "150";
        return cgi::Ttesmon_webstandard_calander(links, data, colours);
    };
    const auto cal1 = calendar("cal1"), cal2 = calendar("cal2");
    std::string page;
    // The picker data of both calendars goes in the head and their HTML in the body. Lines are
    // joined with CR LF only between them.
    for (const std::string& line :
         {std::string("<HTML>"), std::string("<HEAD>"), std::string("<TITLE>Error</TITLE>"), cal1.picker_data(),
          cal2.picker_data(), std::string("</HEAD>"), std::string("<BODY>"), std::string("<nobr>"), cal1.calendar_html(),
          cal2.calendar_html(), std::string("</nobr>"), std::string("</BODY>"), std::string("</HTML>")})
        page += (page.empty() ? "" : "\r\n") + line;
    return page;
}

} // namespace vv::directory
