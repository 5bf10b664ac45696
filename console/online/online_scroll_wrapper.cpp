/*
 * Builds the editor column: the file, link and folder panels, each wrapped in a frameless scroll
 * box that resizes it to the box. All boxes start hidden. The only state is which boxes are
 * visible: show_panel shows the box whose widget is the given panel, hide_panels hides every box,
 * and shown_panel reports the first box that is not hidden.
 */
#include "console/online/online_scroll_wrapper.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "console/online/online_panels.h"

namespace vv::console {

Tonline_scroll_wrapper::Tonline_scroll_wrapper(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("online_scroll_wrapper1"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    file_ = new Tonline_file;
    link_ = new Tonline_link;
    directory_ = new Tonline_directory;
    // The order here fixes boxes_: index 0 holds the file panel, 1 the link panel, 2 the folder
    // panel. The loop bound of 3 matches the array.
    Tonline_panel *panels[] = {file_, link_, directory_};
    for (int i = 0; i < 3; ++i) {
        boxes_[i] = new QScrollArea(this);
        // setWidget makes the scroll area the panel's parent, so panels created without a parent
        // are owned through their boxes.
        boxes_[i]->setWidget(panels[i]);
        boxes_[i]->setWidgetResizable(true);
        boxes_[i]->setFrameShape(QFrame::NoFrame);
        boxes_[i]->hide();
        column->addWidget(boxes_[i]);
    }
}

// A pointer that is none of the three panels leaves every box hidden, the same as hide_panels.
void Tonline_scroll_wrapper::show_panel(Tonline_panel *panel) {
    for (QScrollArea *box : boxes_)
        box->setVisible(box->widget() == panel);
}

void Tonline_scroll_wrapper::hide_panels() {
    for (QScrollArea *box : boxes_)
        box->hide();
}

// isHidden reflects only each box's own show or hide, so the answer does not depend on whether the
// wrapper itself is on screen.
Tonline_panel *Tonline_scroll_wrapper::shown_panel() const {
    for (QScrollArea *box : boxes_)
        if (!box->isHidden())
            return static_cast<Tonline_panel *>(box->widget());
    return nullptr;
}

} // namespace vv::console
