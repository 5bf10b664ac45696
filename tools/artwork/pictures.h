#pragma once
// The two sets of pictures: the site's (web root) and the console's.
#include "canvas.h"
#include "glyphs.h"
#include "writers.h"

#include <array>

namespace artwork {

struct Kind {
    const char *name; // as it appears in file names
    Glyph glyph;
    QColor colour;
};

// The six event types of the company schedule, by their type value.
inline const std::array<Kind, 6> event_kinds{{
    {"meeting", Glyph::People, colour::blue},
    {"party", Glyph::Balloon, colour::rose},
    {"prelease", Glyph::Rocket, colour::purple},
    {"payday", Glyph::Coin, colour::green},
    {"holiday", Glyph::Sun, colour::amber},
    {"other", Glyph::Star, colour::slate},
}};

// The six preset resource types, in the order of their picture numbers
// (system0 to system5) and with the console's type-list picture names.
inline const std::array<Kind, 6> resource_kinds{{
    {"table", Glyph::Table, colour::teal},
    {"proj", Glyph::Projector, colour::purple},
    {"computer", Glyph::Notebook, colour::blue},
    {"car", Glyph::Car, colour::coral},
    {"tv", Glyph::Tv, colour::slate},
    {"book", Glyph::Book, colour::amber},
}};

// A square icon tile of the given size carrying a kind's pictogram.
QImage kind_tile(const Kind &k, int size);

void site_pictures(Writer &w);
void console_pictures(Writer &w);

} // namespace artwork
