// Pictures of the console, in Data/ProgData/Images/: button and status-bar
// icons, message-window pictures, screen banners, the navigation bar's item
// icons, the About and Credits pictures, the splash and the tray icons.
#include "pictures.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QRadialGradient>

#include <string>
#include <vector>

namespace artwork {
namespace {

// This is a relative prefix with a trailing slash, so each file name in this file is appended
// straight to it and handed to the Writer.
const std::string kImages = "Data/ProgData/Images/";

// A glyph alone, in one colour, on a transparent square.
QImage glyph_icon(int size, Glyph g, const QColor &c, int inset = 0) {
    QImage img = canvas(size, size);
    Paint p(&img);
    // The inset shrinks the drawing square on every side. For size 15 and inset 1, the glyph gets
    // a 13 by 13 square at (1,1), which leaves a one-pixel transparent margin.
    draw_glyph(p, g, QRect(inset, inset, size - 2 * inset, size - 2 * inset), c);
    return img;
}

// A symbol whose cut-outs show white: the plain shape first, then the symbol.
QImage symbol_icon(int size, Glyph under, Glyph g, const QColor &c) {
    QImage img = canvas(size, size);
    Paint p(&img);
    // The alert icon pairs Triangle with Exclaim, and the info and help icons pair Disc with their
    // symbol. The under-shape must match the outline of the coloured symbol so that nothing white
    // shows outside it.
    draw_glyph(p, under, QRect(0, 0, size, size), colour::white);
    draw_glyph(p, g, QRect(0, 0, size, size), c);
    return img;
}

// A coloured disc with a white glyph on it.
QImage disc_icon(int size, Glyph g, const QColor &c) {
    QImage img = canvas(size, size);
    Paint p(&img);
    draw_glyph(p, Glyph::Disc, QRect(0, 0, size, size), c);
    // Integer division sets the white glyph's margin. A 16-pixel icon gets inset 4, so the glyph
    // fills the middle 8 by 8 square of the disc.
    const int inset = size / 4;
    draw_glyph(p, g, QRect(inset, inset, size - 2 * inset, size - 2 * inset), colour::white);
    return img;
}

QImage letter_icon(const QString &text, bool italic, bool underline) {
    QImage img = canvas(16, 16);
    Paint p(&img);
    // Italic letters use the 14-pixel bold serif face and the other letters use the 13-pixel bold
    // sans face.
    QFont f = italic ? serif(14, true) : sans(13, true);
    p.setFont(f);
    p.setPen(colour::blue_dark);
    if (italic) {
        // The shear is applied about the centre (8,8) so the letter stays centred. With factor
        // -0.22, a point 8 pixels above the centre moves 1.76 pixels right and a point 8 below
        // moves 1.76 left, which slants the letter forward.
        p.translate(8, 8);
        p.shear(-0.22, 0);
        p.translate(-8, -8);
    }
    // For the underline icon the text box is raised by 2 pixels, which leaves rows 13 and 14 free
    // for the bar drawn below.
    p.drawText(QRect(0, underline ? -2 : 0, 16, 16), Qt::AlignCenter, text);
    // The transform is cleared before the bar is drawn, so an underline would not be sheared even
    // on an italic letter.
    p.resetTransform();
    if (underline)
        p.fillRect(QRect(3, 13, 10, 2), colour::blue_dark);
    return img;
}

void small_icons(Writer &w) {
    struct Item {
        const char *name;
        QImage img;
    };
    // Every image is rendered here, before any file is written. Several entries reuse the same
    // builder call, so the info button and the info status icon are pixel-identical.
    const std::vector<Item> items = {
        {"System_statusbar_error.bmp", disc_icon(16, Glyph::Cross, colour::red)},
        {"System_statusbar_alert.bmp", symbol_icon(16, Glyph::Triangle, Glyph::Exclaim, colour::amber)},
        {"System_statusbar_info.bmp", symbol_icon(16, Glyph::Disc, Glyph::Info, colour::blue)},
        {"System_statusbar_help.bmp", symbol_icon(16, Glyph::Disc, Glyph::Question, colour::green)},
        {"System_icon_info_1.BMP", symbol_icon(16, Glyph::Disc, Glyph::Info, colour::blue)},
        {"System_icon_play_1.BMP", glyph_icon(16, Glyph::Play, colour::green)},
        {"System_icon_stop_1.BMP", glyph_icon(16, Glyph::Stop, colour::red)},
        {"System_icon_eye_1.BMP", glyph_icon(16, Glyph::Eye, colour::blue)},
        {"System_icon_file_2.BMP", glyph_icon(16, Glyph::FileLines, colour::blue)},
        {"System_icon_clear_all_3.BMP", glyph_icon(16, Glyph::Eraser, colour::coral)},
        {"System_icon_add_1.BMP", disc_icon(16, Glyph::Plus, colour::green)},
        {"System_icon_edit.BMP", glyph_icon(16, Glyph::Pencil, colour::blue)},
        {"System_icon_x.BMP", disc_icon(16, Glyph::Cross, colour::red)},
        {"System_icon_search_1.BMP", glyph_icon(16, Glyph::Magnifier, colour::blue)},
        {"System_icon_folder_1.BMP", glyph_icon(16, Glyph::Folder, colour::amber)},
        {"System_arrow_left_3.BMP", glyph_icon(16, Glyph::ArrowLeft, colour::amber)},
        {"System_arrow15_up.BMP", glyph_icon(15, Glyph::ChevronUp, colour::blue, 1)},
        {"System_arrow15_down.BMP", glyph_icon(15, Glyph::ChevronDown, colour::blue, 1)},
        {"System_icon_bold_1.bmp", letter_icon("B", false, false)},
        {"System_icon_italic_1.bmp", letter_icon("I", true, false)},
        {"System_icon_underline_1.bmp", letter_icon("U", false, true)},
        {"System_online_folder_closed.bmp", glyph_icon(16, Glyph::Folder, colour::amber)},
        {"System_online_folder_open.bmp", glyph_icon(16, Glyph::FolderOpen, colour::amber)},
        {"System_online_folder_hidden.bmp", glyph_icon(16, Glyph::Folder, colour::grey_line)},
        {"System_online_link.bmp", glyph_icon(16, Glyph::Globe, colour::teal)},
        {"System_online_file.bmp", glyph_icon(16, Glyph::File, colour::blue)},
    };
    for (const Item &i : items)
        w.bmp(kImages + i.name, i.img);
    // Dots of the clear and template buttons: small glossy balls.
    for (auto [name, c] :
         {std::pair{"System_dot_red.BMP", colour::red}, std::pair{"System_dot_blue.BMP", colour::blue}}) {
        QImage img = canvas(9, 9);
        Paint p(&img);
        // The gradient's centre sits up and left of the ball's middle at (4.5,4.5), so the
        // lightened colour reads as a highlight. The ellipse is inset by 0.25 so that its
        // antialiased rim stays inside the 9-pixel canvas.
        QRadialGradient g(QPointF(3.2, 3.2), 5.5);
        g.setColorAt(0, c.lighter(150));
        g.setColorAt(1, c);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(0.25, 0.25, 8.5, 8.5));
        // Painting is ended explicitly because the painter is still in scope when the image is
        // passed to the writer.
        p.end();
        w.bmp(kImages + name, img);
    }
    // There is one 16-pixel tile per entry of resource_kinds and event_kinds. The file name is
    // built from each kind's name, so adding a kind adds a file.
    for (const Kind &k : resource_kinds)
        w.bmp(kImages + "System_resource_icon_" + k.name + "_1.BMP", kind_tile(k, 16));
    for (const Kind &k : event_kinds)
        w.bmp(kImages + "System_schedule_" + k.name + "_1.bmp", kind_tile(k, 16));
}

// ---------------------------------------------------------------- message window

// 70 by 100: a soft disc with the main pictogram and, when given, a badge.
QImage message_picture(Glyph main, const QColor &c, std::optional<std::pair<Glyph, QColor>> mark) {
    QImage img = canvas(70, 100);
    Paint p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::blue_light);
    // The soft disc is centred at (35,42) with radius 33, so it spans x 2 to 68 and y 9 to 75.
    // That leaves the lower part of the 100-pixel-tall picture empty.
    p.drawEllipse(QPointF(35, 42), 33, 33);
    if (main == Glyph::Exclaim)
        draw_glyph(p, Glyph::Triangle, QRect(11, 16, 48, 48), colour::white);
    draw_glyph(p, main, QRect(11, 16, 48, 48), c);
    // The badge is centred at (52,60), over the lower right of the disc. It is drawn last so it
    // covers the pictogram.
    if (mark)
        badge(p, QPointF(52, 60), 13, mark->second, mark->first);
    return img;
}

