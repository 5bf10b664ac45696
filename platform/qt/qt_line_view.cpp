/*
 * Shows a deque of byte-string lines in a scroll area whose vertical scroll bar counts lines, not
 * pixels, while the horizontal one counts pixels. Painting styles and draws only the rows from the
 * scroll value to the bottom of the viewport, through runs(). A selection is a pair of line
 * indices, anchor_ and cursor_, set by mouse, keys or select_lines; remove_first shifts both and
 * the scroll value so that trimming old lines does not move the text in view. update_scroll_bars
 * has to run after any change to the line count, widest_ or the viewport size.
 */
#include "platform/qt/qt_line_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace vv::qt {
namespace {
// Pixels left blank before the first character of every line.
constexpr int kGutter = 3;
}

LineView::LineView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-pitch font makes widest_ times the width of one character a usable line width for
    // the horizontal range.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(8);
    setFont(f);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(p);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
}

void LineView::set_styler(LineStyler styler) {
    styler_ = std::move(styler);
    viewport()->update();
}

void LineView::set_text_colour(const QColor& colour) {
    text_colour_ = colour;
    viewport()->update();
}

// Also true when every line fits, since the maximum is then 0.
bool LineView::at_end() const { return verticalScrollBar()->value() >= verticalScrollBar()->maximum(); }
int LineView::first_shown_line() const { return verticalScrollBar()->value(); }

void LineView::append_lines(std::vector<std::string> lines) {
    // Checked before appending, because appending raises the maximum.
    const bool follow = at_end();
    for (auto& l : lines) {
        // widest_ only grows here and is reset only when every line is gone, so it may exceed the
        // remaining lines.
        widest_ = std::max(widest_, l.size());
        lines_.push_back(std::move(l));
    }
    update_scroll_bars();
    if (follow) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void LineView::remove_first(int count) {
    // count is clamped to between 0 and the number of lines.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), lines_.size());
    // The lines in view stay in view while they last.
    const int first_shown = verticalScrollBar()->value() - static_cast<int>(n);
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(n));
    if (lines_.empty()) widest_ = 0;
    if (anchor_ >= 0) {
        // Both ends move up by n with the anchor stopping at 0; for example anchor 3, cursor 12, n
        // 5 gives 0 and 7, while a cursor pushed below 0 drops the selection.
        anchor_ = std::max(0, anchor_ - static_cast<int>(n));
        cursor_ = cursor_ - static_cast<int>(n);
        if (cursor_ < 0) anchor_ = cursor_ = -1;
    }
    // The range is refreshed first so setValue is not clamped against the old maximum.
    update_scroll_bars();
    verticalScrollBar()->setValue(std::max(0, first_shown));
    viewport()->update();
}

void LineView::clear() { remove_first(line_count()); }

void LineView::scroll_to_end() {
    // The range is brought up to date first so the maximum counts the newest lines.
    update_scroll_bars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

std::vector<TextRun> LineView::runs(int i) const {
    const std::string& l = line(i);
    // Without a styler the whole line is one run with an invalid colour, which paints in the
    // view's text colour.
    if (styler_) return styler_(l);
    return {TextRun{l, QColor(), false}};
}

int LineView::line_height() const { return fontMetrics().lineSpacing(); }

int LineView::line_at(int y) const {
    // A viewport y becomes a line index, clamped to a real line, or 0 when there are none.
    return std::clamp(verticalScrollBar()->value() + y / line_height(), 0, std::max(0, line_count() - 1));
}

QString LineView::shown_text(int i) const {
    QString text;
    for (const TextRun& r : runs(i)) text += to_qstring(r.text);
    return text;
}

void LineView::select_lines(int first, int last) {
    anchor_ = first;
    cursor_ = last;
    viewport()->update();
}

QString LineView::selected_text() const {
    if (anchor_ < 0 || line_count() == 0) return {};
    // Both ends are clamped because select_lines takes any values, and they may come in either
    // order.
    const int from = std::max(0, std::min(anchor_, cursor_));
    const int to = std::min(line_count() - 1, std::max(anchor_, cursor_));
    QStringList out;
    for (int i = from; i <= to; ++i) out << shown_text(i);
    return out.join(QLatin1Char('\n'));
}

void LineView::copy_selection() const {
    const QString text = selected_text();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void LineView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || line_count() == 0) return;
    const int line = line_at(event->position().toPoint().y());
    // Shift extends from the existing anchor; a plain click, or Shift with no selection, starts a
    // new one.
    if (!(event->modifiers() & Qt::ShiftModifier) || anchor_ < 0) anchor_ = line;
    cursor_ = line;
    viewport()->update();
}

void LineView::mouseMoveEvent(QMouseEvent* event) {
    // Dragging only extends a selection that a press has started.
    if (!(event->buttons() & Qt::LeftButton) || anchor_ < 0) return;
    cursor_ = line_at(event->position().toPoint().y());
    viewport()->update();
}

void LineView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy_selection();
    } else if (event->matches(QKeySequence::SelectAll)) {
        // With no lines this gives 0 and -1, and selected_text still returns empty because it
        // checks line_count.
        select_lines(0, line_count() - 1);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void LineView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("Copy"), this, &LineView::copy_selection);
    // Copy is disabled while nothing is selected.
    copy->setEnabled(anchor_ >= 0);
    menu.addAction(tr("Select All"), this, [this] { select_lines(0, line_count() - 1); });
    menu.exec(event->globalPos());
}

void LineView::update_scroll_bars() {
    const int h = line_height();
    // The range stops at line_count minus the visible rows so the last page ends on the last line;
    // for example 100 lines with 20 visible give a range of 0 to 80.
    const int visible = std::max(1, viewport()->height() / h);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setRange(0, std::max(0, line_count() - visible));
    // Estimated content width: gutter, widest line in 'M' widths, and 8 pixels of slack.
    const int width = kGutter + static_cast<int>(widest_) * fontMetrics().horizontalAdvance(QLatin1Char('M')) + 8;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 4);
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

void LineView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_bars();
}

void LineView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int h = line_height();
    const int first = verticalScrollBar()->value();
    // Two extra rows cover a partly shown row at the bottom and rounding in the division.
    const int rows = viewport()->height() / h + 2;
    // The horizontal scroll value shifts every run left by that many pixels.
    const int x0 = kGutter - horizontalScrollBar()->value();
    QFont normal = font();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm_normal(normal), fm_bold(bold);
    // With no selection, from -1 and to -2 form an empty range that matches no row.
    const int sel_from = anchor_ < 0 ? -1 : std::min(anchor_, cursor_);
    const int sel_to = anchor_ < 0 ? -2 : std::max(anchor_, cursor_);
    for (int r = 0; r < rows && first + r < line_count(); ++r) {
        const int baseline = r * h + fm_normal.ascent();
        if (first + r >= sel_from && first + r <= sel_to)
            p.fillRect(0, r * h, viewport()->width(), h, QColor(0xCC, 0xDD, 0xF2));
        int x = x0;
        for (const TextRun& run : runs(first + r)) {
            const QString text = to_qstring(run.text);
            p.setFont(run.bold ? bold : normal);
            p.setPen(run.colour.isValid() ? run.colour : text_colour_);
            p.drawText(x, baseline, text);
            // Each run advances by its own font's width, so bold and normal runs butt together.
            x += (run.bold ? fm_bold : fm_normal).horizontalAdvance(text);
        }
    }
}

} // namespace vv::qt
