#pragma once
// The Help page: the site's help for administrators in an embedded browser,
// opened the first time the page is shown.
#include <QWidget>

class QTextBrowser;

namespace vv::console {

class Thelp_layout : public QWidget {
    Q_OBJECT
public:
    explicit Thelp_layout(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }
    // "file://" + the program's folder + "Data/Server/SvrRoot/help/help_sa_and_is.html".
    static QUrl help_address();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextBrowser* browser_ = nullptr;
    bool navigated_ = false;
};

} // namespace vv::console
