// Pictures of the web site: the tab bar, calendar arrows, event and resource
// icons, the directory's page bar, the online tree, photo and logo
// placeholders.
#include "pictures.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <string>

namespace artwork {

QImage kind_tile(const Kind &k, int size) {
    QImage img = canvas(size, size);
    Paint p(&img);
    const int inset = size <= 16 ? 2 : size / 7;
    icon_tile(p, QRect(0, 0, size, size), k.colour, k.glyph, inset);
    return img;
}

namespace {

const std::string kSystem = "Data/Server/SvrRoot/Images/System/";
const GifEdge kOnWhite{colour::white};
const GifEdge kHardEdge{};

// ---------------------------------------------------------------- tabs

struct Tab {
    const char *name;
    const char *caption;
    int width;
};

constexpr Tab kTabs[] = {
    {"home", "Home", 65},
    {"mulkett", "Employee Directory", 168},
    {"vorbel", "Company Schedule", 160},
    {"tandrix", "Company Resources", 168},
    {"saphine", "Online Resources", 146},
    {"help", "Help", 58},
};

constexpr int kTabHeight = 25;

// A tab with rounded top corners and a two-pixel gap on its right. The tab of
// the current page stands taller, is light with an amber top edge and dark
// text; the others are blue with white text.
QImage tab_picture(const Tab &t, bool on) {
    QImage img = canvas(t.width, kTabHeight);
    Paint p(&img);
    const qreal top = on ? 0 : 3;
    const QRectF body(0, top, t.width - 2, kTabHeight - top + 8); // bottom corners fall off the picture
    QPainterPath shape;
    shape.addRoundedRect(body, 6, 6);
    p.setClipPath(shape);
    if (on) {
        gradient_rect(p, body, colour::white, colour::blue_light, 0);
        p.fillRect(QRectF(0, 0, t.width, 3), colour::amber);
        p.setClipping(false);
        QPainterPath edge;
        edge.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, 0), 6, 6);
        p.setPen(QPen(colour::blue_mid, 1));
        p.drawPath(edge);
    } else {
        gradient_rect(p, body, colour::blue_mid, colour::blue, 0);
        p.setClipping(false);
    }
    // The largest size up to 12 pixels at which the caption fits.
    int px = 12;
    while (px > 9 && QFontMetricsF(sans(px, true)).horizontalAdvance(t.caption) > t.width - 12)
        --px;
    const QRectF text_area(0, top + (on ? 1.5 : 0), t.width - 2, kTabHeight - top);
    centred_text(p, text_area, t.caption, sans(px, true), on ? colour::blue_dark : colour::white);
    return img;
}

void tabs(Writer &w) {
    for (const Tab &t : kTabs) {
        w.gif(kSystem + "System_tab_" + t.name + "_on.gif", tab_picture(t, true), kHardEdge);
        w.gif(kSystem + "System_tab_" + t.name + "_off.gif", tab_picture(t, false), kHardEdge);
    }
}

// ---------------------------------------------------------------- arrows

// Round button with a chevron, used on the month calendars' navy header.
QImage round_arrow(int size, bool left, const QColor &disc, const QColor &arrow) {
    QImage img = canvas(size, size);
    Paint p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    const int g = size * 5 / 8;
    const int off = left ? -1 : 1;
    draw_glyph(p, left ? Glyph::ChevronLeft : Glyph::ChevronRight,
               QRect((size - g) / 2 + off, (size - g) / 2, g, g), arrow);
    return img;
}

void calendar_arrows(Writer &w) {
    const GifEdge on_navy{colour::navy};
    w.gif(kSystem + "System_cal_arrow_big_left.gif", round_arrow(22, true, colour::blue_light, colour::navy),
          on_navy);
    w.gif(kSystem + "System_cal_arrow_big_right.gif",
          round_arrow(22, false, colour::blue_light, colour::navy), on_navy);
}

void event_icons(Writer &w) {
    for (const Kind &k : event_kinds)
        w.gif(kSystem + "System_schedule_" + k.name + "_1.gif", kind_tile(k, 16), kOnWhite);
}

// ---------------------------------------------------------------- directory

// The page bar of the search results is a tab rising from the results'
// heading row, in the heading's colour: two curved sides (their cells carry
// no background of their own) and opaque arrows on the tab colour.
constexpr int kPageBarHeight = 22;

QImage page_bar_arrow(bool left) {
    QImage img = canvas(16, kPageBarHeight, colour::page_bar);
    Paint p(&img);
    draw_glyph(p, left ? Glyph::ChevronLeft : Glyph::ChevronRight, QRect(2, 5, 12, 12), colour::white);
    return img;
}

