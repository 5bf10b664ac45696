/*
 * Hosts the administrators' help in a QTextBrowser that fills the page. The help file is loaded on
 * the first show only.
 */
#include "console/help/help_layout.h"

#include <QDesktopServices>
#include <QDir>
#include <QPainter>
#include <QTextBrowser>
#include <QUrl>

namespace vv::console {

Thelp_layout::Thelp_layout(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("help_layout1"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenLinks(true);
    // Links that leave the document are handed to the system's browser instead of opening inside
    // the page.
    browser_->setOpenExternalLinks(true);
}

QUrl Thelp_layout::help_address() {
    // The path is built from the current working directory, so the file is found only when the
    // program runs from its own folder.
    return QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/Data/Server/SvrRoot/help/help_sa_and_is.html"));
}

void Thelp_layout::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), QColor(0, 128, 0)); }

void Thelp_layout::showEvent(QShowEvent*) {
    // The flag stops later shows from reloading the page, so browsing inside it is kept when the
    // page is hidden and shown again.
    if (!navigated_) {
        navigated_ = true;
        browser_->setSource(help_address());
    }
}

// The browser is resized to cover the whole widget on every resize.
void Thelp_layout::resizeEvent(QResizeEvent*) { browser_->setGeometry(rect()); }

} // namespace vv::console