void message_pictures(Writer &w) {
    using Mark = std::pair<Glyph, QColor>;
    // nullopt leaves the plain alert without a badge.
    w.bmp(kImages + "System_message_alert.bmp", message_picture(Glyph::Exclaim, colour::amber, std::nullopt));
    w.bmp(kImages + "System_message_bookingconflict.bmp",
          message_picture(Glyph::Calendar, colour::blue, Mark{Glyph::Exclaim, colour::amber}));
    w.bmp(kImages + "System_message_deletebooking.bmp",
          message_picture(Glyph::Calendar, colour::blue, Mark{Glyph::Trash, colour::red}));
    w.bmp(kImages + "System_message_deleteresource.bmp",
          message_picture(Glyph::Boxes, colour::coral, Mark{Glyph::Trash, colour::red}));
    w.bmp(kImages + "System_message_deleteuser.bmp",
          message_picture(Glyph::Person, colour::teal, Mark{Glyph::Minus, colour::red}));
    w.bmp(kImages + "System_message_useradded.bmp",
          message_picture(Glyph::Person, colour::teal, Mark{Glyph::Plus, colour::green}));
    w.bmp(kImages + "System_message_useredited.bmp",
          message_picture(Glyph::Person, colour::teal, Mark{Glyph::Pencil, colour::blue}));
    w.bmp(kImages + "System_error_server_error.bmp",
          message_picture(Glyph::Server, colour::slate, Mark{Glyph::Cross, colour::red}));
}

