/*
 * Drives the directory search screen: Search resets to page 1 and runs the search, and each page
 * is fetched from the profile database at an offset of kPageSize matches per page. Every run
 * discards the old result panels and builds new ones, each wired back to the list for edit, delete
 * and detail toggling. place() then stacks the header, page indicator, panels and count from top
 * to bottom and sets the minimum height. criteria_ and current_page_ keep the last search so that
 * paging and refresh() can repeat it.
 */
#include "console/directory/search_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "console/console_pictures.h"
#include "console/directory/search_header.h"
#include "console/message_windows.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

constexpr int kPageSize = directory::kPageSize;
const QColor kGray(0x80, 0x80, 0x80);
const char* const kDeleteCaption = "Delete User?";
const char* const kEditCaption = "Edit User";

// A white bold 8-point label, drawn over the screen's gray fill.
QLabel* indicator_text(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(8);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white;"));
    return l;
}

// A 15-pixel flat arrow button; `name` serves as both its tooltip and its accessible name.
QToolButton* arrow_button(Qt::ArrowType arrow, const char* name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setAccessibleName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFixedSize(15, 15);
    return b;
}

// The exception text starts on a new line under `caption`.
void show_error(const std::exception& e, const char* caption) {
    show_message("\r\n" + std::string(e.what()), caption, kErrorPicture);
}

} // namespace

// ---- Count panel ----

Tsearch_footer::Tsearch_footer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("search_footer1"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    text_ = new QLabel(this);
    text_->move(8, 5);
    // Only the height is fixed here; place() sets the width and position.
    resize(width(), 25);
}

// Example: 3 matches of 120 records reads "3 Record(s) Match ( Of 120 Total )"; adjustSize widens
// the label for longer numbers.
void Tsearch_footer::set_counts(std::int64_t matches, std::int64_t total) {
    text_->setText(QStringLiteral("%1 Record(s) Match ( Of %2 Total )").arg(matches).arg(total));
    text_->adjustSize();
}

QString Tsearch_footer::text() const { return text_->text(); }

// ---- Screen ----

