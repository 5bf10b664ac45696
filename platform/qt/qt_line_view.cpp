#include "platform/qt/qt_line_view.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace vv::qt {
namespace {
constexpr int kGutter = 3;
}

LineView::LineView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(8);
    setFont(f);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(p);
    viewport()->setBackgroundRole(QPalette::Base);
}

void LineView::set_styler(LineStyler styler) {
    styler_ = std::move(styler);
    viewport()->update();
}

void LineView::set_text_colour(const QColor& colour) {
    text_colour_ = colour;
    viewport()->update();
}

void LineView::append_lines(std::vector<std::string> lines) {
    for (auto& l : lines) {
        widest_ = std::max(widest_, l.size());
        lines_.push_back(std::move(l));
    }
    update_scroll_bars();
    viewport()->update();
}

void LineView::remove_first(int count) {
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), lines_.size());
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(n));
    if (lines_.empty()) widest_ = 0;
    update_scroll_bars();
    viewport()->update();
}

void LineView::clear() { remove_first(line_count()); }

void LineView::scroll_to_end() {
    update_scroll_bars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

std::vector<TextRun> LineView::runs(int i) const {
    const std::string& l = line(i);
    if (styler_) return styler_(l);
    return {TextRun{l, QColor(), false}};
}

int LineView::line_height() const { return fontMetrics().lineSpacing(); }

void LineView::update_scroll_bars() {
    const int h = line_height();
    const int visible = std::max(1, viewport()->height() / h);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setRange(0, std::max(0, line_count() - visible));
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
    const int rows = viewport()->height() / h + 2;
    const int x0 = kGutter - horizontalScrollBar()->value();
    QFont normal = font();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm_normal(normal), fm_bold(bold);
    for (int r = 0; r < rows && first + r < line_count(); ++r) {
        const int baseline = r * h + fm_normal.ascent();
        int x = x0;
        for (const TextRun& run : runs(first + r)) {
            const QString text = to_qstring(run.text);
            p.setFont(run.bold ? bold : normal);
            p.setPen(run.colour.isValid() ? run.colour : text_colour_);
            p.drawText(x, baseline, text);
            x += (run.bold ? fm_bold : fm_normal).horizontalAdvance(text);
        }
    }
}

} // namespace vv::qt
