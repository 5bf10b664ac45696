#pragma once
// The directory search screen: the filter panel, pages of 25 matches found
// by the profile database's search rule (the rule the site's search uses),
// each match a result panel that expands to its details, opens the profile
// for editing or deletes it; and the count of matches under the results.
#include <QWidget>
#include <cstdint>
#include <vector>

#include "console/directory/search_record.h"
#include "directory/profile_database.h"

class QLabel;
class QToolButton;

namespace vv::console {

class Tsearch_header;

// The count panel: "N Record(s) Match ( Of M Total )".
class Tsearch_footer : public QWidget {
    Q_OBJECT
public:
    explicit Tsearch_footer(QWidget* parent = nullptr);
    void set_counts(std::int64_t matches, std::int64_t total);
    QString text() const;

private:
    QLabel* text_ = nullptr;
};

class Tsearch_list : public QWidget {
    Q_OBJECT
public:
    explicit Tsearch_list(QWidget* parent = nullptr);

    // Lists the matches of `criteria` after the first `start` ones.
    void run_search(const directory::Profile& criteria, std::int64_t start);
    // Previous and next page of the kept search; the current page again.
    void back();
    void forward();
    void refresh();

    Tsearch_header* header() const { return header_; }
    Tsearch_footer* footer() const { return footer_; }
    // The result panels shown, in page order.
    const std::vector<Tsearch_record*>& records() const { return records_; }
    int current_page() const { return current_page_; }
    int page_count() const { return pages_; }
    // The page indicator as read: "Page 1 of 2".
    QString page_text() const;
    QToolButton* back_button() const { return back_; }
    QToolButton* forward_button() const { return forward_; }
    bool searched() const { return searched_; }

signals:
    // The profile at `index` (from 0) of the profile file is to be edited.
    void edit_requested(qint64 index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void search_clicked();
    void clear_clicked();
    void show_page(int page);
    void toggle_details(Tsearch_record* record);
    void edit_record(Tsearch_record* record);
    void delete_record(Tsearch_record* record);
    // After the file changed under the list: searches again and says that the
    // profile of `person` `not_done` (" was not deleted").
    void list_again(const std::string& person, const char* not_done, const char* caption);
    void clear_results();
    // Places the panels, the indicator and the count; sets the screen's height.
    void place();

    directory::DirectoryFiles files_;
    Tsearch_record::Pictures pictures_;
    QPixmap banner_;
    Tsearch_header* header_ = nullptr;
    Tsearch_footer* footer_ = nullptr;
    QWidget* indicator_ = nullptr;
    QLabel* page_number_ = nullptr;
    QLabel* page_total_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    std::vector<Tsearch_record*> records_;
    directory::Profile criteria_;
    int current_page_ = 0;
    int pages_ = 0;
    bool searched_ = false; // results shown
    bool kept_ = false;     // a search was run: its criteria are kept
};

} // namespace vv::console
