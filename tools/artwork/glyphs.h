#pragma once
// Pictograms drawn from vector shapes on a 24-unit grid, so that one drawing
// serves every size from 9 to 64 pixels.
#include <QColor>
#include <QPainter>
#include <QRect>

namespace artwork {

enum class Glyph {
    // event types
    People,
    Balloon,
    Rocket,
    Coin,
    Sun,
    Star,
    // resource types
    Table,
    Projector,
    Notebook,
    Car,
    Tv,
    Book,
    // things and actions
    Person,
    Calendar,
    Server,
    Folder,
    FolderOpen,
    File,
    FileLines,
    Globe,
    Eye,
    Pencil,
    Magnifier,
    Trash,
    Play,
    Stop,
    Plus,
    Minus,
    Cross,
    Check,
    Info,
    Exclaim,
    Question,
    Gear,
    Palette,
    Eraser,
    Envelope,
    ChevronLeft,
    ChevronRight,
    ChevronUp,
    ChevronDown,
    ArrowLeft,
    Tree,
    Picture,
    Boxes,
    // plain shapes that go under a symbol so that its cut-outs show white
    Disc,
    Triangle,
};

// Draws the glyph filling `box` in one colour; its inner details are cut out
// (transparent), so it works on tiles and on bare backgrounds alike.
void draw_glyph(QPainter &p, Glyph g, const QRect &box, const QColor &c);

// A rounded colour tile with the glyph in white on it, inset by `inset`
// pixels on each side of the tile.
void icon_tile(QPainter &p, const QRect &r, const QColor &tile_colour, Glyph g, int inset);

// A small round badge (for example a plus or a cross) with a white ring,
// placed over the corner of a bigger picture.
void badge(QPainter &p, const QPointF &centre, qreal radius, const QColor &c, Glyph g);

} // namespace artwork
