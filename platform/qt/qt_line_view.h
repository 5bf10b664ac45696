#pragma once
// A read-only view of many text lines (cp1252 bytes) that colours each line as
// it is drawn: a styler turns a stored line into runs of text with their own
// colour and weight, and may leave characters out. Only the visible lines are
// styled and drawn, so large and fast-growing line lists stay cheap.
// No word wrap, both scroll bars, no border, a 3-pixel gutter.
#include <QAbstractScrollArea>
#include <QColor>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vv::qt {

struct TextRun {
    std::string text;      // cp1252
    QColor colour;         // invalid: the view's text colour
    bool bold = false;
};
using LineStyler = std::function<std::vector<TextRun>(const std::string& line)>;

class LineView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LineView(QWidget* parent = nullptr);

    void set_styler(LineStyler styler);
    void set_text_colour(const QColor& colour);
    QColor text_colour() const { return text_colour_; }

    int line_count() const { return static_cast<int>(lines_.size()); }
    const std::string& line(int i) const { return lines_.at(static_cast<std::size_t>(i)); }
    const std::deque<std::string>& lines() const { return lines_; }
    // New lines are followed while the view shows the last line; a view
    // scrolled up to read stays where it is.
    void append_lines(std::vector<std::string> lines);
    void remove_first(int count);
    void clear();
    // Scrolls so that the last line is visible.
    void scroll_to_end();
    bool at_end() const;
    // The first line in view.
    int first_shown_line() const;
    // The runs the view draws for line i (the styler's result).
    std::vector<TextRun> runs(int i) const;
    // The shown text of line i (the runs joined, left-out characters gone).
    QString shown_text(int i) const;

    // Lines are selected whole with the mouse (Shift extends); Ctrl+C or the
    // context menu copies their shown text.
    void select_lines(int first, int last);
    QString selected_text() const;
    void copy_selection() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void update_scroll_bars();
    int line_height() const;
    int line_at(int y) const;

    std::deque<std::string> lines_;
    std::size_t widest_ = 0;  // most bytes in one line, for the horizontal range
    LineStyler styler_;
    QColor text_colour_ = Qt::black;
    int anchor_ = -1, cursor_ = -1; // selected lines, both ends included; -1: none
};

} // namespace vv::qt