// ---------------------------------------------------------------- server state

// 56 by 56 on the status screen's grey banner: a light server with a badge.
QImage server_state(const QColor &c, Glyph g) {
    QImage img = canvas(56, 56);
    Paint p(&img);
    // The server is drawn in light blue at 50 by 50, two pixels down. This leaves the lower right
    // free for the state badge at (42,42) in red, amber or green.
    draw_glyph(p, Glyph::Server, QRect(0, 2, 50, 50), colour::blue_light);
    badge(p, QPointF(42, 42), 12, c, g);
    return img;
}

void server_states(Writer &w) {
    w.bmp(kImages + "System_image_server_offline_1.BMP", server_state(colour::red, Glyph::Stop));
    w.bmp(kImages + "System_image_server_starting_1.BMP", server_state(colour::amber, Glyph::Play));
    w.bmp(kImages + "System_image_server_online_1.BMP", server_state(colour::green, Glyph::Check));
}

// ---------------------------------------------------------------- banners

// Screen headings: a light card with an icon tile and the screen's title,
// readable on whatever colour the screen has.
QImage banner(const QString &title, Glyph g, const QColor &c, std::optional<std::pair<Glyph, QColor>> mark) {
    const QFont f = sans(18, true);
    const int text_w = qCeil(QFontMetricsF(f).horizontalAdvance(title));
    // The width is the sum of a left margin, the 32-pixel icon tile, a gap, the measured title and
    // a right margin. For a 140-pixel title that gives 8+32+12+140+16 = 208.
    const int w = 8 + 32 + 12 + text_w + 16, h = 40;
    QImage img = canvas(w, h);
    Paint p(&img);
    p.setPen(QPen(QColor(0xC5, 0xD3, 0xE3), 1));
    p.setBrush(colour::blue_light);
    // The half-pixel offset puts the one-pixel border on pixel centres, so the outline stays sharp
    // inside the canvas.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 8, 8);
    p.fillRect(QRectF(1, h - 4, w - 2, 3), Qt::transparent);
    icon_tile(p, QRect(6, 4, 32, 32), c, g, 5);
    if (mark)
        badge(p, QPointF(34, 30), 7, mark->second, mark->first);
    p.setFont(f);
    p.setPen(colour::blue_dark);
    // The title starts at x 52, just right of the tile that ends at x 38, and is vertically
    // centred in the 40-pixel height.
    p.drawText(QRect(52, 0, text_w + 8, h), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::amber);
    // A short amber bar sits 7 pixels above the bottom edge, under the start of the title.
    p.drawRoundedRect(QRectF(52, h - 7, 28, 3), 1.5, 1.5);
    return img;
}

