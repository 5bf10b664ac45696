/*
 * Presents an OnlineTree as a one-column Qt item model. set_tree rebuilds flat per-node tables
 * (parent, children, row among siblings) from the node levels in one pass. Each QModelIndex
 * carries the node's absolute index as its internal id, so index, parent and rowCount are plain
 * lookups in those tables. data gives the node's name and an icon that icon_for picks from the
 * node's type, its hidden flag and its own picture; each picture is loaded once per icon value.
 */
#include "console/online/online_tree_model.h"

#include "console/console_pictures.h"
#include "foundation/tesmon_standard_functions.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// A folder picture with its marked variant for the selected folder.
QIcon folder_icon(const char *normal, const char *selected) {
    // A picture that fails to load is skipped, so that state gets no pixmap rather than a null
    // one.
    QIcon icon;
    const QPixmap n = console_picture(normal), s = console_picture(selected);
    if (!n.isNull())
        icon.addPixmap(n, QIcon::Normal);
    if (!s.isNull())
        icon.addPixmap(s, QIcon::Selected);
    return icon;
}

} // namespace

OnlineTreeModel::OnlineTreeModel(QObject *parent)
    : QAbstractItemModel(parent),
      folder_(folder_icon("System_online_folder_closed.bmp", "System_online_folder_open.bmp")),
      hidden_folder_(folder_icon("System_online_folder_hidden.bmp", "System_online_folder_open.bmp")),
      link_(console_icon("System_online_link.bmp")), file_(console_icon("System_online_file.bmp")) {}

void OnlineTreeModel::set_tree(online::OnlineTree tree) {
    // Every table change sits between beginResetModel and endResetModel, so views drop all indexes
    // of the old tree before the new tables are read.
    beginResetModel();
    tree_ = std::move(tree);
    const std::size_t n = tree_.size();
    top_.clear();
    children_.assign(n, {});
    row_.assign(n, 0);
    node_icons_.clear();
    parent_.assign(n, online::OnlineTree::npos);
    // This relies on depth-first order, where a node's parent is the latest node one level up. For
    // levels 0,1,2,1 the parents are npos,0,1,0: at the fourth node, resize(2) drops the level-2
    // entry before open[1] is overwritten.
    std::vector<std::size_t> open; // open[level]: the latest node of that level
    for (std::size_t i = 0; i < n; ++i) {
        const auto level = static_cast<std::size_t>(tree_.node_at(i).level);
        open.resize(level + 1);
        open[level] = i;
        if (level > 0)
            parent_[i] = open[level - 1];
        // Level-0 nodes go into top_. row_ takes the list size before the push, so rows count from
        // 0 in file order.
        const std::size_t p = parent_[i];
        std::vector<std::size_t> &siblings = p == online::OnlineTree::npos ? top_ : children_[p];
        row_[i] = static_cast<int>(siblings.size());
        siblings.push_back(i);
        const std::string icon = tree_.value(i, "icon");
        // Each distinct icon value is loaded once. A picture that fails to load is kept as a null
        // QIcon, so it is not tried again for later nodes, and icon_for then falls back to the
        // type picture.
        if (!icon.empty() && !node_icons_.count(icon)) {
            const QPixmap p32 = qt::load_picture(online::kIconsFolder + icon);
            node_icons_[icon] =
                p32.isNull() ? QIcon()
                             : QIcon(p32.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    endResetModel();
}

std::size_t OnlineTreeModel::node_of(const QModelIndex &index) const {
    // The internal id is the absolute node index that index and index_of put into createIndex.
    return index.isValid() ? static_cast<std::size_t>(index.internalId()) : online::OnlineTree::npos;
}

QModelIndex OnlineTreeModel::index_of(std::size_t node) const {
    if (node >= tree_.size())
        return {};
    // row_ gives the node's row under its parent, so this index matches the one index() builds for
    // the same node. npos fails the size check, which makes the parent of a top-level node the
    // invalid root.
    return createIndex(row_[node], 0, static_cast<quintptr>(node));
}

const std::vector<std::size_t> &OnlineTreeModel::children_of(const QModelIndex &parent) const {
    // The invalid index stands for the hidden root, whose children are the level-0 nodes.
    return parent.isValid() ? children_[node_of(parent)] : top_;
}

QModelIndex OnlineTreeModel::index(int row, int column, const QModelIndex &parent) const {
    const std::vector<std::size_t> &c = children_of(parent);
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= c.size())
        return {};
    return createIndex(row, 0, static_cast<quintptr>(c[static_cast<std::size_t>(row)]));
}

QModelIndex OnlineTreeModel::parent(const QModelIndex &child) const {
    const std::size_t node = node_of(child);
    // An id outside the current tree gives the invalid index.
    if (node >= tree_.size())
        return {};
    return index_of(parent_[node]);
}

int OnlineTreeModel::rowCount(const QModelIndex &parent) const {
    // Only column-0 items have children, following the convention for tree models.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(children_of(parent).size());
}

int OnlineTreeModel::columnCount(const QModelIndex &) const {
    return 1;
}

QIcon OnlineTreeModel::icon_for(std::size_t node) const {
    // Folders ignore any own icon and use the hidden picture when their hidden setting reads true.
    // Other nodes use their loaded 16 by 16 picture when it is there and not null; otherwise a
    // link gets the link picture, and any other type gets the file picture.
    const std::string type = tree_.value(node, "type");
    if (type == "directory")
        return setting_to_bool(tree_.value(node, "hidden")) ? hidden_folder_ : folder_;
    const auto own = node_icons_.find(tree_.value(node, "icon"));
    if (own != node_icons_.end() && !own->second.isNull())
        return own->second;
    return type == "link" ? link_ : file_;
}

QVariant OnlineTreeModel::data(const QModelIndex &index, int role) const {
    const std::size_t node = node_of(index);
    if (node >= tree_.size())
        return {};
    // The accessible text is the same name that is shown.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return qt::to_qstring(tree_.value(node, "name"));
    if (role == Qt::DecorationRole)
        return icon_for(node);
    return {};
}

} // namespace vv::console
