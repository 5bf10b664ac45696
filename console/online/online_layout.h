#pragma once
// The tree screen: the shown tree of online resources on the left; on the
// right the buttons "Add File", "Add URL", "New Folder" and the delete button
// whose caption follows the selected node, and the editor area below them.
//
// The road of a change: a button → the panel's node text → online::update_tree
// (the tree file as it is on disk, under its lock: check that the node is
// still the one shown, change, order, rewrite) → the model is handed the tree
// read back, and the view redraws from it.
#include <QWidget>
#include <exception>
#include <functional>
#include <string>

#include "console/online/file_choice.h"
#include "online/online_tree.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTreeView;

namespace vv::console {

class OnlineTreeModel;
class Tonline_panel;
class Tonline_scroll_wrapper;

// Shows a notice (the status bar's information message).
using Notice = std::function<void(const std::string &)>;

class Tonline_layout : public QWidget {
    Q_OBJECT
  public:
    explicit Tonline_layout(Notice notice, QWidget *parent = nullptr);

    // Reads tv2.dat again and shows it.
    void reload();
    // The file dialogs of the panels (tests stand in for the administrator).
    void set_file_chooser(const FileChooser &chooser);

    QTreeView *tree_view() const { return view_; }
    OnlineTreeModel *model() const { return model_; }
    Tonline_scroll_wrapper *editor() const { return editor_; }
    QPushButton *add_file_button() const { return add_file_; }
    QPushButton *add_url_button() const { return add_url_; }
    QPushButton *new_folder_button() const { return new_folder_; }
    QPushButton *delete_button() const { return delete_; }
    // The absolute index of the selected node; npos when none.
    std::size_t selected_node() const;
    void select_node(std::size_t node);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void show_tree(online::OnlineTree tree, const std::string &keep);
    void node_chosen();
    const char *show_delete_button();
    void show_error(const std::exception &e);
    void open_add(Tonline_panel *panel);
    void store(Tonline_panel *panel);
    void remove(std::size_t node, const std::string &text);
    void remove_selected();
    // Applies `change` to the node `node` holding `text` in the file; false
    // (after a message, with the tree shown again) when the file no longer
    // holds that node there or cannot be changed.
    bool apply(std::size_t node, const std::string &text,
               const std::function<void(online::OnlineTree &)> &change, const std::string &keep);

    Notice notice_;
    OnlineTreeModel *model_ = nullptr;
    QTreeView *view_ = nullptr;
    QSplitter *splitter_ = nullptr;
    Tonline_scroll_wrapper *editor_ = nullptr;
    QPushButton *add_file_ = nullptr;
    QPushButton *add_url_ = nullptr;
    QPushButton *new_folder_ = nullptr;
    QPushButton *delete_ = nullptr;
    bool showing_ = false; // the model is being replaced: selection changes open no panel
};

} // namespace vv::console
