/*
 * Builds what the day view shows for one event from its tagged text. The type read from the text
 * picks a row in a fixed table that gives a picture file name, a heading and the field lines, with
 * every tagged value flattened to one line. A type missing from the table gets no picture, the
 * event's title as heading, and only its notes. cut_to_width trims a line to a pixel width by
 * binary search on the kept prefix length.
 */
#include "console/schedule/event_boxes.h"

#include <QFontMetrics>
#include <QString>

#include "foundation/tesmon_standard_functions.h"
#include "schedule/schedule_data.h"

namespace vv::console {
namespace {

// Each CR and each LF becomes its own blank, so "a\r\nb" turns into "a  b" with two blanks.
std::string one_line(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return value;
}

} // namespace

EventBox event_box(std::string_view text) {
    const std::string type = schedule::event_type(text);
    const auto v = [&](const char* key) { return one_line(tagged_value(key, text)); };
    struct Shape {
        const char* type;
        std::string heading;
        std::vector<std::string> lines;
    };
    // The whole table is built on every call, so each value in every row is read even though at
    // most one row is returned.
    const Shape shapes[] = {
        {"meeting", "Meeting", {"With : " + v("with"), "Location : " + v("location"), v("notes")}},
        {"holiday", "Holiday", {v("holidayname"), v("notes")}},
        {"other", schedule::event_title(text), {v("notes")}},
        {"payday", "Payday", {"Pickup Instructions : " + v("instructions"), v("notes")}},
        {"prelease", v("product") + " Release", {"Version : " + v("version"), v("notes")}},
        {"party", "Staff Party", {"Time : " + v("time"), "Location : " + v("location"), v("notes")}},
    };
    for (const Shape& s : shapes)
        if (type == s.type)
            return {std::string("System_schedule_") + s.type + "_1.bmp", s.heading, s.lines};
    return {"", schedule::event_title(text), {v("notes")}};
}

QString cut_to_width(const QString& line, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    const QString dots = QStringLiteral("...");
    // The longest start that fits with the dots (a 5,000-character note stays cheap).
    qsizetype lo = 0, hi = line.size();
    // lo is the longest prefix known to fit; mid rounds up so lo = mid always moves forward. For
    // 10 characters the first probe is (0 + 10 + 1) / 2 = 5.
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(line.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // If even "..." alone is wider than width, lo stays 0 and only the dots are returned, still
    // too wide.
    return line.left(lo) + dots;
}

} // namespace vv::console
