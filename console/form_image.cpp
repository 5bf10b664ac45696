/*
 * Picture field editor. It shows the picture in file_ inside an 80 x 100 framed label. "Load ..."
 * validates a chosen image with QImageReader, then hands its bytes to store_. By default store_
 * writes them under the folder's next free prefix number and returns the new path, which becomes
 * file_. Reset and the template button both draw on the folder's Default<n>.JPG series, and
 * counter_ tracks which template comes next. Every user action emits changed(), which tells the
 * owner the field's value changed.
 */
#include "console/form_image.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

#include "console/console_pictures.h"
#include "console/message_windows.h"
#include "console/screen_parts.h"
#include "platform/ascii.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_text.h"

namespace vv::console {

// Counts up from 0 and returns the first base name with neither extension present. For example, if
// Logo0.GIF and Logo1.JPG exist but neither Logo2 file does, the result is folder + "Logo2".
std::string next_picture_name(const std::string& folder, const std::string& prefix) {
    for (int n = 0;; ++n) {
        const std::string base = folder + prefix + std::to_string(n);
        if (!platform::file_exists(base + ".GIF") && !platform::file_exists(base + ".JPG")) return base;
    }
}

Tform_image::Tform_image(std::string folder, std::string prefix, QWidget* parent)
    : Tform_field(114, parent), folder_(std::move(folder)), prefix_(std::move(prefix)) {
    resize(220, 114);
    // The default store picks the extension from the source's name alone: any ".gif" in the
    // lowercased name gives .GIF, and anything else gives .JPG. The content was already checked by
    // load_from.
    store_ = [this](std::string_view source_name, std::string_view bytes) {
        const bool gif = platform::lowered_ascii(source_name).find(".gif") != std::string::npos;
        const std::string target = next_picture_name(folder_, prefix_) + (gif ? ".GIF" : ".JPG");
        platform::write_file_atomic(target, bytes);
        return target;
    };
    frame_ = new QFrame(this);
    frame_->setFrameShape(QFrame::Box);
    frame_->setStyleSheet(QStringLiteral("background: white; border: 1px solid #404040;"));
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setAlignment(Qt::AlignCenter);
    load_ = new QPushButton(QStringLiteral("Load ..."), this);
    load_->setObjectName(QStringLiteral("load"));
    load_->setToolTip(QStringLiteral("Click here to select a GIF or JPEG image file from your hard drive"));
    const QIcon folder_icon = console_icon("System_icon_folder_1.BMP");
    if (!folder_icon.isNull()) load_->setIcon(folder_icon);
    scale_ = new QCheckBox(QStringLiteral("Scale"), this);
    scale_->setObjectName(QStringLiteral("scale"));
    scale_->setToolTip(QStringLiteral("Check this if you want your image to automatically be scaled to a default size"));
    scale_->setAccessibleName(QStringLiteral("Scale"));
    reset_ = dot_button(true, QStringLiteral("Reset to no image"));
    reset_->setObjectName(QStringLiteral("reset"));
    template_ = dot_button(false, QStringLiteral("Select next image templates (cycles)"));
    template_->setObjectName(QStringLiteral("template"));
    template_->setAccessibleName(QStringLiteral("Next image template"));

    connect(load_, &QPushButton::clicked, this, [this] {
        if (const QString file = choose_picture_file(this); !file.isEmpty()) load_from(file);
    });
    connect(reset_, &QPushButton::clicked, this, &Tform_image::reset);
    connect(template_, &QPushButton::clicked, this, &Tform_image::next_template);
    connect(scale_, &QCheckBox::clicked, this, &Tform_image::changed);
}

void Tform_image::place(int W) {
    const int b = xBorder;
    // The 80-pixel picture and the 110-pixel button column are measured from the right edge, so
    // the column ends 5 pixels short of it. For W = 220, the picture starts at x 30.
    const int px = W - 80 - 110;
    picture_->setGeometry(px, b + 7, 80, 100);
    frame_->setGeometry(px - 2, b + 5, 84, 104);
    // The frame is 2 pixels larger on each side. It is stacked under the label so that its white
    // fill does not cover the picture.
    frame_->stackUnder(picture_);
    reset_->setGeometry(px + 80 + 5, b + 94, 15, 15);
    template_->setGeometry(px + 80 + 5 + 15 + 2, b + 94, 15, 15);
    load_->setGeometry(px + 80 + 5, b + 5, 100, 25);
    scale_->setGeometry(px + 80 + 5, b + 30, 100, 20);
    // The checkbox's text colour is re-applied on every layout, so it follows whatever xTextcolor
    // holds at that time.
    scale_->setStyleSheet(QStringLiteral("color: %1;").arg(xTextcolor.name()));
}

void Tform_image::paintEvent(QPaintEvent* event) {
    Tform_field::paintEvent(event);
    // With no file and a placeholder present, the first template is shown automatically.
    if (file_.empty() && platform::file_exists(folder_ + "Default0.JPG")) {
        // Deferred: the template action changes what is shown.
        QMetaObject::invokeMethod(this, [this] { if (file_.empty()) next_template(); }, Qt::QueuedConnection);
    }
}

void Tform_image::show_picture(const std::string& file, bool scaled) {
    const QPixmap pixmap = qt::load_picture(file);
    if (pixmap.isNull()) {
        picture_->clear();
    } else if (scaled) {
        picture_->setPixmap(pixmap.scaled(80, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        // Unscaled pictures are cropped to their top-left 80 x 100 pixels, not shrunk.
        picture_->setPixmap(pixmap.copy(0, 0, std::min(80, pixmap.width()), std::min(100, pixmap.height())));
    }
}

void Tform_image::set_file(const std::string& file) {
    file_ = file;
    show_picture(file_, true);
}

bool Tform_image::scale() const { return scale_->isChecked(); }
void Tform_image::set_scale(bool on) { scale_->setChecked(on); }

bool Tform_image::picture_shown() const { return !picture_->pixmap().isNull(); }

void Tform_image::load_from(const QString& native_source) {
    // Only a picture Qt can read is taken in; anything else keeps the old one.
    QImageReader reader(native_source);
    reader.setDecideFormatFromContent(true);
    // The whole image is decoded and the format is judged from the content, so a renamed non-image
    // is rejected before anything is copied.
    if (reader.read().isNull()) {
        show_message("\r\nThe file \"" + qt::from_qstring(QFileInfo(native_source).fileName()) +
                         "\" is not a GIF or JPEG picture that can be shown.",
                     "Unable to Load Picture", kAlertPicture);
        return;
    }
    std::string target;
    try {
        QFile source(native_source);
        if (!source.open(QIODevice::ReadOnly)) {
            throw EInOutError(0, "Unable to read \"" + qt::from_qstring(native_source) + "\": " +
                                     qt::from_qstring(source.errorString()));
        }
        const QByteArray bytes = source.readAll();
        // Only the file name, not the full path, is passed to store_. An EInOutError thrown by
        // store_ is caught below and shown like a read failure.
        target = store_(qt::from_qstring(QFileInfo(native_source).fileName()),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const EInOutError& e) {
        show_message("\r\n" + std::string(e.what()), "Unable to Load Picture", kErrorPicture);
        return;
    }
    // file_ changes only after a successful store. Every failure path returns before this point,
    // so the old picture stays.
    file_ = target;
    show_picture(file_, true);
    emit changed();
}

void Tform_image::reset() {
    const std::string placeholder = folder_ + "Default0.JPG";
    if (platform::file_exists(placeholder)) {
        file_ = placeholder;
        scale_->setChecked(false);
        show_picture(file_, false);
        // Default0 is now shown, so counter_ is set to 1 and the template button goes on to
        // Default1. If the placeholder is missing, nothing changes, but changed() is still
        // emitted.
        counter_ = 1;
    }
    if (load_->isVisible()) load_->setFocus();
    emit changed();
}

void Tform_image::next_template() {
    // This wraps around. With Default0 to Default2 present and counter_ at 3, Default3 is missing,
    // so Default0 is shown and counter_ becomes 1.
    std::string candidate = folder_ + "Default" + std::to_string(counter_) + ".JPG";
    if (!platform::file_exists(candidate)) {
        counter_ = 0;
        candidate = folder_ + "Default0.JPG";
    }
    if (platform::file_exists(candidate)) {
        file_ = candidate;
        show_picture(file_, true);
        ++counter_;
    }
    emit changed();
    if (load_->isVisible()) load_->setFocus();
}

} // namespace vv::console