Tsearch_list::Tsearch_list(QWidget* parent)
    : QWidget(parent), files_(directory::DirectoryFiles::at(Base::Console)),
      banner_(console_picture("System_image_search_profile.BMP")) {
    setObjectName(QStringLiteral("search_list1"));
    setFocusPolicy(Qt::ClickFocus); // the screen itself holds the focus after a page change
    header_ = new Tsearch_header(files_, this);
    connect(header_, &Tsearch_header::search_clicked, this, &Tsearch_list::search_clicked);
    connect(header_, &Tsearch_header::clear_clicked, this, &Tsearch_list::clear_clicked);

    indicator_ = new QWidget(this);
    auto* row = new QHBoxLayout(indicator_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    back_ = arrow_button(Qt::LeftArrow, "Previous Page", indicator_);
    forward_ = arrow_button(Qt::RightArrow, "Next Page", indicator_);
    page_number_ = indicator_text(QString(), indicator_);
    page_total_ = indicator_text(QString(), indicator_);
    // The row reads "Page", back arrow, current number, forward arrow, "of N"; place() shows each
    // arrow only when there is a page in its direction.
    row->addWidget(indicator_text(QStringLiteral("Page"), indicator_));
    row->addWidget(back_);
    row->addWidget(page_number_);
    row->addWidget(forward_);
    row->addWidget(page_total_);
    connect(back_, &QToolButton::clicked, this, &Tsearch_list::back);
    connect(forward_, &QToolButton::clicked, this, &Tsearch_list::forward);

    footer_ = new Tsearch_footer(this);
    // Gives the screen its unsearched layout and minimum height before the first resize.
    place();
}

void Tsearch_list::search_clicked() {
    // A new search always starts at page 1, offset 0, with the criteria the boxes hold now.
    current_page_ = 1;
    run_search(header_->criteria(), 0);
}

void Tsearch_list::clear_clicked() {
    header_->clear_boxes();
    // Leaves kept_ and criteria_ as they are, so refresh() can still repeat the last search;
    // searched_ false brings back the banner and moves the header down to y 50.
    searched_ = false;
    clear_results();
    place();
    update();
}

void Tsearch_list::run_search(const directory::Profile& criteria, std::int64_t start) {
    // Scrolls the nearest enclosing scroll area to the top so that the new page is read from its
    // first result.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<QScrollArea*>(w)) {
            box->verticalScrollBar()->setValue(0);
            break;
        }
    searched_ = true;
    kept_ = true;
    criteria_ = criteria;
    // The old panels go first, so a failed search or a missing master file leaves no stale
    // results.
    clear_results();
    if (platform::file_exists(files_.master)) {
        try {
            directory::SearchPage page = directory::search_page(files_, criteria, start, kPageSize);
            // A page beyond the last (after deletes) shows the last page instead.
            if (page.pages > 0 && page.current_page > page.pages) {
                current_page_ = static_cast<int>(page.pages);
                page = directory::search_page(files_, criteria, (page.pages - 1) * kPageSize, kPageSize);
            }
            footer_->set_counts(page.total_matches, page.total_records);
            pages_ = static_cast<int>(page.pages);
            for (const directory::SearchHit& hit : page.hits) {
                // Every panel shares the list's loaded pictures and is a child of the list,
                // positioned later by place().
                auto* r = new Tsearch_record(hit, files_, pictures_, this);
                connect(r, &Tsearch_record::edit_clicked, this, &Tsearch_list::edit_record);
                connect(r, &Tsearch_record::delete_clicked, this, &Tsearch_list::delete_record);
                connect(r, &Tsearch_record::details_clicked, this, &Tsearch_list::toggle_details);
                r->show();
                records_.push_back(r);
            }
        } catch (const std::exception& e) {
            show_error(e, "Search Directory");
        }
    } else {
        // With no master file there are zero pages, so the indicator reads "0 of 0".
        pages_ = 0;
    }
    place();
    update();
}

void Tsearch_list::show_page(int page) {
    current_page_ = page;
    // Page numbers count from 1: with 25 per page, page 3 starts after the first 50 matches.
    run_search(criteria_, static_cast<std::int64_t>(page - 1) * kPageSize);
}

void Tsearch_list::back() {
    // After a move to page 1, place() hides the back arrow, so the focus goes to the screen.
    if (current_page_ <= 1) return;
    show_page(current_page_ - 1);
    setFocus();
}

void Tsearch_list::forward() {
    // With no results pages_ is 0, so forward does nothing.
    if (current_page_ >= pages_) return;
    show_page(current_page_ + 1);
    setFocus();
}

// With current_page_ still 0, it asks for page 1.
void Tsearch_list::refresh() {
    // "Clear" hides the results but keeps the search for this.
    if (kept_) show_page(std::max(current_page_, 1));
}

void Tsearch_list::toggle_details(Tsearch_record* record) {
    // Only one panel is open at a time; place() then restacks the panels by their new heights.
    for (Tsearch_record* other : records_)
        if (other != record && other->expanded()) other->set_expanded(false);
    record->set_expanded(!record->expanded());
    setFocus();
    place();
}

void Tsearch_list::list_again(const std::string& person, const char* not_done, const char* caption) {
    // Searches again before the message, so the message shows over the list as the file now
    // stands.
    refresh();
    show_message("\n\rThe company directory has changed since this list was shown, so the profile for " + person +
                     not_done + ". The list has been searched again.",
                 caption, image_path("System_message_alert.bmp"));
}

