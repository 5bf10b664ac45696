#pragma once
// The editor area of the tree screen: the file, link and folder panels, each
// in its scroll box, of which at most one is shown.
#include <QWidget>

class QScrollArea;

namespace vv::console {

class Tonline_panel;
class Tonline_directory;
class Tonline_link;
class Tonline_file;

class Tonline_scroll_wrapper : public QWidget {
    Q_OBJECT
  public:
    explicit Tonline_scroll_wrapper(QWidget *parent = nullptr);

    // Shows `panel` (one of the three) and hides the others.
    void show_panel(Tonline_panel *panel);
    void hide_panels();
    // The panel shown; null when none is.
    Tonline_panel *shown_panel() const;

    Tonline_directory *directory_panel() const { return directory_; }
    Tonline_link *link_panel() const { return link_; }
    Tonline_file *file_panel() const { return file_; }

  private:
    Tonline_directory *directory_ = nullptr;
    Tonline_link *link_ = nullptr;
    Tonline_file *file_ = nullptr;
    QScrollArea *boxes_[3] = {};
};

} // namespace vv::console
