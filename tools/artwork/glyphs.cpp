/*
 * Builds each pictogram from Qt painter paths on a 24-by-24 unit grid and paints it in one colour
 * onto a layer image of its own, which is then drawn into the caller's painter. Small helpers make
 * rounded rectangles, circles, polygons, polylines, centred letter outlines, stars and person
 * shapes. Ink paints these in three ways: it fills with SourceOver, it cuts with DestinationOut,
 * or it fills the outline of a stroke. draw() applies those steps in a fixed order for each Glyph,
 * so a cut removes what earlier fills painted and a later fill can sit inside the hole. draw_glyph
 * scales the grid to the box, while icon_tile and badge first paint a backdrop under it.
 */
#include "glyphs.h"

#include "canvas.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace artwork {
namespace {

// Takes two opposite corners rather than a position and size, and uses r as both corner radii in
// grid units; for example, rrect(10, 3, 14, 21, 1) is a 4 by 18 bar.
QPainterPath rrect(qreal x1, qreal y1, qreal x2, qreal y2, qreal r) {
    QPainterPath p;
    p.addRoundedRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), r, r);
    return p;
}

QPainterPath circle(qreal cx, qreal cy, qreal r) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

// closeSubpath joins the last point back to the first, so callers list each corner once.
QPainterPath poly(std::initializer_list<QPointF> pts) {
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(pts)));
    p.closeSubpath();
    return p;
}

