#pragma once
// The shown tree: a Qt item model over the online tree as it was last read
// from tv2.dat. It holds no copy of its own: each item is a node of that
// tree, its internal id the node's absolute index, so the shown tree and the
// stored tree correspond node for node. After every change the screen hands
// it the tree read back from the file (set_tree) and the view redraws.
#include <QAbstractItemModel>
#include <QIcon>
#include <map>
#include <string>
#include <vector>

#include "online/online_tree.h"

namespace vv::console {

class OnlineTreeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    explicit OnlineTreeModel(QObject *parent = nullptr);

    // Replaces the whole tree (a reset: indexes of the old tree are gone).
    // Loads the pictures the new tree needs.
    void set_tree(online::OnlineTree tree);
    const online::OnlineTree &tree() const { return tree_; }

    // Absolute index of an item; npos for an invalid one.
    std::size_t node_of(const QModelIndex &index) const;
    QModelIndex index_of(std::size_t node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

  private:
    const std::vector<std::size_t> &children_of(const QModelIndex &parent) const;
    QIcon icon_for(std::size_t node) const;

    online::OnlineTree tree_;
    std::vector<std::size_t> top_;                   // the top-level nodes
    std::vector<std::vector<std::size_t>> children_; // per node, its children
    std::vector<std::size_t> parent_;                // per node, its parent (npos at the top)
    std::vector<int> row_;                           // per node, its place among its siblings
    QIcon folder_, hidden_folder_, link_, file_;
    std::map<std::string, QIcon> node_icons_; // by `icon` value, the 16 by 16 pictures
};

} // namespace vv::console
