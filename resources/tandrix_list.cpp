// The resource list page: the clickable list, the script array of names,
// descriptions and current states, and the resource drop-downs.
#include <cstdio>

#include "cgi/cgi_request.h"
#include "cgi/escape.h"
#include "cgi/tesmon_standard_servertags.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"
#include "resources/tandrix_pages.h"

namespace vv::tandrix {

namespace {

// `n` is the 1-based number used both in the table id ("resourcetable3") and in selectResource(3).
// The page script matches these by number.
std::string resource_row(std::size_t n, const resources::Resource& resource) {
    const std::string number = std::to_string(n);
    std::string row = "<table id=\"resourcetable" + number +
                      "\" cellspacing=0 cellpadding=2 border=0 width=100% height=100%><tr><td width=\"20\">";
    if (!resource.web_picture.empty())
        row += "<a href=\"javascript:selectResource(" + number + ");\"><img style=\"\" src=\"" +
               cgi::html_escape(picture_link(resource.web_picture)) +
               "\" width=\"20\" height=\"20\" border=\"0\"></a>";
    row += "</td><td align=\"left\">&nbsp;<a class=\"black_link\" href=\"javascript:selectResource(" + number +
           ");\">" + cgi::html_escape(resource.name) + "</a></td></tr></table>";
    return row;
}

} // namespace

// For example, "Data\Server\SvrRoot\Images\Resources\system0.gif" becomes
// "../Images\Resources\system0.gif". Later backslashes are kept as they are.
std::string picture_link(std::string path) {
    static constexpr std::string_view kWebRoot = "Data\\Server\\SvrRoot\\";
    // After each erase the search resumes at the same offset, because the text after it has
    // shifted left and may hold a new match starting there.
    for (auto at = path.find(kWebRoot); at != std::string::npos; at = path.find(kWebRoot, at))
        path.erase(at, kWebRoot.size());
    return "../" + path;
}

// For example, "3" with three resources gives 2. Zero, negative numbers and numbers past the end
// give no position, and so does every value when the list is empty.
std::optional<std::size_t> resource_position(const Run& run, const std::string& field_value) {
    const std::int32_t n = int_from_text(field_value);
    if (n < 1 || static_cast<std::size_t>(n) > run.resources.size()) return std::nullopt;
    return static_cast<std::size_t>(n) - 1;
}

// Rows are numbered from 1 in list order, matching the numbers resource_position and the drop-down
// use.
std::string resource_list(const Run& run) {
    std::string html = "<div style=\"width:100%;height:100%;;background-color:white;border: solid 1px "
                       "#000000;overflow-y:auto;text-overflow:ellipsis;overflow-x:hidden;clip: rect(0px 100% 100% "
                       "0px)\"><table width=\"100%\" bgcolor=\"white\">";
    for (std::size_t i = 0; i < run.resources.size(); ++i)
        html += "<tr valign=\"center\"><td>" + resource_row(i + 1, run.resources[i]) + "</td></tr>";
    return html + "</table></div>";
}

std::string resource_details_array(const Run& run) {
    std::string js = "<SCRIPT LANGUAGE=\"JavaScript\">\n<!--\nresourceArray = new Array;\n";
    // The booking folder is listed once for all resources.
    const auto folder_names = run.store.booking_folder_names();
    for (std::size_t i = 0; i < run.resources.size(); ++i) {
        const auto& resource = run.resources[i];
        // For the first resource this gives keys resourceArray["1Name"], resourceArray["1Desc"]
        // and resourceArray["1Status"].
        const std::string key = "resourceArray[\"" + std::to_string(i + 1);
        // The name is escaped for a script string literal. The description is URL-encoded instead,
        // and goes into the array in that form.
        js += key + "Name\"]=\"" + cgi::js_string_escape(resource.name) + "\";\n";
        js += key + "Desc\"]=\"" + url_encode_plus(resource.description) + "\";\n";
        std::string state;
        try {
            // The quotes are written as backslash-quote, so the span's attribute quotes do not end
            // the script string they sit in.
            state = run.store.booked_now(resource.name, run.now, folder_names)
                        ? "<span style=\\\"color:red\\\">Currently Booked</span>"
                        : "<span style=\\\"color:green\\\">Currently Available</span>";
        } catch (const EInOutError&) {
            // A damaged booking file: the state cannot be told.
            state = "<span style=\\\"color:gray\\\">State Unknown</span>";
        }
        js += key + "Status\"]=\"" + state + "\";\n";
    }
    return js + "//-->\n</SCRIPT>\n";
}

// The options are the names in list order. "startat1" goes to html_select with the selected value,
// which is a 1-based position.
std::string resource_drop_down(const Run& run, const std::string& attributes) {
    std::vector<std::string> names; // html_select escapes them
    names.reserve(run.resources.size());
    for (const auto& resource : run.resources) names.push_back(resource.name);
    std::string selected = cgi::form_field("frm_resourceindex", cgi::form_text);
    // The calendar pages send frm_resourceindex and the booking form sends frm_resource_name.
    // Whichever is present picks the shown resource, frm_resourceindex first.
    if (selected.empty()) selected = cgi::form_field("frm_resource_name", cgi::form_text);
    return cgi::html_select(names, "frm_resource_name", "startat1", selected, attributes);
}

} // namespace vv::tandrix
