#pragma once
// One result of the directory search: the name line and e-mail link when
// collapsed; the profile's detail lines, links and photograph when expanded.
// Details are worked out at the first expansion, so a page of collapsed
// results costs only its name lines.
#include <QIcon>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "directory/profile_database.h"

class QLabel;
class QToolButton;

namespace vv::console {

class Tsearch_record : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCollapsedHeight = 40;

    // The buttons' pictures, loaded once by the list for all its results.
    struct Pictures {
        QIcon edit, remove, down, up;
        Pictures();
    };

    Tsearch_record(const directory::SearchHit& hit, const directory::DirectoryFiles& files, const Pictures& pictures,
                   QWidget* parent = nullptr);

    const directory::Profile& profile() const { return profile_; }
    // The record's bytes as the search read them.
    const std::string& record() const { return record_; }
    // The record's index in the file (from 0).
    std::int64_t index() const { return index_; }
    void set_index(std::int64_t index) { index_ = index; }

    bool expanded() const { return expanded_; }
    void set_expanded(bool expanded);
    // 40 when collapsed, the details' height when expanded.
    int wanted_height() const;

    QString name_line() const { return name_; }
    // The detail lines as read: label and value ("BirthDay : March 12, 19--").
    QStringList detail_lines() const;
    // The e-mail under the name, and the e-mail and web links of the details
    // (nullptr while the details were never shown).
    QLabel* email_link() const { return email_; }
    QLabel* details_email_link() const { return details_email_; }
    QLabel* web_link() const { return web_; }
    QLabel* picture_box() const { return picture_; }
    QToolButton* edit_button() const { return edit_; }
    QToolButton* delete_button() const { return delete_; }
    QToolButton* details_button() const { return details_; }

signals:
    void edit_clicked(Tsearch_record* record);
    void delete_clicked(Tsearch_record* record);
    void details_clicked(Tsearch_record* record);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Line {
        QString label, value;
        int x = 8;
        int cut = 0;            // when not 0, the value is cut to end this far from the right edge
        QLabel* link = nullptr; // a link shown after the label instead of the value
    };
    // The detail lines, links and photograph, worked out once.
    void make_details();

    directory::Profile profile_;
    std::string record_;
    std::int64_t index_;
    directory::DirectoryFiles files_;
    const Pictures& pictures_;
    QString name_;
    bool expanded_ = false;
    bool details_made_ = false;
    int expanded_height_ = kCollapsedHeight;
    std::vector<Line> lines_;
    QLabel* email_ = nullptr;
    QLabel* details_email_ = nullptr;
    QLabel* web_ = nullptr;
    QLabel* picture_ = nullptr;
    QToolButton* edit_ = nullptr;
    QToolButton* delete_ = nullptr;
    QToolButton* details_ = nullptr;
};

} // namespace vv::console
