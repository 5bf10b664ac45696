#pragma once
// What the day view shows of an event: its type picture, a heading and the
// lines of its fields, by the event's type.
#include <string>
#include <string_view>
#include <vector>

class QFontMetrics;
class QString;

namespace vv::console {

struct EventBox {
    std::string picture; // the type picture's file name, empty for an unknown type
    std::string heading;
    std::vector<std::string> lines; // line breaks inside a value become blanks
};

EventBox event_box(std::string_view text);

// `line` cut at the end with "..." so that it fits `width` pixels.
QString cut_to_width(const QString& line, const QFontMetrics& metrics, int width);

} // namespace vv::console