// Builds an open polyline: the first point starts the subpath and each later point adds a segment,
// and an empty list gives an empty path. Callers stroke it or cut its stroke rather than fill it.
QPainterPath line(std::initializer_list<QPointF> pts) {
    QPainterPath p;
    bool first = true;
    for (const QPointF &pt : pts) {
        if (first)
            p.moveTo(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    return p;
}

// A glyph letter as a path, centred on (cx, cy) in grid units.
QPainterPath letter(const QString &s, const QFont &f, qreal cx, qreal cy) {
    QPainterPath p;
    // The text is laid out with its baseline at y 0, and then moved so that the centre of its ink
    // bounds, not of its advance box, lands on (cx, cy).
    p.addText(0, 0, f, s);
    const QRectF b = p.boundingRect();
    p.translate(cx - b.center().x(), cy - b.center().y());
    return p;
}

QFont grid_font(const QString &family, qreal size, bool bold) {
    QFont f(family);
    f.setPointSizeF(size); // paths from text ignore hinting; any unit works
    f.setBold(bold);
    return f;
}

// Draws in grid units on a layer: fill, cut (make transparent), stroke.
class Ink {
  public:
    // Holds a reference to the painter, so an Ink must not outlive it. c_ is the base colour whose
    // alpha each fill multiplies.
    Ink(QPainter &p, QColor c) : p_(p), c_(std::move(c)) {}
    // opacity scales the colour's own alpha: an opaque colour filled at 0.75 paints at alpha 0.75.
    // The mode is set to SourceOver each time so that a fill always paints over what the layer
    // holds.
    void fill(const QPainterPath &path, qreal opacity = 1.0) {
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QColor c = c_;
        c.setAlphaF(static_cast<float>(c_.alphaF() * opacity));
        p_.fillPath(path, c);
    }
    void cut(const QPainterPath &path) {
        // DestinationOut removes layer alpha in proportion to the source alpha, so opaque black
        // erases fully wherever the path covers; the colour channels play no part.
        p_.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p_.fillPath(path, Qt::black);
        // Puts back the normal mode so later painting through the same painter adds ink again
        // instead of erasing.
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // Returns the area a pen of the given width would cover, centred on the path. With round set
    // it has round caps and joins; otherwise it has flat caps and mitred joins. Because the result
    // is a path, the same shape can be filled or cut.
    static QPainterPath outline(const QPainterPath &path, qreal width, bool round = true) {
        QPainterPathStroker s;
        s.setWidth(width);
        s.setCapStyle(round ? Qt::RoundCap : Qt::FlatCap);
        s.setJoinStyle(round ? Qt::RoundJoin : Qt::MiterJoin);
        return s.createStroke(path);
    }
    void stroke(const QPainterPath &path, qreal width, qreal opacity = 1.0) {
        fill(outline(path, width), opacity);
    }
    void cut_stroke(const QPainterPath &path, qreal width) { cut(outline(path, width)); }
    // Turns (and shrinks) what follows about the grid's centre, until restore().
    void turn(qreal degrees, qreal scale) {
        p_.save();
        p_.translate(12, 12);
        p_.rotate(degrees);
        p_.scale(scale, scale);
        p_.translate(-12, -12);
    }
    void restore() { p_.restore(); }

  private:
    QPainter &p_;
    QColor c_;
};

// Rotates the path itself rather than the painter, about the grid centre by default. Because y
// grows downward, positive degrees turn clockwise on screen.
QPainterPath rotated(const QPainterPath &path, qreal degrees, QPointF about = {12, 12}) {
    QTransform t;
    t.translate(about.x(), about.y());
    t.rotate(degrees);
    t.translate(-about.x(), -about.y());
    return t.map(path);
}

// Builds ten points that alternate outer and inner radius, 36 degrees apart, starting straight up
// at -90 degrees. k = 0 is the top tip at (cx, cy - outer), and k = 1 is an inner point at -54
// degrees.
QPainterPath star(qreal cx, qreal cy, qreal outer, qreal inner) {
    QPolygonF pts;
    for (int k = 0; k < 10; ++k) {
        const qreal r = k % 2 ? inner : outer;
        const qreal a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        pts << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    QPainterPath p;
    p.addPolygon(pts);
    p.closeSubpath();
    return p;
}

// Combines a head circle with shoulders that are symmetric about cx. The shoulders rise from the
// bottom-left through two cubics that meet at (cx, top); half_width * 0.55 sets how round they are
// and top + 1.5 where their sides start to curve.
QPainterPath person(qreal cx, qreal head_y, qreal head_r, qreal half_width, qreal top, qreal bottom) {
    QPainterPath p = circle(cx, head_y, head_r);
    QPainterPath body;
    body.moveTo(cx - half_width, bottom);
    body.cubicTo(cx - half_width, top + 1.5, cx - half_width * 0.55, top, cx, top);
    body.cubicTo(cx + half_width * 0.55, top, cx + half_width, top + 1.5, cx + half_width, bottom);
    body.closeSubpath();
    // The union gives one outline for head and body, which People relies on when it cuts a gap
    // along the front figure's edge.
    return p.united(body);
}

QPainterPath folder_back() {
    QPainterPath p;
    p.moveTo(2, 6);
    p.quadTo(2, 4.5, 3.5, 4.5);
    p.lineTo(9, 4.5);
    p.lineTo(11, 6.5);
    p.lineTo(20.5, 6.5);
    p.quadTo(22, 6.5, 22, 8);
    p.lineTo(22, 18.8);
    p.quadTo(22, 20, 20.8, 20);
    p.lineTo(3.2, 20);
    p.quadTo(2, 20, 2, 18.8);
    p.closeSubpath();
    return p;
}

// Draws a page whose top-right corner is clipped from (14.5, 2) to (19.5, 7). File and FileLines
// cut that triangle again and fill a smaller one at 0.6 for the fold.
QPainterPath page() {
    return poly({{5, 2}, {14.5, 2}, {19.5, 7}, {19.5, 22}, {5, 22}});
}

// Each case runs in order: fills add ink, cuts remove ink from everything painted before them, and
// a fill after a cut can put a smaller shape back into the hole. All coordinates are on the 0 to
// 24 grid that draw_glyph scales to the box.
void draw(Ink &k, Glyph g) {
    switch (g) {
    case Glyph::People: {
        const QPainterPath back = person(15.8, 7.4, 3.1, 5.6, 12.2, 19);
        const QPainterPath front = person(9, 8.6, 3.7, 7, 13.6, 21.5);
        k.fill(back, 0.75);
        // A stroke 2.2 wide around the front figure is cut from the back figure before the front
        // is filled, which leaves a transparent gap of about 1.1 units between the two people.
        k.cut_stroke(front, 2.2);
        k.fill(front);
        break;
    }
    case Glyph::Balloon:
        k.fill(ellipse(12, 9.3, 6.6, 7.6));
        k.fill(poly({{10.5, 17.8}, {13.5, 17.8}, {12, 16}}));
        k.stroke(line({{12, 17.8}, {10.8, 19.4}, {13.2, 20.8}, {12, 22.6}}), 1.3);
        // Cuts a highlight hole in the upper left of the balloon.
        k.cut(ellipse(9.4, 7, 1.3, 2.3));
        break;
    case Glyph::Rocket: {
        k.turn(45, 0.95); // a rocket reads as one when it climbs to the right
        QPainterPath body;
        body.moveTo(12, 1.5);
        body.cubicTo(16.6, 5, 17.6, 10, 16, 16);
        body.lineTo(8, 16);
        body.cubicTo(6.4, 10, 7.4, 5, 12, 1.5);
        body.closeSubpath();
        k.fill(body);
        // Cuts the rocket's window out of the body.
        k.cut(circle(12, 8.4, 2.2));
        k.fill(poly({{8, 10.5}, {4, 15.5}, {4, 18.4}, {8.3, 16}}));
        k.fill(poly({{16, 10.5}, {20, 15.5}, {20, 18.4}, {15.7, 16}}));
        k.fill(poly({{9.6, 17.4}, {12, 22.8}, {14.4, 17.4}}), 0.8);
        // Pairs with the turn above, so the glyphs that follow are drawn untransformed.
        k.restore();
        break;
    }
    case Glyph::Coin:
        k.fill(circle(12, 12, 10.2));
        // Cuts a ring 0.9 wide at radius 7.9; its outer edge is at 8.35, which leaves a rim of
        // 10.2 - 8.35 = 1.85 units.
        k.cut_stroke(circle(12, 12, 7.9), 0.9);
        k.cut(letter("$", grid_font("DejaVu Sans", 13, true), 12, 12.2));
        break;
    case Glyph::Sun:
        k.fill(circle(12, 12, 4.8));
        for (int r = 0; r < 8; ++r) {
            // Draws eight rays 45 degrees apart, from radius 7.3 to 10.4. For example, r = 2 gives
            // a = pi/2 and a ray from (12, 19.3) to (12, 22.4).
            const qreal a = r * std::numbers::pi / 4;
            k.stroke(line({{12 + 7.3 * std::cos(a), 12 + 7.3 * std::sin(a)},
                           {12 + 10.4 * std::cos(a), 12 + 10.4 * std::sin(a)}}),
                     2.3);
        }
        break;
    case Glyph::Star:
        // The centre is set low to balance the star: its top tip reaches 12.8 - 11 = 1.8, and its
        // lower tips, at 54 degrees, reach about 12.8 + 8.9 = 21.7.
        k.fill(star(12, 12.8, 11, 4.6));
        break;
    case Glyph::Table:
        k.fill(circle(6.3, 6.3, 2.5));
        k.fill(circle(12, 5.2, 2.5));
        k.fill(circle(17.7, 6.3, 2.5));
        k.fill(rrect(1.5, 10.2, 22.5, 13.8, 1.2));
        k.fill(rrect(4, 13.8, 6.8, 21.5, 0.8));
        k.fill(rrect(17.2, 13.8, 20, 21.5, 0.8));
        break;
    case Glyph::Projector:
        // The faint beam is painted first, so the opaque body drawn next covers its narrow end.
        k.fill(poly({{16, 11}, {23.5, 6.2}, {23.5, 20}, {16, 16}}), 0.45);
        k.fill(rrect(0.8, 8.2, 17.5, 18.6, 2.6));
        // Cutting the lens ring and then filling a smaller disc leaves a transparent ring 1.8
        // units wide.
        k.cut(circle(12.2, 13.4, 3.5));
        k.fill(circle(12.2, 13.4, 1.7));
        k.cut(rrect(3.3, 10.8, 7.8, 12.1, 0.6));
        k.cut(rrect(3.3, 14.2, 7.8, 15.5, 0.6));
        k.fill(rrect(2.5, 18.6, 5, 20.6, 0.6));
        k.fill(rrect(13.3, 18.6, 15.8, 20.6, 0.6));
        break;
    case Glyph::Notebook: {
        k.fill(rrect(4, 3.5, 20, 15.8, 1.6));
        // The screen is cut before the 0.35 fill, so it ends up exactly 35% ink; a SourceOver fill
        // on the opaque body alone would stay opaque.
        k.cut(rrect(6.2, 5.7, 17.8, 13.6, 0.6));
        k.fill(rrect(6.2, 5.7, 17.8, 13.6, 0.6), 0.35);
        QPainterPath base;
        base.moveTo(1.5, 17);
        base.lineTo(22.5, 17);
        base.lineTo(21.4, 20);
        base.quadTo(21.1, 20.7, 20.2, 20.7);
        base.lineTo(3.8, 20.7);
        base.quadTo(2.9, 20.7, 2.6, 20);
        base.closeSubpath();
        k.fill(base);
        k.cut(rrect(9.8, 17.7, 14.2, 18.7, 0.4));
        break;
    }
    case Glyph::Car: {
        QPainterPath body;
        body.moveTo(1.6, 17.2);
        body.lineTo(1.6, 13);
        body.cubicTo(1.6, 11.6, 2.6, 11, 4, 10.8);
        body.lineTo(6.9, 10.3);
        body.lineTo(9.5, 6.6);
        body.cubicTo(10, 6, 10.6, 5.7, 11.4, 5.7);
        body.lineTo(16.2, 5.7);
        body.cubicTo(17, 5.7, 17.6, 6, 18.1, 6.6);
        body.lineTo(20.7, 10.3);
        body.cubicTo(21.8, 10.6, 22.4, 11.4, 22.4, 12.6);
        body.lineTo(22.4, 17.2);
        body.closeSubpath();
        k.fill(body);
        // Cuts the two side windows out of the body.
        k.cut(poly({{10.6, 7.3}, {13.5, 7.3}, {13.5, 10.2}, {8.5, 10.2}}));
        k.cut(poly({{14.8, 7.3}, {16.5, 7.3}, {18.7, 10.2}, {14.8, 10.2}}));
        for (qreal x : {6.6, 17.4}) {
            // Each wheel cuts a disc of radius 3.9 from the body and then fills one of radius 2.7,
            // leaving a 1.2-unit transparent ring around the tyre.
            k.cut(circle(x, 17.2, 3.9));
            k.fill(circle(x, 17.2, 2.7));
        }
        break;
    }
    case Glyph::Tv:
        k.stroke(line({{8, 1.8}, {12, 6.4}, {16, 1.8}}), 1.5);
        k.fill(rrect(2, 6.4, 22, 19.2, 2));
        k.cut(rrect(4.2, 8.6, 19.8, 17, 1));
        k.fill(rrect(4.2, 8.6, 19.8, 17, 1), 0.35);
        k.fill(rrect(7.5, 19.8, 16.5, 21.4, 0.7));
        break;
    case Glyph::Book: {
        QPainterPath left, right;
        left.moveTo(12, 6.5);
        left.cubicTo(9.5, 4.6, 5.8, 4.1, 1.5, 4.8);
        left.lineTo(1.5, 19.2);
        left.cubicTo(5.8, 18.5, 9.5, 19, 12, 20.8);
        left.closeSubpath();
        right.moveTo(12, 6.5);
        right.cubicTo(14.5, 4.6, 18.2, 4.1, 22.5, 4.8);
        right.lineTo(22.5, 19.2);
        right.cubicTo(18.2, 18.5, 14.5, 19, 12, 20.8);
        right.closeSubpath();
        k.fill(left);
        k.fill(right);
        // Cuts a gap along the spine between the two pages.
        k.cut_stroke(line({{12, 6}, {12, 21.5}}), 1.3);
        for (qreal y : {9.0, 12.0, 15.0}) {
            // The text lines slope toward the spine by 0.8 units on each page.
            k.cut_stroke(line({{4.5, y}, {9.5, y + 0.8}}), 0.9);
            k.cut_stroke(line({{14.5, y + 0.8}, {19.5, y}}), 0.9);
        }
        break;
    }
    case Glyph::Person:
        k.fill(person(12, 7.4, 4.3, 8.2, 13.2, 21.8));
        break;
    case Glyph::Calendar:
        k.fill(rrect(2.5, 4.5, 21.5, 21.5, 2.2));
        k.cut(rrect(4.5, 9.8, 19.5, 19.5, 0.6));
        // Draws two rows of three day cells, spaced 4.6 across and 4.1 down. For example, row 1,
        // col 2 spans x 15 to 17.8 and y 15.3 to 17.7.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                k.fill(rrect(5.8 + col * 4.6, 11.2 + row * 4.1, 8.6 + col * 4.6, 13.6 + row * 4.1, 0.5));
        // The 3.6 cuts clear space around each binding ring, and the 1.8 strokes drawn after them
        // leave a 0.9 gap on each side.
        k.cut_stroke(line({{7.5, 2.2}, {7.5, 6.5}}), 3.6);
        k.cut_stroke(line({{16.5, 2.2}, {16.5, 6.5}}), 3.6);
        k.stroke(line({{7.5, 2.2}, {7.5, 6.5}}), 1.8);
        k.stroke(line({{16.5, 2.2}, {16.5, 6.5}}), 1.8);
        break;
    case Glyph::Server:
        k.fill(rrect(5, 1.5, 19, 22.5, 2));
        // Cuts three drive slots, each 1.6 tall, at the y values listed.
        for (qreal y : {4.6, 8.2, 11.8})
            k.cut(rrect(7.4, y, 16.6, y + 1.6, 0.6));
        k.cut(circle(12, 18, 2));
        break;
    case Glyph::Folder:
        k.fill(folder_back());
        // Cuts the line that separates the tab from the front.
        k.cut_stroke(line({{2, 8.6}, {22, 8.6}}), 0.9);
        break;
    case Glyph::FolderOpen:
        k.fill(folder_back(), 0.6);
        // The cut is slightly larger than the front filled next, which leaves a transparent margin
        // between it and the faded back.
        k.cut(poly({{5.2, 9.4}, {23.6, 9.4}, {20.6, 21.4}, {0.8, 21.4}}));
        k.fill(poly({{5.6, 10}, {23, 10}, {20.3, 20}, {1.5, 20}}));
        break;
    case Glyph::File:
        k.fill(page());
        k.cut(poly({{14.5, 2}, {14.5, 7}, {19.5, 7}}));
        k.fill(poly({{15.3, 2.9}, {15.3, 6.2}, {18.6, 6.2}}), 0.6);
        break;
    case Glyph::FileLines:
        k.fill(page());
        k.cut(poly({{14.5, 2}, {14.5, 7}, {19.5, 7}}));
        k.fill(poly({{15.3, 2.9}, {15.3, 6.2}, {18.6, 6.2}}), 0.6);
        for (qreal y : {10.5, 13.5, 16.5, 19.0})
            k.cut_stroke(line({{8, y}, {y > 18 ? 13.0 : 16.5, y}}), 1.3);
        break;
    case Glyph::Globe: {
        k.stroke(circle(12, 12, 9.6), 1.8);
        k.stroke(ellipse(12, 12, 4.2, 9.6), 1.5);
        k.stroke(line({{2.4, 12}, {21.6, 12}}), 1.5);
        k.stroke(line({{4.4, 7}, {19.6, 7}}), 1.3);
        k.stroke(line({{4.4, 17}, {19.6, 17}}), 1.3);
        break;
    }
    case Glyph::Eye: {
        QPainterPath almond;
        almond.moveTo(1.2, 12);
        almond.cubicTo(5, 5, 19, 5, 22.8, 12);
        almond.cubicTo(19, 19, 5, 19, 1.2, 12);
        almond.closeSubpath();
        k.fill(almond);
        // Cutting the iris and filling a smaller pupil leaves a transparent ring between them.
        k.cut(circle(12, 12, 4.7));
        k.fill(circle(12, 12, 2.8));
        break;
    }
    case Glyph::Pencil: {
        QPainterPath body = rrect(2.5, 9.6, 16.5, 14.4, 0.8);
        // Adds the tip as a second subpath of the same path, so one rotation turns both body and
        // tip.
        body.addPolygon(QPolygonF({QPointF(17.4, 9.6), QPointF(22.2, 12), QPointF(17.4, 14.4)}));
        body.closeSubpath();
        k.fill(rotated(body, -45));
        // Cuts a band across the body near its end, before the rotation is applied.
        k.cut(rotated(rrect(5.8, 9.2, 6.8, 14.8, 0), -45));
        break;
    }
    case Glyph::Magnifier:
        k.stroke(circle(10, 10, 6.2), 2.8);
        k.stroke(line({{14.6, 14.6}, {20.8, 20.8}}), 3.6);
        break;
    case Glyph::Trash:
        k.fill(rrect(3.5, 4.8, 20.5, 7.2, 0.8));
        k.fill(rrect(9.2, 2.6, 14.8, 5.2, 0.8));
        k.fill(poly({{5.5, 8.4}, {18.5, 8.4}, {17.2, 21.5}, {6.8, 21.5}}));
        for (qreal x : {9.4, 12.0, 14.6})
            k.cut_stroke(line({{x, 11}, {x, 19}}), 1.2);
        break;
    case Glyph::Play: {
        // Filling the shape and then stroking it with round joins rounds the corners and grows the
        // shape by 1 unit on every side.
        const QPainterPath tri = poly({{7.5, 4.5}, {19.5, 12}, {7.5, 19.5}});
        k.fill(tri);
        k.stroke(tri, 2);
        break;
    }
    case Glyph::Stop:
        k.fill(rrect(5, 5, 19, 19, 2.2));
        break;
    case Glyph::Plus:
        k.fill(rrect(10, 3, 14, 21, 1).united(rrect(3, 10, 21, 14, 1)));
        break;
    case Glyph::Minus:
        k.fill(rrect(3, 10, 21, 14, 1));
        break;
    case Glyph::Cross:
        // Draws the plus shape rotated 45 degrees about the grid centre.
        k.fill(rotated(rrect(10, 2.5, 14, 21.5, 1).united(rrect(2.5, 10, 21.5, 14, 1)), 45));
        break;
    case Glyph::Check:
        k.stroke(line({{4, 12.8}, {9.5, 18.2}, {20.2, 6.4}}), 3.8);
        break;
    case Glyph::Info:
        k.fill(circle(12, 12, 10.5));
        // Cuts the dot and stem of the letter i out of the disc.
        k.cut(circle(12, 6.8, 1.9));
        k.cut(rrect(10.3, 9.8, 13.7, 18.8, 0.9));
        break;
    case Glyph::Disc:
        k.fill(circle(12, 12, 10.5));
        break;
    case Glyph::Triangle: {
        const QPainterPath tri = poly({{12, 3.2}, {21.8, 20}, {2.2, 20}});
        k.fill(tri);
        k.stroke(tri, 2.6);
        break;
    }
    case Glyph::Exclaim: {
        const QPainterPath tri = poly({{12, 3.2}, {21.8, 20}, {2.2, 20}});
        k.fill(tri);
        k.stroke(tri, 2.6);
        // Cuts the exclamation mark's stem and dot out of the rounded triangle.
        k.cut(poly({{10.7, 8.2}, {13.3, 8.2}, {12.8, 14.6}, {11.2, 14.6}}));
        k.cut(circle(12, 17.2, 1.45));
        break;
    }
    case Glyph::Question:
        k.fill(circle(12, 12, 10.5));
        k.cut(letter("?", grid_font("DejaVu Sans", 14, true), 12, 12.3));
        break;
    case Glyph::Gear: {
        QPainterPath gear = circle(12, 12, 7.6);
        // Adds eight teeth, each rotated t * 45 degrees about the centre; t = 2 turns the tooth at
        // the top to the right side.
        for (int t = 0; t < 8; ++t)
            gear = gear.united(rotated(rrect(10.2, 1.4, 13.8, 6, 0.8), t * 45.0));
        k.fill(gear);
        k.cut(circle(12, 12, 3.1));
        break;
    }
    case Glyph::Palette: {
        k.fill(ellipse(12, 12, 10.5, 9.6));
        k.cut(circle(15.6, 16.4, 2.7));
        // Cuts four paint wells and, above, a thumb hole.
        for (QPointF c : {QPointF(6.8, 10.6), QPointF(10.4, 6.6), QPointF(15.6, 6.6), QPointF(18.4, 10.8)})
            k.cut(circle(c.x(), c.y(), 1.9));
        break;
    }
    case Glyph::Eraser: {
        // Both the body and its band turn about (12, 11) rather than the grid centre, so the cut
        // stays aligned with the body.
        k.fill(rotated(rrect(3.5, 8.5, 20.5, 15.5, 1.8), -38, {12, 11}));
        k.cut(rotated(rrect(10.6, 7.5, 11.6, 16.5, 0), -38, {12, 11}));
        k.stroke(line({{3.5, 21.2}, {20.5, 21.2}}), 1.4);
        break;
    }
    case Glyph::Envelope:
        k.fill(rrect(1.8, 5, 22.2, 19, 1.8));
        // Cuts the flap as an open V stroke through the envelope.
        k.cut_stroke(line({{2.8, 6.2}, {12, 13.2}, {21.2, 6.2}}), 1.7);
        break;
    case Glyph::ChevronLeft:
        // Each chevron is a two-segment stroke 3.6 wide with round caps.
        k.stroke(line({{15, 4}, {7, 12}, {15, 20}}), 3.6);
        break;
    case Glyph::ChevronRight:
        k.stroke(line({{9, 4}, {17, 12}, {9, 20}}), 3.6);
        break;
    case Glyph::ChevronUp:
        k.stroke(line({{4, 15}, {12, 7}, {20, 15}}), 3.6);
        break;
    case Glyph::ChevronDown:
        k.stroke(line({{4, 9}, {12, 17}, {20, 9}}), 3.6);
        break;
    case Glyph::ArrowLeft: {
        // The thin stroke after the fill rounds the arrow's corners.
        const QPainterPath a =
            poly({{2.5, 12}, {11, 3.5}, {11, 8.5}, {21.5, 8.5}, {21.5, 15.5}, {11, 15.5}, {11, 20.5}});
        k.fill(a);
        k.stroke(a, 1.2);
        break;
    }
    case Glyph::Tree:
        k.fill(rrect(2, 2.5, 10, 8.5, 1.2));
        k.fill(rrect(13, 9, 22, 14.5, 1.2));
        k.fill(rrect(13, 16.5, 22, 22, 1.2));
        // Strokes the connectors from the root box down and across to the two child boxes.
        k.stroke(line({{6, 8.5}, {6, 19.2}, {13, 19.2}}), 1.6);
        k.stroke(line({{6, 11.8}, {13, 11.8}}), 1.6);
        break;
    case Glyph::Picture:
        k.fill(rrect(2, 4, 22, 20, 1.8));
        k.cut(rrect(4, 6, 20, 18, 0.5));
        // The mountain and sun are filled inside the cut frame, so a transparent border surrounds
        // them.
        k.fill(poly({{4.5, 17.5}, {9.5, 11}, {13, 15}, {15.5, 12.5}, {19.5, 17.5}}));
        k.fill(circle(15.5, 9, 1.8));
        break;
    case Glyph::Boxes:
        // The three boxes use different opacities so their edges stay apart where they meet.
        k.fill(rrect(2, 12, 11, 21.5, 1));
        k.fill(rrect(13, 12, 22, 21.5, 1), 0.8);
        k.fill(rrect(7.5, 2.5, 16.5, 11, 1), 0.9);
        break;
    }
}

} // namespace

// Painting on a layer of its own lets cuts clear only the glyph's pixels and never what p already
// holds. The scale maps the 24-unit grid onto the box; for example, a 16 by 16 box gives 2/3 pixel
// per unit.
void draw_glyph(QPainter &p, Glyph g, const QRect &box, const QColor &c) {
    QImage layer = canvas(box.width(), box.height());
    {
        Paint lp(&layer);
        // Width and height are scaled separately, so a box that is not square stretches the glyph.
        lp.scale(box.width() / 24.0, box.height() / 24.0);
        Ink ink(lp, c);
        draw(ink, g);
    }
    // The layer is already the size of the box, so it is drawn unscaled at its top-left.
    p.drawImage(box.topLeft(), layer);
}

// tile is passed 22% of the width, so 3.52 for a 16-pixel tile. The glyph box shrinks by inset on
// each side: a 16 tile with inset 2 gives a 12 by 12 glyph.
void icon_tile(QPainter &p, const QRect &r, const QColor &tile_colour, Glyph g, int inset) {
    tile(p, QRectF(r), tile_colour, r.width() * 0.22);
    draw_glyph(p, g, r.adjusted(inset, inset, -inset, -inset), colour::white);
}

// The coloured disc has 0.84 of the radius, which leaves a white ring of 16% of the radius. save
// and restore keep the pen and brush changes from reaching the caller.
void badge(QPainter &p, const QPointF &centre, qreal radius, const QColor &c, Glyph g) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour::white);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(c);
    p.drawEllipse(centre, radius * 0.84, radius * 0.84);
    p.restore();
    // The glyph box is 1.1 times the radius and centred on centre; for example, radius 10 gives s
    // = 11, starting 5.5 left of and above the centre, then rounded.
    const int s = qRound(radius * 1.1);
    draw_glyph(p, g, QRect(qRound(centre.x() - s / 2.0), qRound(centre.y() - s / 2.0), s, s), colour::white);
}

} // namespace artwork