QImage page_bar_curve(bool left) {
    QImage img = canvas(12, kPageBarHeight);
    Paint p(&img);
    QPainterPath side;
    side.moveTo(0, kPageBarHeight);
    side.cubicTo(7, kPageBarHeight, 5, 0, 12, 0);
    side.lineTo(12, kPageBarHeight);
    side.closeSubpath();
    if (!left)
        side = QTransform(-1, 0, 0, 1, 12, 0).map(side);
    p.fillPath(side, colour::page_bar);
    return img;
}

void directory_pictures(Writer &w) {
    w.gif(kSystem + "System_empdir_arrow_left.gif", page_bar_arrow(true));
    w.gif(kSystem + "System_empdir_arrow_right.gif", page_bar_arrow(false));
    w.gif(kSystem + "System_empdir_curve_left.gif", page_bar_curve(true), kHardEdge);
    w.gif(kSystem + "System_empdir_curve_right.gif", page_bar_curve(false), kHardEdge);
    w.gif(kSystem + "System_empdir_arrow_left_transparent.gif",
          round_arrow(20, true, colour::blue, colour::white), kOnWhite);
    w.gif(kSystem + "System_empdir_arrow_right_transparent.gif",
          round_arrow(20, false, colour::blue, colour::white), kOnWhite);
    QImage mail = canvas(20, 16);
    {
        Paint p(&mail);
        draw_glyph(p, Glyph::Envelope, QRect(0, -2, 20, 20), colour::blue);
    }
    w.gif(kSystem + "System_empdir_email.gif", mail, kOnWhite);
}

// ---------------------------------------------------------------- tree

// Tree connectors are 18 by 20 with the line at column 8 and row 9, so that
// the connector pictures, the expanders and the background strip of a
// continued branch line up however the rows stack.
constexpr int kTreeW = 18, kTreeH = 20, kLineX = 8, kLineY = 9;

enum class Join { Tee, Last, Base, Line };

QImage tree_picture(Join join, int sign /* 0 none, 1 plus, -1 minus */) {
    QImage img = canvas(kTreeW, kTreeH);
    QPainter p(&img); // lines stay pixel-crisp
    const QColor line = colour::grey_line;
    switch (join) {
    case Join::Tee:
        p.fillRect(kLineX, 0, 1, kTreeH, line);
        p.fillRect(kLineX, kLineY, kTreeW - kLineX, 1, line);
        break;
    case Join::Last:
        p.fillRect(kLineX, 0, 1, kLineY + 1, line);
        p.fillRect(kLineX, kLineY, kTreeW - kLineX, 1, line);
        break;
    case Join::Base:
        p.fillRect(kLineX, kLineY, kTreeW - kLineX, 1, line);
        break;
    case Join::Line:
        p.fillRect(kLineX, 0, 1, kTreeH, line);
        break;
    }
    if (sign != 0) {
        const QRect box(kLineX - 4, kLineY - 4, 9, 9);
        p.fillRect(box, colour::white);
        p.fillRect(box.adjusted(1, 5, -1, -1), colour::blue_light);
        p.setPen(colour::blue_mid);
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.fillRect(kLineX - 2, kLineY, 5, 1, colour::blue_dark);
        if (sign > 0)
            p.fillRect(kLineX, kLineY - 2, 1, 5, colour::blue_dark);
    }
    return img;
}

QImage tree_folder() {
    QImage img = canvas(17, 15);
    Paint p(&img);
    const QColor back = QColor(0xD9, 0x93, 0x2B), front = QColor(0xF3, 0xB8, 0x4A);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(0.5, 1, 7, 4), 1.2, 1.2);
    p.fillPath(tab, back);
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 3, 16, 11.5), 1.5, 1.5);
    p.fillPath(body, back);
    QPainterPath flap;
    flap.addRoundedRect(QRectF(0.5, 5.5, 16, 9), 1.5, 1.5);
    QLinearGradient g(0, 5.5, 0, 14.5);
    g.setColorAt(0, front.lighter(108));
    g.setColorAt(1, front);
    p.fillPath(flap, g);
    return img;
}

void tree_pictures(Writer &w) {
    struct Item {
        const char *name;
        Join join;
        int sign;
    };
    // An "open" picture shows a closed branch (a click opens it: plus);
    // a "closed" picture shows an open one (a click closes it: minus).
    constexpr Item items[] = {
        {"open_t", Join::Tee, 1},     {"closed_t", Join::Tee, -1}, {"open_l", Join::Last, 1},
        {"closed_l", Join::Last, -1}, {"open_b", Join::Base, 1},   {"closed_b", Join::Base, -1},
        {"dotted_t", Join::Tee, 0},   {"dotted_l", Join::Last, 0}, {"dotted_line1", Join::Line, 0},
    };
    for (const Item &i : items)
        w.gif(kSystem + "System_online_tree_" + i.name + ".gif", tree_picture(i.join, i.sign), kHardEdge);
    w.gif(kSystem + "System_online_tree_directory.gif", tree_folder(), kOnWhite);
}

