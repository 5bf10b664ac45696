/*
 * Builds a vertical accordion in one column layout: each add_group appends a caption button and a
 * hidden items panel, and open_group shows exactly one panel, hiding the rest. Items are tool
 * buttons added to a panel's own layout above its trailing stretch. Group and item indices are
 * vector positions at the time of creation, captured by value in the click handlers that open
 * groups and emit group_clicked and item_clicked.
 */
#include "platform/qt/qt_group_bar.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vv::qt {

GroupBar::GroupBar(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(1);
    setAutoFillBackground(true);
    // The selectors match the groupCaption and groupItems properties set in add_group; Qt style
    // sheets write the namespaced class name with "--" in place of "::".
    setStyleSheet(
        "vv--qt--GroupBar { background: #5b6676; }"
        "QPushButton[groupCaption=\"true\"] { background: #808080; color: white; border: 1px solid #6a6a6a;"
        "  border-top-color: #a0a0a0; font-weight: bold; min-height: 28px; max-height: 28px; }"
        "QPushButton[groupCaption=\"true\"]:hover { background: #8c8c8c; }"
        "QWidget[groupItems=\"true\"] { background: #5b6676; }"
        "QToolButton { color: white; background: transparent; border: 1px solid transparent;"
        "  border-radius: 4px; padding: 4px; }"
        "QToolButton:hover { background: #6f7b8c; border-color: #8896a8; }"
        "QToolButton:pressed { background: #4a5462; }");
}

int GroupBar::add_group(const QString& caption) {
    const int index = static_cast<int>(groups_.size());
    Group g;
    g.caption = new QPushButton(caption, this);
    g.caption->setProperty("groupCaption", true);
    // Names such as group0 and group1 let tests and screenshots find a caption by position.
    g.caption->setObjectName(QStringLiteral("group%1").arg(index));
    g.caption->setFixedHeight(30);
    g.caption->setFocusPolicy(Qt::NoFocus);
    g.items = new QWidget(this);
    g.items->setProperty("groupItems", true);
    // Without this attribute a plain QWidget does not paint the style sheet background.
    g.items->setAttribute(Qt::WA_StyledBackground, true);
    g.items_layout = new QVBoxLayout(g.items);
    g.items_layout->setContentsMargins(4, 8, 4, 8);
    g.items_layout->setSpacing(6);
    // The stretch stays last, so items stack at the top of the panel; add_item inserts before it.
    g.items_layout->addStretch(1);
    g.items->hide();
    layout_->addWidget(g.caption);
    // Stretch factor 1 gives the shown panel all spare height; hidden panels take none.
    layout_->addWidget(g.items, 1);
    // The group is opened before the signal, so listeners already see the new open_group_index().
    connect(g.caption, &QPushButton::clicked, this, [this, index] {
        open_group(index);
        emit group_clicked(index);
    });
    groups_.push_back(g);
    // The first group added opens itself, so one group is open as soon as any exists.
    if (open_ < 0) open_group(index);
    return index;
}

int GroupBar::add_item(int group, const QString& caption, const QIcon& icon) {
    // at() throws for an unknown group instead of reading past the vector.
    Group& g = groups_.at(static_cast<std::size_t>(group));
    const int index = static_cast<int>(g.buttons.size());
    auto* b = new QToolButton(g.items);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setObjectName(QStringLiteral("group%1item%2").arg(group).arg(index));
    b->setFocusPolicy(Qt::NoFocus);
    // Inserting at index places the button after the earlier items and before the stretch.
    g.items_layout->insertWidget(index, b);
    connect(b, &QToolButton::clicked, this, [this, group, index] { emit item_clicked(group, index); });
    g.buttons.push_back(b);
    return index;
}

void GroupBar::set_item_icon(int group, int item, const QIcon& icon) { item_button(group, item)->setIcon(icon); }

void GroupBar::open_group(int group) {
    // Out-of-range groups are ignored here, unlike the accessors, which throw through at().
    if (group < 0 || group >= group_count()) return;
    open_ = group;
    for (int i = 0; i < group_count(); ++i) groups_[static_cast<std::size_t>(i)].items->setVisible(i == group);
}

int GroupBar::item_count(int group) const {
    return static_cast<int>(groups_.at(static_cast<std::size_t>(group)).buttons.size());
}

QPushButton* GroupBar::caption_button(int group) const {
    return groups_.at(static_cast<std::size_t>(group)).caption;
}

QToolButton* GroupBar::item_button(int group, int item) const {
    return groups_.at(static_cast<std::size_t>(group)).buttons.at(static_cast<std::size_t>(item));
}

} // namespace vv::qt
