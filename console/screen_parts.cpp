/*
 * Builders for the parts that the console's settings screens share: captions and banner pictures
 * at fixed coordinates, grey group boxes behind their controls, a hidden guide link, a
 * picture-file dialog, a scroll wrapper and a placeholder page. Most builders take a parent, so
 * Qt's parent ownership frees what they create; in_scroll_box and placeholder return parentless
 * widgets that the caller must place. set_caption and set_accessible_name keep the name a screen
 * reader announces in step with the visible text.
 */
#include "console/screen_parts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>

#include "console/console_pictures.h"

namespace vv::console {

void set_caption(QAbstractButton* button, const QString& caption) {
    button->setText(caption);
    // trimmed() drops leading and trailing blanks, so a caption padded as "  Load  " is announced
    // as "Load" while the button still shows the padding.
    button->setAccessibleName(caption.trimmed());
}

void set_accessible_name(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    // A read-only combo box has no lineEdit(), so only the control itself is named.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(name);
}

QLabel* caption_at(const char* text, int x, int y, QWidget* parent, bool bold) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->move(x, y);
    // Sizing comes after the font change so that a bold caption is not clipped; the position stays
    // at (x, y).
    l->adjustSize();
    return l;
}

QWidget* group_box(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setAttribute(Qt::WA_StyledBackground, true);
    w->setStyleSheet(QStringLiteral("background: #d9d9d9; border: 1px solid #a8a8a8; border-radius: 3px;"));
    // Lowering puts the box beneath the sibling controls that were already created, so it does not
    // cover them.
    w->lower();
    return w;
}

QLabel* banner_at(const std::string& picture, int x, int y, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->move(x, y);
    const QPixmap p = console_picture(picture);
    // With no picture the label stays empty but is still returned, so callers never need a null
    // check.
    if (!p.isNull()) {
        l->setPixmap(p);
        l->adjustSize();
    }
    return l;
}

QLabel* guide_link(const std::string& picture, const char* hint, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("guideLink"));
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(QString::fromLatin1(hint));
    const QPixmap p = console_picture(picture);
    if (p.isNull()) {
        // Without the picture, the hint is shown as link-styled rich text; the href is only a
        // placeholder.
        l->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromLatin1(hint)));
    } else {
        l->setPixmap(p);
    }
    l->adjustSize();
    // Hidden until the owning screen shows it.
    l->hide();
    return l;
}

QString choose_picture_file(QWidget* parent) {
    // Remembered and restored after the dialog, so data paths that start from the current folder
    // still resolve afterwards.
    const QString folder = QDir::currentPath();
    QFileDialog dialog(parent, QStringLiteral("Open"));
    dialog.setObjectName(QStringLiteral("openPicture"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("All Graphics Files (*.JPG *.JPEG *.GIF *.jpg *.jpeg *.gif)"),
                           QStringLiteral("JPEG Files (*.JPG *.JPEG *.jpg *.jpeg)"),
                           QStringLiteral("GIF Files (*.GIF *.gif)"), QStringLiteral("All Files (*)")});
    // Cancelling, or accepting with nothing selected, yields an empty string.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QDir::setCurrent(folder);
    return chosen ? dialog.selectedFiles().first() : QString();
}

QWidget* in_scroll_box(QWidget* screen) {
    auto* s = new QScrollArea;
    s->setWidget(screen);
    // Resizable: the screen widens to the viewport, and scroll bars appear only when the viewport
    // is smaller than the screen.
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    return s;
}

QWidget* placeholder(const char* name) {
    // No parent: the caller's layout or stack takes ownership.
    auto* w = new QLabel(QStringLiteral("This screen is not available in this version of the console."));
    w->setObjectName(QString::fromLatin1(name));
    w->setAlignment(Qt::AlignCenter);
    w->setStyleSheet(QStringLiteral("color: #555; background: #e4e4e4;"));
    return w;
}

} // namespace vv::console
