#pragma once
// The online settings screen: whether the site shows the online resources
// tab (ShowPage of online_config.dat), written at every click.
#include <QWidget>

class QCheckBox;

namespace vv::console {

class Tonline_config : public QWidget {
    Q_OBJECT
  public:
    explicit Tonline_config(QWidget *parent = nullptr);
    QCheckBox *show_page_check() const { return show_page_; }

  private:
    QCheckBox *show_page_ = nullptr;
};

} // namespace vv::console
