#pragma once
// Outlook-style navigation bar: a column of group captions, exactly one group
// open at a time showing its items (a picture with the caption under it).
// Captions are 30 high, in the button-shadow grey with white text; opening a
// group happens at once, without animation.
#include <QIcon>
#include <QWidget>
#include <vector>

class QToolButton;
class QPushButton;
class QVBoxLayout;

namespace vv::qt {

class GroupBar : public QWidget {
    Q_OBJECT
public:
    explicit GroupBar(QWidget* parent = nullptr);

    int add_group(const QString& caption);
    int add_item(int group, const QString& caption, const QIcon& icon);
    void set_item_icon(int group, int item, const QIcon& icon);
    void open_group(int group);
    int open_group_index() const { return open_; }
    int group_count() const { return static_cast<int>(groups_.size()); }
    int item_count(int group) const;
    // The widgets a user clicks (tests and screenshots reach them by these).
    QPushButton* caption_button(int group) const;
    QToolButton* item_button(int group, int item) const;

signals:
    void group_clicked(int group);
    void item_clicked(int group, int item);

private:
    struct Group {
        QPushButton* caption = nullptr;
        QWidget* items = nullptr;
        QVBoxLayout* items_layout = nullptr;
        std::vector<QToolButton*> buttons;
    };
    std::vector<Group> groups_;
    QVBoxLayout* layout_ = nullptr;
    int open_ = -1;
};

} // namespace vv::qt
