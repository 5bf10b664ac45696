/*
 * Keeps the newest lines of four log kinds, one LineView per kind on a stacked page chosen by a
 * tab strip at the bottom. log_line_runs splits each line into coloured runs at the server's
 * markers and is given to every view as its styler. The keep switches and line maxima are read
 * from the logs settings file in the constructor and written back by save_settings, which the
 * destructor calls. Public calls number kinds 1..4 while shown_ holds the tab index 0..3, so the
 * arrays are indexed kind - 1 or shown_.
 */
#include "console/server/server_logs.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>
#include <optional>
#include <utility>

#include "console/console_pictures.h"
#include "console/message_windows.h"
#include "console/screen_parts.h"
#include "console/settings_writes.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// The settings file holding loglog1..4 (keep switches) and log1max..4 (line maxima).
const std::string kLogsConfig = ini_path(kServerLogsConfigFile);

// The icon is set only when the picture loaded, so a missing picture leaves a text-only button.
QPushButton* side_button(const char* text, const char* hint, const char* picture, QWidget* parent) {
    auto* b = new QPushButton(parent);
    set_caption(b, QString::fromLatin1(text));
    b->setToolTip(QString::fromLatin1(hint));
    const QIcon icon = console_icon(picture);
    if (!icon.isNull()) b->setIcon(icon);
    return b;
}

// The server marks two places of an access line (^host^ - [time] "request"
// status bytes): the host between "^" at the line's start, and a status of
// 400 or more as %code (reason)% between the request's closing quote and the
// byte count. Only those are markers: a "^", "~" or "%" anywhere else belongs
// to the request (a path such as /~john/100%25) and is shown as it is.

// The host's closing "^" when the line opens with a marked host.
std::size_t host_end(const std::string& line) {
    if (line.empty() || line[0] != '^') return std::string::npos;
    const std::size_t end = line.find('^', 1);
    // The closing "^" must be followed by " - ", so "^a^ - [t] ..." gives 2, while a line opening
    // with "^" but lacking that pair gives npos and is drawn unchanged.
    return end != std::string::npos && line.compare(end + 1, 3, " - ") == 0 ? end : std::string::npos;
}

// The two "%" around a marked status: `"` + " %" + three digits + " (" reason
// ")%", then (after a space or not) "-" or the digits of the byte count up to
// the end.
std::optional<std::pair<std::size_t, std::size_t>> status_marks(const std::string& line, std::size_t from) {
    // Searching from the right means a "%" inside the request cannot be taken as the closing mark;
    // the length test drops lines too short to hold a marked status after `from`.
    const std::size_t close = line.rfind('%');
    if (close == std::string::npos || close < from + 8) return std::nullopt;
    std::string bytes = line.substr(close + 1);
    if (!bytes.empty() && bytes[0] == ' ') bytes.erase(0, 1); // the server puts a space before the count
    // The rest must be "-" or only digits: "12", " 12" and "-" pass, "12 x" or nothing fails.
    const bool bytes_ok = bytes == "-" || (!bytes.empty() && bytes.find_first_not_of("0123456789") == std::string::npos);
    const std::size_t open = line.rfind('%', close - 1);
    // open needs room for the `" ` before it, which also keeps the host part before `from` out;
    // ")" must end the reason and " (" follow the three digits, as in `"GET /" %404 (Not Found)%
    // 0`.
    if (!bytes_ok || open == std::string::npos || open < from + 2 || line.compare(open - 2, 2, "\" ") != 0 ||
        line[close - 1] != ')' || line.compare(open + 4, 2, " (") != 0)
        return std::nullopt;
    // The three characters after the opening "%" must be digits; their value is not checked here.
    for (std::size_t i = open + 1; i <= open + 3; ++i)
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
    return std::make_pair(open, close);
}

} // namespace

std::vector<qt::TextRun> log_line_runs(const std::string& line) {
    // A ">" within characters 0..8 makes the whole line one bold dark red run, with no marker
    // parsing.
    if (line.substr(0, 9).find('>') != std::string::npos) return {{line, QColor(128, 0, 0), true}};
    std::vector<qt::TextRun> runs;
    // Empty pieces are skipped, so a status right after the host or at the line's end adds no
    // empty run.
    auto add = [&runs](std::string text, QColor colour, bool bold) {
        if (!text.empty()) runs.push_back({std::move(text), colour, bold});
    };
    std::size_t pos = 0;
    // pos moves past each consumed marker: `^h^ - "GET" %404 (x)% 5` gives `h` black, ` - "GET" `
    // plain, `404 (x)` bold red and ` 5` plain.
    const std::size_t host = host_end(line);
    if (host != std::string::npos) {
        add(line.substr(1, host - 1), Qt::black, false);
        pos = host + 1;
    }
    if (const auto status = status_marks(line, pos)) {
        add(line.substr(pos, status->first - pos), QColor(), false);
        add(line.substr(status->first + 1, status->second - status->first - 1), QColor(255, 0, 0), true);
        pos = status->second + 1;
    }
    // The text after the last marker, or the whole line when none matched, with an empty QColor()
    // like the middle piece.
    add(line.substr(pos), QColor(), false);
    return runs;
}

