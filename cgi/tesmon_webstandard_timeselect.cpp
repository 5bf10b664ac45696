/*
 * Builds a scrolling box of 24 hour rows, each followed by a row with the quarters 15, 30 and 45.
 * Every span calls setTime with the list element, itself, the hour number and the minutes. setTime
 * stores Hour and Min in page globals named after the id, paints the picked span red and disables
 * its click. It then restores the previous pick from the saved colour and handler. data_script
 * declares those globals for each list, and script writes the functions once per page.
 */
#include "cgi/tesmon_webstandard_timeselect.h"

namespace vv::cgi {

// 1 and 13 are the two twelves. 2..12 give 1:00..11:00 am (n - 1), and 14..24 give 1:00..11:00 pm
// (n - 13).
std::string time_select_hour_label(int n) {
    if (n == 1)
        return "<b>12:00</b> am";
    if (n <= 12)
        return "<b>" + std::to_string(n - 1) + ":00</b> am";
    if (n == 13)
        return "<b>12:00</b> pm";
    return "<b>" + std::to_string(n - 13) + ":00</b> pm";
}

Ttesmon_webstandard_timeselect::Ttesmon_webstandard_timeselect(const TimeSelRec &rec) : settings(rec) {}

std::string Ttesmon_webstandard_timeselect::list_html() const {
    const std::string &id = settings.id;
    std::string html =
        "<div id=\"" + id + "\" style=\"width:" + settings.width + ";height:" + settings.height +
        ";overflow-y:auto;text-overflow:ellipsis;overflow-x:hidden;position:absolute;clip: rect(0px "
        "100% 100% 0px)\">" +
        "<table cellspacing=0 width=100%>";
    for (int n = 1; n <= 24; ++n) {
        // Numbers 10 to 17 are the clock hours 9:00 to 16:00, and they are drawn in the day
        // colours.
        const bool day = n >= 10 && n <= 17;
        const std::string hour_colour =
            colour_to_html(day ? settings.day_hour_colour : settings.night_hour_colour);
        const std::string quarter_colour =
            colour_to_html(day ? settings.day_quarter_colour : settings.night_quarter_colour);
        const std::string call = "javascript:setTime(" + id + "," + "this, " + std::to_string(n) + ",";
        html += "<tr height=25 bgcolor=" + hour_colour + "><td align=center colspan=3>";
        html += "<span onclick=\"" + call + "0" + ");\" style=\"cursor:hand;\"";
        // Only the 9:00 hour span gets the id <id>StartTag.
        if (n == 10)
            html += " id=\"" + id + "StartTag\"";
        html += ">&nbsp;" + time_select_hour_label(n) + "&nbsp;</span></td></tr>";
        html += "<tr height=20 bgcolor=" + quarter_colour + ">";
        for (const char *minutes : {"15", "30", "45"}) {
            html += "<td align=center><span onclick=\"" + call + minutes + ");\" style=\"cursor:hand;\">" +
                    minutes + "</span></td>";
        }
        html += "</tr>";
    }
    return html + "</table>" + "</div>";
}

std::string Ttesmon_webstandard_timeselect::script() const {
    // A non-empty on_change is called at the end of setTime. The typeof test skips the call when
    // the page has no such function.
    const std::string on_change = settings.on_change.empty()
                                      ? std::string()
                                      : "  if (typeof " + settings.on_change + " == \"function\") " +
                                            settings.on_change + "(timeselect);\n";
    return R"JS(<SCRIPT LANGUAGE="JavaScript"><!--
function setTime(timeselect, span, hours, mins) {
  var id = timeselect.id;
  window[id + "Hour"] = hours;
  window[id + "Min"] = mins;
  var color = span.style.backgroundColor;
  var func = span.onclick;
  span.style.backgroundColor = "red";
  span.style.cursor = "default";
  span.onclick = null;
  clearTime(timeselect, window[id + "LastSpan"]);
  window[id + "LastSpan"] = span;
  window[id + "SBGCol"] = color;
  window[id + "LastFunc"] = func;
)JS" + on_change +
           R"JS(}
function clearTime(timeselect, span) {
  if (!span) return;
  var id = timeselect.id;
  span.style.backgroundColor = window[id + "SBGCol"];
  span.style.cursor = "pointer";
  span.onclick = window[id + "LastFunc"];
}
//--></SCRIPT>)JS";
}

std::string Ttesmon_webstandard_timeselect::data_script() const {
    const std::string &id = settings.id;
    return "<SCRIPT LANGUAGE=\"JavaScript\"><!--\n"
           "var " +
           id +
           "LastSpan;\n"
           "var " +
           id +
           "LastFunc;\n"
           "var " +
           id +
           "SBGCol;\n"
           "var " +
           id +
           "Hour;\n"
           "var " +
           id +
           "Min;\n"
           "//--></SCRIPT>";
}

} // namespace vv::cgi
