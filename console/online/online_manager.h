#pragma once
// The tree screen's container: its heading picture above the tree screen.
#include <QWidget>

#include "console/online/online_layout.h"

namespace vv::console {

class Tonline_manager : public QWidget {
    Q_OBJECT
  public:
    explicit Tonline_manager(Notice notice, QWidget *parent = nullptr);
    Tonline_layout *layout1() const { return layout_; }

  private:
    Tonline_layout *layout_ = nullptr;
};

} // namespace vv::console