void banners(Writer &w) {
    using Mark = std::pair<Glyph, QColor>;
    w.bmp(kImages + "System_image_server_configure.BMP",
          banner("Server Settings", Glyph::Gear, colour::blue, {}));
    w.bmp(kImages + "System_image_server_appearance.BMP",
          banner("Site Appearance", Glyph::Palette, colour::blue, {}));
    w.bmp(kImages + "System_image_server_logs.BMP",
          banner("Server Logs", Glyph::FileLines, colour::blue, {}));
    w.bmp(kImages + "System_image_add_profile.BMP",
          banner("Add Employee", Glyph::Person, colour::teal, Mark{Glyph::Plus, colour::green}));
    w.bmp(kImages + "System_image_edit_profile.BMP",
          banner("Edit Employee", Glyph::Person, colour::teal, Mark{Glyph::Pencil, colour::blue}));
    w.bmp(kImages + "System_image_search_profile.BMP",
          banner("Search Directory", Glyph::Magnifier, colour::teal, {}));
    w.bmp(kImages + "System_image_configure_profile.BMP",
          banner("Directory Settings", Glyph::Gear, colour::teal, {}));
    w.bmp(kImages + "System_image_edit_online.BMP",
          banner("Online Resources", Glyph::Tree, colour::purple, {}));
}

// ---------------------------------------------------------------- navigation bar

QImage bar_icon(const QColor &c, Glyph g, std::optional<std::pair<Glyph, QColor>> mark = {}) {
    QImage img = canvas(32, 32);
    Paint p(&img);
    // The tile is inset one pixel inside the 32-pixel canvas. The optional badge is centred at
    // (25,25) on the tile's lower right.
    icon_tile(p, QRect(1, 1, 30, 30), c, g, 6);
    if (mark)
        badge(p, QPointF(25, 25), 7, mark->second, mark->first);
    return img;
}

void navigation_icons(Writer &w) {
    using Mark = std::pair<Glyph, QColor>;
    struct Item {
        const char *name;
        QImage img;
    };
    const std::vector<Item> items = {
        {"server_off", bar_icon(colour::slate, Glyph::Server, Mark{Glyph::Stop, colour::red})},
        {"server_on", bar_icon(colour::blue, Glyph::Server, Mark{Glyph::Check, colour::green})},
        {"server_config", bar_icon(colour::blue, Glyph::Gear)},
        {"server_appearance", bar_icon(colour::blue, Glyph::Palette)},
        {"server_logs", bar_icon(colour::blue, Glyph::FileLines)},
        {"directory_config", bar_icon(colour::teal, Glyph::Gear)},
        {"directory_add", bar_icon(colour::teal, Glyph::Person, Mark{Glyph::Plus, colour::green})},
        {"directory_search", bar_icon(colour::teal, Glyph::Magnifier)},
        {"schedule_config", bar_icon(colour::amber, Glyph::Gear)},
        {"schedule", bar_icon(colour::amber, Glyph::Calendar)},
        {"resources_config", bar_icon(colour::coral, Glyph::Gear)},
        {"resources_manage", bar_icon(colour::coral, Glyph::Boxes)},
        {"online_config", bar_icon(colour::purple, Glyph::Gear)},
        {"online_manage", bar_icon(colour::purple, Glyph::Tree)},
        {"about", bar_icon(colour::slate, Glyph::Info)},
        {"help", bar_icon(colour::green, Glyph::Question)},
        {"credits", bar_icon(colour::rose, Glyph::Star)},
    };
    // The file names are built as System_bar_<name>.bmp, so each entry's name must match the name
    // that reads the file.
    for (const Item &i : items)
        w.bmp(kImages + "System_bar_" + i.name + ".bmp", i.img);
}

