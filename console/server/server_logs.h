#pragma once
// The Logs screen: the most recent lines of the four log kinds (access,
// error, referer, agent), kept in memory, a bounded number per kind, with a
// keep switch, clearing and saving per kind.
#include <QPixmap>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "platform/qt/qt_line_view.h"

class QStackedWidget;
class QTabBar;
class QPushButton;
class QLineEdit;

namespace vv::console {

// How a log line is drawn: a line with ">" among its first nine characters
// is bold dark red; otherwise the server's markers of an access line are
// left out, the host they enclose drawn black and a status of 400 or more
// bold red. Every other character is shown as it is.
std::vector<qt::TextRun> log_line_runs(const std::string& line);

class Tserver_logs : public QWidget {
    Q_OBJECT
public:
    explicit Tserver_logs(QWidget* parent = nullptr);
    ~Tserver_logs() override; // writes the settings back

    // Kind 1..4. Lines of a kind that is not kept are dropped.
    void add_line(int kind, const std::string& text);
    void add_lines(int kind, const std::vector<std::string>& lines);

    void show_kind(int index); // 0..3, as the tab strip does
    int shown_kind() const { return shown_; }
    void toggle_keep();
    void clear_shown();
    // Writes the shown kind's lines to `native_path`, CR LF after each.
    bool save_shown(const QString& native_path);
    void save_settings();

    bool keeps(int kind) const { return keep_[static_cast<std::size_t>(kind - 1)]; }
    int max_lines(int kind) const { return max_[static_cast<std::size_t>(kind - 1)]; }
    qt::LineView* view(int kind) const { return views_[static_cast<std::size_t>(kind - 1)]; }
    QTabBar* tabs() const { return tabs_; }
    QPushButton* keep_button() const { return keep_button_; }
    QPushButton* clear_button() const { return clear_button_; }
    QPushButton* save_button() const { return save_button_; }
    QLineEdit* max_edit() const { return max_edit_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void update_keep_button();
    void max_edited(const QString& text);

    std::array<bool, 4> keep_{};
    std::array<int, 4> max_{};
    std::array<qt::LineView*, 4> views_{};
    int shown_ = 0;
    bool filling_ = false;
    QStackedWidget* pages_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* clear_button_ = nullptr;
    QPushButton* keep_button_ = nullptr;
    QLineEdit* max_edit_ = nullptr;
    QPixmap stop_, play_;
};

} // namespace vv::console