void Tsearch_list::edit_record(Tsearch_record* record) {
    // The edit screen opens the record at the result's place: it must still
    // be the one shown (the edit screen checks again before it saves).
    bool same = false;
    try {
        // Compares the bytes now on file at the result's index with the bytes the search read; any
        // difference searches the list again instead of opening the profile.
        same = directory::read_record(files_, record->index()) == record->record();
    } catch (const std::exception& e) {
        show_error(e, kEditCaption);
        return;
    }
    if (!same) {
        list_again(record->profile().first_name + " " + record->profile().last_name, " was not opened", kEditCaption);
        return;
    }
    emit edit_requested(record->index());
}

void Tsearch_list::delete_record(Tsearch_record* record) {
    const std::string person = record->profile().first_name + " " + record->profile().last_name;
    // The shown bytes are taken before the confirmation, and the delete goes ahead only if the
    // file still holds them at `index`.
    const std::string shown = record->record();
    if (!confirm("\n\rAre you sure you wish to delete the profile for " + person + " from your company directory?",
                 kDeleteCaption, image_path("System_message_deleteuser.bmp")))
        return;
    const std::int64_t index = record->index();
    bool deleted = false;
    try {
        deleted = directory::delete_profile_if_unchanged(files_, index, shown);
    } catch (const std::exception& e) {
        show_error(e, kDeleteCaption);
        return;
    }
    if (!deleted) {
        // Another delete or an add moved the records since this list was made.
        list_again(person, " was not deleted", kDeleteCaption);
        return;
    }
    // The panel leaves records_ so that place() no longer lays it out; deleteLater lets the
    // clicked button's signal finish before the panel is destroyed.
    records_.erase(std::find(records_.begin(), records_.end(), record));
    record->deleteLater();
    record->hide();
    // Panels past the deleted index are numbered down by one; example: after deleting index 10, a
    // panel at 12 becomes 11.
    for (Tsearch_record* r : records_)
        if (r->index() > index) r->set_index(r->index() - 1);
    place();
    update();
}

void Tsearch_list::clear_results() {
    // Hidden at once and destroyed later, because this can run from inside a panel's own signal
    // through list_again.
    for (Tsearch_record* r : records_) {
        r->hide();
        r->deleteLater();
    }
    records_.clear();
}

QString Tsearch_list::page_text() const {
    return QStringLiteral("Page %1 %2").arg(page_number_->text(), page_total_->text());
}

// Header at y 5 after a search or 50 under the banner; the indicator sits 12 pixels below the
// header; panels start 40 below it with 10 pixels between them; then the count.
void Tsearch_list::place() {
    const int w = width();
    header_->setGeometry(5, searched_ ? 5 : 50, w - 10, Tsearch_header::kHeight);
    const int below = header_->geometry().bottom() + 1;

    back_->setVisible(current_page_ > 1);
    forward_->setVisible(current_page_ < pages_);
    // With no pages the number reads 0 rather than the current page.
    page_number_->setText(QString::number(pages_ == 0 ? 0 : current_page_));
    page_total_->setText(QStringLiteral("of %1").arg(pages_));
    indicator_->adjustSize();
    indicator_->move(w - 5 - indicator_->width(), below + 12);
    indicator_->setVisible(searched_);

    int y = below + 40;
    for (Tsearch_record* r : records_) {
        r->setGeometry(5, y, w - 10, r->wanted_height());
        y += r->wanted_height() + 10;
    }
    footer_->setGeometry(5, y, w - 10, footer_->height());
    footer_->setVisible(searched_);
    // Before any search the minimum is the header's height plus 55 pixels.
    setMinimumHeight(searched_ ? footer_->geometry().bottom() + 1 + 10 : Tsearch_header::kHeight + 55);
}

void Tsearch_list::resizeEvent(QResizeEvent*) { place(); }

void Tsearch_list::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kGray);
    if (searched_) return;
    // Before a search, a 45-pixel strip in the button color holds the banner above the header.
    p.fillRect(QRect(0, 0, width(), 45), palette().color(QPalette::Button));
    if (!banner_.isNull()) p.drawPixmap(0, 5, banner_);
}

} // namespace vv::console
