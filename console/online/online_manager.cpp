/*
 * Puts the online heading picture above a Tonline_layout that fills the remaining height and
 * receives the notice callback.
 */
#include "console/online/online_manager.h"

#include <QLabel>
#include <QVBoxLayout>

#include "console/screen_parts.h"

namespace vv::console {

Tonline_manager::Tonline_manager(Notice notice, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("online_manager1"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 6, 2, 2);
    column->addWidget(banner_at("System_image_edit_online.BMP", 0, 0, this));
    layout_ = new Tonline_layout(std::move(notice), this);
    // A stretch factor of 1 gives the tree screen all the height the banner does not use.
    column->addWidget(layout_, 1);
}

} // namespace vv::console