Tserver_logs::Tserver_logs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("server_logs1"));
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        // A maximum outside 0..9999 in the file is clamped, so 20000 becomes 9999.
        keep_[static_cast<std::size_t>(k - 1)] = setting_to_bool(read_setting_of(kLogsConfig, "loglog" + n));
        max_[static_cast<std::size_t>(k - 1)] =
            std::clamp(int_from_text(read_setting_of(kLogsConfig, "log" + n + "max")), 0, 9999);
    }
    stop_ = console_picture("System_icon_stop_1.BMP");
    play_ = console_picture("System_icon_play_1.BMP");

    banner_at("System_image_server_logs.BMP", 4, 7, this);
    pages_ = new QStackedWidget(this);
    for (int k = 1; k <= 4; ++k) {
        auto* v = new qt::LineView(pages_);
        v->setObjectName(QStringLiteral("log%1").arg(k));
        v->set_styler(log_line_runs);
        // Only the first view, the access log, gets grey as its text colour.
        if (k == 1) v->set_text_colour(QColor(128, 128, 128));
        views_[static_cast<std::size_t>(k - 1)] = v;
        pages_->addWidget(v);
    }
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("logTabs"));
    tabs_->setShape(QTabBar::RoundedSouth);
    for (const char* t : {"Access Log", "Error Log", "Referal Log", "Web Agents Log"}) tabs_->addTab(QString::fromLatin1(t));
    tabs_->setToolTip(QStringLiteral("Select the log you wish to view"));
    // The tab index 0..3 goes straight to show_kind, which keeps shown_, the page and the max
    // field in step.
    connect(tabs_, &QTabBar::currentChanged, this, &Tserver_logs::show_kind);

    save_button_ = side_button(" Save Log ", "Click here to save the current contents of the log to a text file",
                               "System_icon_file_2.BMP", this);
    save_button_->setObjectName(QStringLiteral("saveLog"));
    clear_button_ = side_button("    Clear Log    ", "Click here to clear the log", "System_icon_clear_all_3.BMP", this);
    clear_button_->setObjectName(QStringLiteral("clearLog"));
    keep_button_ = side_button(" Stop Logging ", "Toggle whether or not to maintain this log", "", this);
    keep_button_->setObjectName(QStringLiteral("keepLog"));
    keep_button_->setIcon(keeps(1) ? (stop_.isNull() ? QIcon() : QIcon(stop_)) : (play_.isNull() ? QIcon() : QIcon(play_)));
    connect(keep_button_, &QPushButton::clicked, this, &Tserver_logs::toggle_keep);
    connect(clear_button_, &QPushButton::clicked, this, &Tserver_logs::clear_shown);
    connect(save_button_, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save Log"), QString(),
                                                          QStringLiteral("Text Files (*.txt);;All Files (*)"), nullptr,
                                                          QFileDialog::DontUseNativeDialog);
        // A cancelled dialog gives an empty name and nothing is written.
        if (!file.isEmpty()) save_shown(file);
    });

    auto* max_label = new QLabel(QStringLiteral("Max. Lines"), this);
    max_label->setObjectName(QStringLiteral("maxLabel"));
    QFont bold = max_label->font();
    bold.setBold(true);
    max_label->setFont(bold);
    max_label->setAlignment(Qt::AlignCenter);
    max_edit_ = new QLineEdit(this);
    max_label->setBuddy(max_edit_);
    max_edit_->setObjectName(QStringLiteral("maxLines"));
    max_edit_->setToolTip(QStringLiteral("Enter how many lines to maintain in this log"));
    // An optional minus and at most nine digits keep the text within int range; negative entries
    // still reach max_edited and are clamped there.
    max_edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), max_edit_));
    connect(max_edit_, &QLineEdit::textChanged, this, &Tserver_logs::max_edited);
    // filling_ keeps max_edited from taking this text set by code for a user edit.
    filling_ = true;
    max_edit_->setText(QString::number(max_[0]));
    filling_ = false;
}

Tserver_logs::~Tserver_logs() { save_settings(); }

void Tserver_logs::save_settings() {
    SettingPairs pairs;
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        pairs.emplace_back("loglog" + n, bool_to_setting(keeps(k)));
        pairs.emplace_back("log" + n + "max", std::to_string(max_lines(k)));
    }
    // All eight values are written together, changed or not.
    write_settings(kLogsConfig, pairs, "Server Logs");
}

