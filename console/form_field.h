#pragma once
// The shape every field editor of the console's forms shares (the profile
// editor's fields, the company logo): a panel of a fixed height filled with
// its background colour, a bold caption at the left, and the input boxes with
// a small red "Clear Field" button against the right edge, kept there as the
// panel widens. A member creates its boxes, registers them with the part of
// the field each holds (for hints and for what a screen reader reads), and
// places them from the panel's width.
#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class QPushButton;

namespace vv::console {

// The height of a one-line box in a field editor's row.
inline constexpr int kLineBoxHeight = 21;

class Tform_field : public QWidget {
    Q_OBJECT
  public:
    QColor xBackcolor = QColor(0x80, 0x80, 0x80);
    QColor xTextcolor = Qt::white;
    int xBorder = 5;

    const QString& xCaption() const { return caption_; }
    // The caption also names the boxes ("Custom Field 3 Value") and the
    // clear button ("Clear First Name") for a screen reader.
    void set_caption(const QString& caption);
    // The hint of every box.
    void set_hint(const QString& hint);

  protected:
    Tform_field(int height, QWidget* parent);
    // `part` is added to the caption in the box's accessible name ("" for none).
    void add_box(QWidget* box, const QString& part = {});
    // A 15 x 15 flat button with the red or blue dot, `hint`, and no tab stop.
    QPushButton* dot_button(bool red, const QString& hint);
    // The red clear button (hint "Clear Field" unless given); its accessible
    // name is "Clear " and the caption.
    QPushButton* make_clear_button(const QString& hint = QStringLiteral("Clear Field"));
    // A one-box row: the box 43 pixels from the right edge, the clear button
    // 5 pixels to its right.
    void place_box(int W, QWidget* box, QPushButton* clear);
    // Places the boxes for the panel width W; called on every resize.
    virtual void place(int W) = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Box {
        QWidget* widget;
        QString part;
    };
    QString caption_;
    std::vector<Box> boxes_;
    QPushButton* clear_ = nullptr;
};

} // namespace vv::console
