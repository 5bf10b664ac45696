/*
 * Builds the tree screen and carries out its edits. The model shows the tree read from disk. A
 * change of selection picks the panel for the node's type, and the buttons open a panel in add
 * mode at the selected node. A store, a delete button or the Delete key leads to apply. apply
 * changes the tree on disk only if the node at the shown index still has the shown text, then
 * shows the tree read back and selects a node by its text. The showing_ flag stops a model swap
 * from opening panels.
 */
#include "console/online/online_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "console/console_pictures.h"
#include "console/message_windows.h"
#include "console/online/online_icons.h"
#include "console/online/online_panels.h"
#include "console/online/online_scroll_wrapper.h"
#include "console/online/online_tree_model.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/io_error.h"

namespace vv::console {
namespace {

const char *const kCaption = "Online Resources";

// What deleting a node of each kind asks and reports.
struct Deletion {
    const char *type;
    const char *button;
    const char *caption;
    const char *question;
    const char *notice;
};
// The type field of each entry is matched against the node text's "type" value; the order of the
// entries does not matter.
const Deletion kDeletions[] = {
    {"file", " Delete File ", "Delete File?", "\n\rAre you sure you want to delete the selected file?",
     "Deleted File."},
    {"link", " Delete URL ", "Delete URL?", "\n\rAre you sure you want to delete the selected URL?",
     "Deleted URL."},
    {"directory", " Delete Folder ", "Delete Folder?",
     "\n\rAre you sure you want to delete the selected folder and all sub-folders it contains?",
     "Deleted Folder."},
};

// Returns nullptr for any type other than "file", "link" or "directory", so callers can treat such
// nodes as undeletable.
const Deletion *deletion_of(const std::string &text) {
    const std::string type = tagged_value("type", text);
    for (const Deletion &d : kDeletions)
        if (type == d.type)
            return &d;
    return nullptr;
}

std::string alert_picture() {
    return image_path("System_message_alert.bmp");
}

} // namespace

Tonline_layout::Tonline_layout(Notice notice, QWidget *parent) : QWidget(parent), notice_(std::move(notice)) {
    setObjectName(QStringLiteral("online_layout1"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    row->addWidget(splitter_);

    auto *left = new QWidget(splitter_);
    auto *left_column = new QVBoxLayout(left);
    left_column->setContentsMargins(4, 4, 4, 4);
    auto *caption = new QLabel(QString::fromLatin1(kCaption), left);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    left_column->addWidget(caption);
    model_ = new OnlineTreeModel(this);
    view_ = new QTreeView(left);
    view_->setObjectName(QStringLiteral("tree"));
    view_->setAccessibleName(QString::fromLatin1(kCaption));
    view_->setHeaderHidden(true);
    view_->header()->setAccessibleName(QString::fromLatin1(kCaption));
    view_->setModel(model_);
    view_->setMinimumWidth(200);
    view_->installEventFilter(this);
    caption->setBuddy(view_);
    left_column->addWidget(view_);

    auto *right = new QWidget(splitter_);
    auto *right_column = new QVBoxLayout(right);
    right_column->setContentsMargins(4, 4, 4, 4);
    auto *buttons = new QHBoxLayout;
    add_file_ =
        online_button("addFile", "Add File", "Click here to add a file in the selected folder", right);
    add_url_ = online_button("addUrl", "Add URL",
                             "Click here to add a link to a website in the selected folder", right);
    new_folder_ = online_button("newFolder", "New Folder",
                                "Click here to add a new sub-folder in the selected folder", right);
    delete_ =
        online_button("deleteNode", " Delete Folder ",
                      "Click here to remove the selected resource or folder from the resource tree", right);
    for (QPushButton *b : {add_file_, add_url_, new_folder_, delete_})
        buttons->addWidget(b);
    buttons->addStretch();
    right_column->addLayout(buttons);
    editor_ = new Tonline_scroll_wrapper(right);
    right_column->addWidget(editor_, 1);

    splitter_->addWidget(left);
    splitter_->addWidget(right);
    splitter_->setCollapsible(0, false);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({240, 560});

    // Selection changes caused by show_tree itself are ignored while showing_ is set, so replacing
    // the tree never opens a panel.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!showing_)
            node_chosen();
    });
    // A click on the node already selected opens its panel again.
    connect(view_, &QTreeView::clicked, this, [this] {
        // When a panel is already shown, a click only changes the selection, and currentChanged
        // handles that.
        if (!editor_->shown_panel())
            node_chosen();
    });
    connect(add_file_, &QPushButton::clicked, this, [this] { open_add(editor_->file_panel()); });
    connect(add_url_, &QPushButton::clicked, this, [this] { open_add(editor_->link_panel()); });
    connect(new_folder_, &QPushButton::clicked, this, [this] { open_add(editor_->directory_panel()); });
    connect(delete_, &QPushButton::clicked, this, [this] { remove_selected(); });
    for (Tonline_panel *panel : std::initializer_list<Tonline_panel *>{
             editor_->file_panel(), editor_->link_panel(), editor_->directory_panel()}) {
        // Each panel is captured by pointer so one handler can serve all three panels and pass on
        // the node and text each holds.
        connect(panel, &Tonline_panel::store_clicked, this, [this, panel] { store(panel); });
        connect(panel, &Tonline_panel::cancel_clicked, editor_, &Tonline_scroll_wrapper::hide_panels);
        connect(panel, &Tonline_panel::delete_clicked, this,
                [this, panel] { remove(panel->node(), panel->node_text()); });
    }
    // The tree is read from disk once while the screen is being built.
    reload();
}

void Tonline_layout::set_file_chooser(const FileChooser &chooser) {
    editor_->file_panel()->set_file_chooser(chooser);
    editor_->link_panel()->set_file_chooser(chooser);
}

void Tonline_layout::reload() {
    try {
        // On success the first node is selected, because no text is given to keep.
        show_tree(online::load_console_tree(Base::Console), {});
        return;
    } catch (const online::TreeLevelError &e) {
        show_error(e);
    } catch (const EInOutError &e) {
        show_error(e);
    }
    // After an error has been shown, an empty tree is shown, so no stale nodes stay selectable.
    show_tree({}, {});
}

// Shows the tree read from the file, with the node whose text is `keep`
// selected (the first node when `keep` is empty or gone) and no panel open.
void Tonline_layout::show_tree(online::OnlineTree tree, const std::string &keep) {
    // Index 0 is the fallback. For example, with keep "X" found at index 3 the third node is
    // selected; when "X" is absent, node 0 is selected.
    std::size_t selected = 0;
    for (std::size_t i = 0; !keep.empty() && i < tree.size(); ++i) {
        if (tree.node_at(i).text == keep) {
            selected = i;
            break;
        }
    }
    // The flag is set around both the model swap and setCurrentIndex, since each can emit
    // currentChanged.
    showing_ = true;
    model_->set_tree(std::move(tree));
    view_->expandAll();
    view_->setCurrentIndex(model_->index_of(selected));
    showing_ = false;
    // Panels are hidden after the swap because any open panel refers to an index in the old tree.
    editor_->hide_panels();
    show_delete_button();
}

// The delete button names the kind of the selected node; the root has none.
const char *Tonline_layout::show_delete_button() {
    const std::size_t node = selected_node();
    const online::OnlineTree &tree = model_->tree();
    // No button is shown when nothing is selected (npos is never below the size), when the root is
    // selected, or when the type is unknown.
    const Deletion *d = node < tree.size() && !online::is_root_text(tree.node_at(node).text)
                            ? deletion_of(tree.node_at(node).text)
                            : nullptr;
    delete_->setVisible(d != nullptr);
    if (!d)
        return nullptr;
    delete_->setText(QString::fromLatin1(d->button));
    // The caption is padded with spaces, so the accessible name is trimmed: " Delete URL " becomes
    // "Delete URL".
    delete_->setAccessibleName(QString::fromLatin1(d->button).trimmed());
    return d->type;
}

void Tonline_layout::show_error(const std::exception &e) {
    show_message("\r\n" + std::string(e.what()), kCaption, kErrorPicture, this);
}

std::size_t Tonline_layout::selected_node() const {
    return model_->node_of(view_->currentIndex());
}

void Tonline_layout::select_node(std::size_t node) {
    view_->setCurrentIndex(model_->index_of(node));
}

void Tonline_layout::node_chosen() {
    // The kind comes from show_delete_button, which also sets the button's caption for the new
    // selection.
    const char *kind = show_delete_button();
    if (!kind) {
        editor_->hide_panels();
        return;
    }
    const std::size_t node = selected_node();
    const std::string type = kind;
    // Only "file", "link" and "directory" come back from deletion_of, so the last branch receives
    // only folders.
    Tonline_panel *panel = type == "file"   ? static_cast<Tonline_panel *>(editor_->file_panel())
                           : type == "link" ? static_cast<Tonline_panel *>(editor_->link_panel())
                                            : static_cast<Tonline_panel *>(editor_->directory_panel());
    // The panel keeps both the index and the text; apply later compares these with the file on
    // disk.
    panel->open_modify(node, model_->tree().node_at(node).text);
    editor_->show_panel(panel);
}

void Tonline_layout::open_add(Tonline_panel *panel) {
    const std::size_t node = selected_node();
    // Does nothing when no node is selected.
    if (node >= model_->tree().size())
        return;
    panel->open_add(node, model_->tree().node_at(node).text);
    editor_->show_panel(panel);
    // Focuses the first line edit found among the panel's children, which is the name field in
    // each panel.
    if (auto *first = panel->findChild<QLineEdit *>())
        first->setFocus();
}

void Tonline_layout::store(Tonline_panel *panel) {
    // An empty text means the panel refused its fields and has already shown an alert.
    const std::string text = panel->built_text();
    if (text.empty())
        return; // refused: the panel stays open with its contents
    try {
        // Only link and file panels have icons; the site icon is written before the tree, and a
        // failure stops the store with the tree left unchanged.
        if (auto *item = qobject_cast<Tonline_item_panel *>(panel))
            save_web_icon(item->icon(), item->filenamegif());
    } catch (const EInOutError &e) {
        show_error(e);
        return;
    }
    // The mode is read before apply, because show_tree inside apply hides the panels.
    const bool adding = panel->mode() == PanelMode::Add;
    apply(
        panel->node(), panel->node_text(),
        [&](online::OnlineTree &tree) {
            const std::size_t at = panel->node();
            if (!adding) {
                tree.set_text(at, text);
                return;
            }
            // Into the selected folder, or beside the selected link or file.
            const bool folder = tree.value(at, "type") == "directory";
            // A new node goes under a folder that is selected, or beside a selected link or file,
            // as a child of its parent.
            tree.add_child(folder ? at : tree.parent(at), text);
        },
        text);
}

void Tonline_layout::remove(std::size_t node, const std::string &text) {
    // The root is checked first, so its text never reaches the confirmation question.
    if (online::is_root_text(text)) {
        show_message("\n\rYou cannot delete your online root.  Please delete its contents individually.",
                     "Cannot Delete Root", alert_picture(), this);
        return;
    }
    const Deletion *d = deletion_of(text);
    // Unknown types and a declined question both leave the tree alone.
    if (!d || !confirm(d->question, d->caption, alert_picture(), this))
        return;
    const online::OnlineTree &shown = model_->tree();
    // After the delete, the parent's text is selected; a node without a parent (npos) gives an
    // empty text, so the first node is selected.
    const std::size_t parent = node < shown.size() ? shown.parent(node) : online::OnlineTree::npos;
    const std::string keep = parent == online::OnlineTree::npos ? std::string() : shown.node_at(parent).text;
    if (apply(
            node, text, [node](online::OnlineTree &tree) { tree.remove_subtree(node); }, keep))
        notice_(d->notice);
}

void Tonline_layout::remove_selected() {
    const std::size_t node = selected_node();
    if (node < model_->tree().size())
        remove(node, model_->tree().node_at(node).text);
}

bool Tonline_layout::apply(std::size_t node, const std::string &text,
                           const std::function<void(online::OnlineTree &)> &change, const std::string &keep) {
    // stale is set inside the update callback, so it reflects the tree as read from disk under its
    // lock, not the tree on screen.
    bool stale = false;
    try {
        online::OnlineTree after = online::update_tree(Base::Console, [&](online::OnlineTree &tree) {
            // A node counts as stale when its index is past the end of the disk tree or its text
            // differs there; in that case change is not called.
            stale = node >= tree.size() || tree.node_at(node).text != text;
            if (!stale)
                change(tree);
            // The callback's result tells update_tree whether a change was made.
            return !stale;
        });
        // When the node is stale, the node with the shown text is selected if it now sits
        // elsewhere; otherwise keep is used.
        show_tree(std::move(after), stale ? text : keep);
    } catch (const online::TreeLevelError &e) {
        show_error(e);
        return false;
    } catch (const EInOutError &e) {
        show_error(e);
        return false;
    }
    // The message comes after the fresh tree is shown, so the administrator sees the tree as it
    // now stands behind the message.
    if (stale)
        show_message(
            "\n\rThe online resources have been changed since this entry was shown.  The tree now shows "
            "them as they stand; please make your change again.",
            kCaption, alert_picture(), this);
    return !stale;
}

bool Tonline_layout::eventFilter(QObject *watched, QEvent *event) {
    if (watched == view_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        remove_selected();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vv::console