// ---------------------------------------------------------------- About and Credits

// The product mark: a blue tile with a globe and an amber corner.
void product_mark(QPainter &p, const QRect &r) {
    // The corner radius and the globe's margin scale with the width. For the 66-pixel mark, the
    // radius is 14.52 and the inset is 11, which gives a 44-pixel globe.
    tile(p, QRectF(r), colour::blue, r.width() * 0.22);
    const int inset = r.width() / 6;
    draw_glyph(p, Glyph::Globe, r.adjusted(inset, inset, -inset, -inset), colour::white);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour::amber);
    const qreal s = r.width() * 0.26;
    // The amber disc's diameter is 26% of the width, 17.16 pixels at width 66. It starts 0.9
    // diameters left of the right edge and 0.1 above the top, so it overhangs the tile's top-right
    // corner.
    p.drawEllipse(QRectF(r.right() - s * 0.9, r.top() - s * 0.1, s, s));
    p.restore();
}

QImage title_picture(const QString &text) {
    const QFont f = sans(24, true);
    // The width is the measured text plus 8. The text sits at x 4 in the top 34 rows, and the
    // amber underline bar occupies rows 37 to 41 of the 44-pixel height.
    const int w = qCeil(QFontMetricsF(f).horizontalAdvance(text)) + 8, h = 44;
    QImage img = canvas(w, h);
    Paint p(&img);
    p.setFont(f);
    p.setPen(colour::blue_dark);
    p.drawText(QRect(4, 0, w, 34), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::amber);
    p.drawRoundedRect(QRectF(4, 37, 48, 4), 2, 2);
    return img;
}

QImage step_picture(int n, const QColor &c) {
    QImage img = canvas(40, 40);
    Paint p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(1, 1, 38, 38));
    // The number is drawn in white, centred on the 38-pixel disc. Numbers with several digits
    // would have to fit the same 40-pixel square.
    centred_text(p, QRectF(0, 0, 40, 40), QString::number(n), sans(22, true), colour::white);
    return img;
}

// Fits the About page's narrow left band, pointing at the navigation bar.
QImage guide_arrow() {
    QImage img = canvas(44, 28);
    Paint p(&img);
    draw_glyph(p, Glyph::ArrowLeft, QRect(0, 0, 44, 28), colour::coral);
    return img;
}