void Tserver_logs::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height();
    // The page area keeps at least 50 by 50 and ends 160 pixels from the right edge, leaving the
    // column for the buttons; the tabs sit directly below it at the same width.
    pages_->setGeometry(10, 50, std::max(50, w - 170), std::max(50, h - 78));
    tabs_->setGeometry(10, 50 + pages_->height(), pages_->width(), 24);
    save_button_->setGeometry(w - 150, 50, 140, 35);
    clear_button_->setGeometry(w - 150, 90, 140, 35);
    keep_button_->setGeometry(w - 150, 130, 140, 35);
    // The label is found by its object name, as no member holds it.
    findChild<QLabel*>(QStringLiteral("maxLabel"))->setGeometry(w - 150, 180, 70, 16);
    max_edit_->setGeometry(w - 80, 175, 70, 22);
}

void Tserver_logs::add_line(int kind, const std::string& text) { add_lines(kind, {text}); }

void Tserver_logs::add_lines(int kind, const std::vector<std::string>& lines) {
    // Lines for an unknown kind, a kind switched off or an empty batch are dropped here.
    if (kind < 1 || kind > 4 || !keeps(kind) || lines.empty()) return;
    qt::LineView* v = view(kind);
    // Line by line the oldest lines go while the view holds its maximum
    // (and at least one line); for a batch that leaves the newest
    // max(maximum, 1) lines.
    const std::size_t keep = static_cast<std::size_t>(std::max(max_lines(kind), 1));
    std::vector<std::string> fresh(lines.size() > keep ? lines.end() - static_cast<std::ptrdiff_t>(keep) : lines.begin(),
                                   lines.end());
    const int total = v->line_count() + static_cast<int>(fresh.size());
    // With maximum 3, two lines shown and three fresh, total 5 removes 2, leaving only the fresh
    // ones; a lowered maximum trims older lines here.
    if (total > static_cast<int>(keep)) v->remove_first(total - static_cast<int>(keep));
    v->append_lines(std::move(fresh));
}

void Tserver_logs::show_kind(int index) {
    // Indexes outside the four pages, such as the -1 QTabBar reports with no tabs, are ignored.
    if (index < 0 || index > 3) return;
    shown_ = index;
    pages_->setCurrentIndex(index);
    // Only a call from outside moves the tab; its currentChanged comes back here with a matching
    // index and stops.
    if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
    filling_ = true;
    max_edit_->setText(QString::number(max_[static_cast<std::size_t>(index)]));
    filling_ = false;
    update_keep_button();
}

void Tserver_logs::update_keep_button() {
    const bool kept = keep_[static_cast<std::size_t>(shown_)];
    set_caption(keep_button_, kept ? QStringLiteral(" Stop Logging") : QStringLiteral(" Start Logging"));
    const QPixmap& p = kept ? stop_ : play_;
    keep_button_->setIcon(p.isNull() ? QIcon() : QIcon(p));
}

void Tserver_logs::toggle_keep() {
    // Only the shown kind flips; lines already in its view stay, and add_lines drops new ones
    // while it is off.
    keep_[static_cast<std::size_t>(shown_)] = !keep_[static_cast<std::size_t>(shown_)];
    update_keep_button();
}

// shown_ is 0-based and view takes kinds 1..4, hence the + 1.
void Tserver_logs::clear_shown() { view(shown_ + 1)->clear(); }

bool Tserver_logs::save_shown(const QString& native_path) {
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(native_path);
    QByteArray bytes;
    for (const std::string& l : view(shown_ + 1)->lines()) {
        // Each line is written as its raw bytes, with no text conversion.
        bytes.append(l.data(), static_cast<qsizetype>(l.size()));
        bytes.append("\r\n");
    }
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        show_message("\r\nThe log could not be saved to \"" + qt::from_qstring(native_path) +
                         "\": " + qt::from_qstring(file.errorString()),
                     "Save Log", kErrorPicture);
        return false;
    }
    return true;
}

void Tserver_logs::max_edited(const QString& text) {
    if (filling_) return;
    int value = int_from_text(qt::from_qstring(text));
    // Out-of-range text is clamped and written back, so "-5" becomes 0 and "12345" becomes 9999.
    if (value < 0 || value > 9999) {
        value = std::clamp(value, 0, 9999);
        filling_ = true;
        max_edit_->setText(QString::number(value));
        filling_ = false;
    }
    // Existing lines are not cut here; the new maximum trims them at the next add_lines.
    max_[static_cast<std::size_t>(shown_)] = value;
}

} // namespace vv::console
