/*
 * Builds a grid of swatch buttons for the 216 colours whose channels each take one of six steps
 * and for sixteen named colours, above a hex field and a preview label. A swatch click or a
 * complete six-digit entry sets colour_, which colour() returns; OK and Cancel only accept or
 * reject the dialog.
 */
#include "platform/qt/qt_web_colour_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace vv::qt {
namespace {

// A fixed 16 by 16 button filled with its colour by a style sheet, with the upper-case name as its
// tool tip; the hover border marks the swatch under the mouse.
QToolButton* swatch(const QColor& c, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setFixedSize(16, 16);
    b->setAutoRaise(false);
    b->setToolTip(c.name().toUpper());
    b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #555; }"
                                    "QToolButton:hover { border: 2px solid white; }")
                         .arg(c.name()));
    return b;
}

} // namespace

WebColourDialog::WebColourDialog(const QColor& initial, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Web Colors"));
    setObjectName(QStringLiteral("WebColourDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    // 6 x 6 x 6 cube, laid out as six blocks of 6 x 6 (two rows of three).
    const int steps[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                const QColor c(steps[r], steps[g], steps[b]);
                // Red picks the block and green and blue pick the cell within it: r = 4, g = 2, b
                // = 5 lands at row (4 / 3) * 6 + 2 = 8, column (4 % 3) * 6 + 5 = 11, so the cube
                // fills rows 0..11 and columns 0..17.
                const int row = (r / 3) * 6 + g;
                const int col = (r % 3) * 6 + b;
                auto* s = swatch(c, this);
                // The colour is captured by value, so each swatch sets its own colour.
                connect(s, &QToolButton::clicked, this, [this, c] { set_colour(c); });
                grid->addWidget(s, row, col);
            }
    const QColor named[16] = {Qt::black,      QColor(128, 0, 0), QColor(0, 128, 0), QColor(128, 128, 0),
                              QColor(0, 0, 128), QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128),
                              QColor(192, 192, 192), Qt::red, QColor(0, 255, 0), Qt::yellow,
                              Qt::blue,       Qt::magenta,        Qt::cyan,           Qt::white};
    for (int i = 0; i < 16; ++i) {
        auto* s = swatch(named[i], this);
        const QColor c = named[i];
        connect(s, &QToolButton::clicked, this, [this, c] { set_colour(c); });
        // i / 16 is 0 for all sixteen, so the named colours fill row 12, columns 0..15, just below
        // the cube.
        grid->addWidget(s, 12 + i / 16, i);
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    preview_ = new QLabel(this);
    preview_->setFixedSize(40, 24);
    hex_ = new QLineEdit(this);
    hex_->setObjectName(QStringLiteral("hex"));
    // Accepts an optional # and up to six hex digits, so a value can be typed a digit at a time.
    hex_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), hex_));
    connect(hex_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited fires for the user's typing but not for setText in set_colour, so the two
        // never call each other.
        QString s = t.startsWith('#') ? t : QLatin1Char('#') + t;
        // Only a full #RRGGBB changes the colour; while fewer digits are typed, colour_ and the
        // preview keep the last full value.
        if (s.size() == 7) {
            colour_ = QColor(s);
            preview_->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(colour_.name()));
        }
    });
    row->addWidget(new QLabel(tr("Color:"), this));
    row->addWidget(hex_);
    row->addWidget(preview_);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Runs last because set_colour writes to hex_ and preview_, which must already exist.
    set_colour(initial);
}

void WebColourDialog::set_colour(const QColor& colour) {
    colour_ = colour;
    hex_->setText(colour.name().toUpper());
    preview_->setStyleSheet(QStringLiteral("background: %1; border: 1px solid black;").arg(colour.name()));
}

} // namespace vv::qt