// The About and Credits pages are white: their pictures are opaque there,
// which keeps them small.
QImage on_white(const QImage &img) {
    QImage out = canvas(img.width(), img.height(), colour::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

QImage continue_link(int step) {
    const QString text = QString("Continue with Step %1 of Setup").arg(step);
    const QFont f = sans(13, true);
    // Adding 48 to the text width leaves 16 pixels before the text and room on the right for the
    // 14-pixel chevron at w-26. The corner radius of h/2 = 15 turns the rectangle into a pill.
    const int w = qCeil(QFontMetricsF(f).horizontalAdvance(text)) + 48, h = 30;
    QImage img = canvas(w, h);
    Paint p(&img);
    gradient_rect(p, QRectF(0, 0, w, h), colour::blue_mid, colour::blue, h / 2.0);
    p.setFont(f);
    p.setPen(colour::white);
    p.drawText(QRect(16, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    draw_glyph(p, Glyph::ChevronRight, QRect(w - 26, 8, 14, 14), colour::amber);
    return img;
}

// Three product boxes, stacked, drawn in a simple isometric view.
QImage boxes_picture() {
    QImage img = canvas(170, 130);
    Paint p(&img);
    auto cube = [&p](QPointF top, qreal s, const QColor &c) {
        // The half-widths follow the isometric slope: for s = 40, hx is 34.8 and hy is 20. The lid
        // is the rhombus a, b, m, d, whose lowest point m lies 40 below the top. Each side face
        // hangs s pixels below its lid edge.
        const qreal hx = s * 0.87, hy = s * 0.5;
        const QPointF a = top, b = top + QPointF(hx, hy), d = top + QPointF(-hx, hy),
                      m = top + QPointF(0, 2 * hy);
        QPainterPath lid;
        lid.addPolygon(QPolygonF({a, b, m, d}));
        QPainterPath left;
        left.addPolygon(QPolygonF({d, m, m + QPointF(0, s), d + QPointF(0, s)}));
        QPainterPath right;
        right.addPolygon(QPolygonF({m, b, b + QPointF(0, s), m + QPointF(0, s)}));
        // The faces are shaded from one colour: the lid is lightened, the left face keeps the
        // colour and the right face is darkened.
        p.fillPath(lid, c.lighter(135));
        p.fillPath(left, c);
        p.fillPath(right, c.darker(125));
        // tape across the lid
        p.setPen(QPen(colour::amber, s * 0.12));
        // The tape runs from the midpoint of the a-d edge to the midpoint of the b-m edge,
        // parallel to the lid's other two edges.
        p.drawLine((a + d) / 2, (b + m) / 2);
        p.setPen(Qt::NoPen);
    };
    // The two lower cubes are drawn first and the upper one last, so it overlaps them. The upper
    // lid's bottom point is at y 44, where the lower lids begin, and the lower cubes end at y 124,
    // inside the 130-pixel height.
    cube(QPointF(52, 44), 40, colour::blue);
    cube(QPointF(120, 44), 40, colour::teal);
    cube(QPointF(86, 4), 40, colour::blue_mid);
    return img;
}

void help_pictures(Writer &w) {
    QImage logo = canvas(100, 92);
    {
        // The painter lives in its own block so that it is destroyed, and painting ended, before
        // on_white reads the logo.
        Paint p(&logo);
        product_mark(p, QRect(16, 4, 66, 66));
        centred_text(p, QRectF(0, 72, 100, 20), "Vuriruri", sans(14, true), colour::blue_dark);
    }
    w.bmp(kImages + "System_help_about_logo.bmp", on_white(logo), true);
    w.bmp(kImages + "System_help_about_title.bmp", on_white(title_picture("Welcome to Vuriruri-Veltrane")),
          true);
    w.bmp(kImages + "System_help_about_step1.bmp", on_white(step_picture(1, colour::blue)), true);
    w.bmp(kImages + "System_help_about_step2.bmp", on_white(step_picture(2, colour::blue)), true);
    w.bmp(kImages + "System_help_about_step3.bmp", on_white(step_picture(3, colour::green)), true);
    // The three arrow files get identical pictures, each built anew.
    for (const char *n : {"1", "2", "3"})
        w.bmp(kImages + "System_help_about_arrow" + n + ".bmp", guide_arrow());
    w.bmp(kImages + "System_help_about_gotostep2.bmp", continue_link(2));
    w.bmp(kImages + "System_help_about_gotostep3.bmp", continue_link(3));
    w.bmp(kImages + "System_help_credits_title.bmp", on_white(title_picture("Credits")), true);
    w.bmp(kImages + "System_help_credits_boxes.bmp", on_white(boxes_picture()), true);
}

// ---------------------------------------------------------------- splash and icons

void splash(Writer &w) {
    constexpr int W = 455, H = 270;
    // Flat colours only: a 256-colour palette shows gradients as bands.
    QImage img = canvas(W, H, colour::blue);
    Paint p(&img);
    p.setPen(Qt::NoPen);
    QColor ring = colour::white;
    // The rings are white at 6% opacity, drawn as flat fills. Their centres lie near or past the
    // canvas edges, so only arcs of them show.
    ring.setAlphaF(0.06f);
    p.setBrush(ring);
    p.drawEllipse(QPointF(W - 40, 30), 120, 120);
    p.drawEllipse(QPointF(W - 10, H - 10), 80, 80);
    p.setBrush(colour::white);
    // The 96-pixel white tile holds a 64-pixel globe inset by 16. The amber dot spans x 112 to 138
    // and y 64 to 90, which puts it over the tile's top-right corner.
    p.drawRoundedRect(QRectF(36, 72, 96, 96), 21, 21);
    draw_glyph(p, Glyph::Globe, QRect(52, 88, 64, 64), colour::blue);
    p.setBrush(colour::amber);
    p.drawEllipse(QRectF(112, 64, 26, 26));
    p.setFont(sans(30, true));
    p.setPen(colour::white);
    p.drawText(QRect(156, 78, W - 160, 40), Qt::AlignLeft | Qt::AlignVCenter, "Vuriruri-Veltrane");
    p.setFont(sans(14));
    p.setPen(colour::blue_light);
    p.drawText(QRect(158, 120, W - 160, 24), Qt::AlignLeft | Qt::AlignVCenter,
               "Your company intranet in a box");
    p.setBrush(colour::amber);
    p.drawRoundedRect(QRectF(158, 152, 56, 4), 2, 2);
    // The bottom strip is 34 pixels high. Both lines of text below share its rectangle, one
    // aligned left and one aligned right.
    p.fillRect(QRect(0, H - 34, W, 34), colour::blue_dark);
    p.setFont(sans(11));
    p.setPen(colour::blue_light);
    p.drawText(QRect(20, H - 34, W - 40, 34), Qt::AlignLeft | Qt::AlignVCenter,
               "Directory \u00b7 Schedule \u00b7 Resources \u00b7 Online files");
    p.drawText(QRect(20, H - 34, W - 40, 34), Qt::AlignRight | Qt::AlignVCenter, "Starting\u2026");
    p.end();
    w.bmp(kImages + "System_splash.bmp", img, true);
}

QImage server_tray(int size, bool on) {
    QImage img = canvas(size, size);
    Paint p(&img);
    // The server is shifted left by size/8, 2 pixels at size 16 and 4 at size 32. The badge then
    // sits at 72% of the size with a size factor of 0.27 in both sizes.
    draw_glyph(p, Glyph::Server, QRect(-size / 8, 0, size, size), on ? colour::blue : colour::slate);
    badge(p, QPointF(size * 0.72, size * 0.72), size * 0.27, on ? colour::green : colour::red,
          on ? Glyph::Check : Glyph::Stop);
    return img;
}

QImage truetype(int size) {
    QImage img = canvas(size, size);
    Paint p(&img);
    // s scales a 16-unit design grid, so the 32-pixel icon uses s = 2 and a 26-pixel font.
    const qreal s = size / 16.0;
    p.setFont(serif(13 * s, true));
    p.setPen(colour::grey_line);
    // The grey T is drawn first, up and to the left; the blue T is drawn over it, down and to the
    // right, so the two overlap as an offset pair.
    p.drawText(QRectF(-1 * s, -2 * s, 12 * s, 14 * s), Qt::AlignCenter, "T");
    p.setPen(colour::blue);
    p.drawText(QRectF(4 * s, 2 * s, 12 * s, 14 * s), Qt::AlignCenter, "T");
    return img;
}

void icons(Writer &w) {
    // Each icon file gets a 16- and a 32-pixel image drawn separately from the same code, not
    // scaled from one another.
    w.ico(kImages + "serveron_small.ico", {server_tray(16, true), server_tray(32, true)});
    w.ico(kImages + "serveroff_small.ico", {server_tray(16, false), server_tray(32, false)});
    w.ico(kImages + "truetype.ico", {truetype(16), truetype(32)});
}

} // namespace

// Each group builds its own images and writes them through w. The groups share no state apart from
// the writer.
void console_pictures(Writer &w) {
    small_icons(w);
    message_pictures(w);
    server_states(w);
    banners(w);
    navigation_icons(w);
    help_pictures(w);
    splash(w);
    icons(w);
}

} // namespace artwork