// ---------------------------------------------------------------- resources

void resource_pictures(Writer &w) {
    for (size_t i = 0; i < resource_kinds.size(); ++i) {
        const std::string n = std::to_string(i);
        w.gif("Data/Server/SvrRoot/Images/Resources/system" + n + ".gif", kind_tile(resource_kinds[i], 20),
              kOnWhite);
        // The console's copy sits in white lists; it is opaque like the
        // pictures the console makes itself.
        QImage console = canvas(20, 20, colour::white);
        {
            QPainter p(&console);
            p.drawImage(0, 0, kind_tile(resource_kinds[i], 20));
        }
        w.bmp("Data/Resources/Images/system" + n + ".bmp", console);
    }
}

// ---------------------------------------------------------------- photos

struct Photo {
    QColor background, figure;
    bool long_hair;
};

// A neutral head-and-shoulders silhouette on a soft background, 4 by 5.
QImage silhouette(const Photo &ph) {
    constexpr int W = 160, H = 200;
    QImage img = canvas(W, H, ph.background);
    Paint p(&img);
    gradient_rect(p, QRectF(0, 0, W, H), ph.background.lighter(106), ph.background.darker(104), 0);
    p.setPen(Qt::NoPen);
    if (ph.long_hair) {
        QPainterPath hair;
        hair.addRoundedRect(QRectF(W / 2.0 - 42, 40, 84, 100), 40, 40);
        p.fillPath(hair, ph.figure.darker(112));
    }
    QPainterPath body;
    body.moveTo(12, H);
    body.cubicTo(12, 150, 40, 128, W / 2.0, 128);
    body.cubicTo(W - 40, 128, W - 12, 150, W - 12, H);
    body.closeSubpath();
    p.fillPath(body, ph.figure);
    p.setBrush(ph.figure);
    p.drawEllipse(QPointF(W / 2.0, 84), 34, 38);
    return img;
}

void profile_pictures(Writer &w) {
    const std::string dir = "Data/Server/SvrRoot/Images/Profiles/";
    const Photo photos[] = {
        {QColor(0xE4, 0xEA, 0xF1), QColor(0xAE, 0xBD, 0xCF), false}, // stands for "no photograph"
        {QColor(0xDD, 0xE8, 0xF6), QColor(0x7F, 0x9F, 0xC6), false},
        {QColor(0xF7, 0xE8, 0xD6), QColor(0xC9, 0x9B, 0x6B), true},
        {QColor(0xDF, 0xF0, 0xE7), QColor(0x6F, 0xAE, 0x8E), false},
        {QColor(0xEC, 0xE4, 0xF4), QColor(0x9A, 0x86, 0xC0), true},
    };
    for (size_t i = 0; i < std::size(photos); ++i)
        w.jpeg(dir + "Default" + std::to_string(i) + ".JPG", silhouette(photos[i]));
}

// The "no logo" placeholder: shown only by the console's logo chooser.
void logo_placeholder(Writer &w) {
    constexpr int W = 130, H = 80;
    QImage img = canvas(W, H, colour::paper);
    Paint p(&img);
    p.setPen(QPen(colour::grey_line, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, W - 8, H - 8), 8, 8);
    draw_glyph(p, Glyph::Picture, QRect(W / 2 - 14, 12, 28, 28), colour::grey_line);
    centred_text(p, QRectF(0, 44, W, 22), "Your Logo", sans(14, true), colour::slate);
    w.jpeg("Data/Server/SvrRoot/Images/CompanyLogo/Default0.JPG", img, 92);
}

// The default picture of a new link: a globe, 32 by 32 for the console and
// its 16 by 16 web icon.
void default_link(Writer &w) {
    QImage big = canvas(32, 32, colour::white);
    {
        Paint p(&big);
        icon_tile(p, QRect(1, 1, 30, 30), colour::teal, Glyph::Globe, 4);
    }
    w.bmp("Data/Online/Images/Defaultlink.bmp", big);
    QImage small = canvas(16, 16);
    {
        Paint p(&small);
        icon_tile(p, QRect(0, 0, 16, 16), colour::teal, Glyph::Globe, 2);
    }
    w.gif("Data/Server/SvrRoot/Images/Online/icon_Defaultlink.gif", small, kOnWhite);
}

} // namespace

void site_pictures(Writer &w) {
    tabs(w);
    calendar_arrows(w);
    event_icons(w);
    directory_pictures(w);
    tree_pictures(w);
    resource_pictures(w);
    profile_pictures(w);
    logo_placeholder(w);
    default_link(w);
}

} // namespace artwork
