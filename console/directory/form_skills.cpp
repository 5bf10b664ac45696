/*
 * Implements the skills editor of the profile editor, a field with three views shown one at a
 * time. View 1 lists the employee's assigned skills. View 2 lists the company's skills from the
 * skill file that the employee does not hold yet. View 3 is a form to create or edit one skill.
 * Every child widget is registered in views_ under its view number, and show_view hides the
 * widgets of the other views. The assigned list lives only in the widget until the profile editor
 * reads it. Only the actions in views 2 and 3 write the skill file, each inside on_skill_file.
 */
#include "console/directory/form_skills.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "console/message_windows.h"
#include "platform/ascii.h"
#include "platform/io_error.h"
#include "platform/qt/qt_text.h"

namespace vv::console {
namespace {

// Runs a change of the skill file; a failure is shown and ends the change.
template <class Change> void on_skill_file(Change change) {
    // Only EInOutError is caught; the change stops at the throw, and nothing is rethrown to the
    // caller.
    try {
        change();
    } catch (const EInOutError& e) {
        show_message("\r\n" + std::string(e.what()), "Skills", kErrorPicture);
    }
}

} // namespace

Tform_skills::Tform_skills(directory::DirectoryFiles files, QWidget* parent)
    : Tform_field(111, parent), files_(std::move(files)) {
    // label and list make a child, register it in views_ under the 1-based view, and return it.
    // The label's text colour is taken from xTextcolor as it is at construction.
    auto label = [this](const char* text, int view, bool bold) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        QFont f = l->font();
        f.setBold(bold);
        if (bold)
            f.setPointSize(9);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(xTextcolor.name()));
        l->adjustSize();
        views_[static_cast<std::size_t>(view - 1)].push_back(l);
        return l;
    };
    auto list = [this](const char* name, const char* accessible, const char* hint, int view) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAccessibleName(QString::fromLatin1(accessible));
        l->setToolTip(QString::fromLatin1(hint));
        l->resize(200, 100);
        views_[static_cast<std::size_t>(view - 1)].push_back(l);
        return l;
    };

    // View 1: the employee's skills.
    assigned_ = list("assigned", "Skills", "These are the skills currently assigned to the employee", 1);
    add_ = push("Add Skill", 120, "Click here to add a new skill to this employee", 1);
    remove_ = push("Remove Skill", 120, "Click here to remove the selected skill from this employee", 1);
    remove_->setEnabled(false);
    // Remove Skill is enabled only while an assigned skill is selected.
    connect(assigned_, &QListWidget::itemSelectionChanged, this,
            [this] { remove_->setEnabled(!assigned_->selectedItems().isEmpty()); });
    // Refills the company list from the file, disables the buttons that need a selection, then
    // shows view 2.
    connect(add_, &QPushButton::clicked, this, [this] {
        fill_available();
        enable_selection_buttons(false);
        show_view(2);
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        // Deleting the item removes it from the list; with no current item this deletes nullptr,
        // which does nothing.
        delete assigned_->currentItem();
        assigned_->clearSelection();
        remove_->setEnabled(false);
    });

    // View 2: the company's skills.
    existing_label_ = label("-> Existing Skill", 2, false);
    available_ =
        list("available", "Existing Skills", "These are all of the skills currently in the system", 2);
    create_ =
        push("Create New Skill", 120,
             "Click here to create and add a new skill to the system, which can then be added to individual "
             "employees",
             2);
    remove_existing_ =
        push("Remove Existing Skill", 120,
             "Click here to remove the selected skill from the system.  (you will not be able to add it "
             "to employees)",
             2);
    edit_ = push("Edit Skill", 120, "Click here to modify the selected skill", 2);
    to_employee_ =
        push("Add Skill To Employee", 130, "Click here to add the selected skill to the current employee", 2);
    cancel2_ = push("Cancel", 130, "Click here to return to the skill list for the current employee", 2);
    connect(available_, &QListWidget::itemSelectionChanged, this,
            [this] { enable_selection_buttons(!available_->selectedItems().isEmpty()); });
    connect(create_, &QPushButton::clicked, this, [this] { open_form(false); });
    connect(edit_, &QPushButton::clicked, this, [this] { open_form(true); });
    connect(remove_existing_, &QPushButton::clicked, this, &Tform_skills::remove_existing);
    // Copies the chosen skill's name into the assigned list without touching the file, then
    // returns to view 1. With nothing chosen it only returns.
    connect(to_employee_, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = available_->currentItem())
            assigned_->addItem(item->text());
        show_view(1);
    });
    connect(cancel2_, &QPushButton::clicked, this, [this] { show_view(1); });

    // View 3: the skill form.
    mode_ = label("-> Create New Skill", 3, false);
    name_label_ = label("Skill Name", 3, true);
    comments_label_ = label("Comments", 3, true);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("skillName"));
    name_->setAccessibleName(QStringLiteral("Skill Name"));
    name_->setToolTip(QStringLiteral("The name of the skill"));
    name_->setFixedHeight(kLineBoxHeight);
    name_->resize(230, kLineBoxHeight);
    comments_ = new QPlainTextEdit(this);
    comments_->setObjectName(QStringLiteral("skillComments"));
    comments_->setAccessibleName(QStringLiteral("Comments"));
    comments_->setToolTip(QStringLiteral("A brief description of what is involved with having this skill"));
    comments_->setTabChangesFocus(true);
    comments_->resize(230, 50);
    views_[2].insert(views_[2].end(), {name_, comments_});
    ok_ = push("OK", 130, "Click here to update system skills list", 3);
    cancel3_ = push("Cancel", 130, "Click here to return to the system skills list", 3);
    connect(ok_, &QPushButton::clicked, this, &Tform_skills::store);
    // Clears the form and returns to the company list without writing anything.
    connect(cancel3_, &QPushButton::clicked, this, [this] {
        name_->clear();
        comments_->clear();
        show_view(2);
    });

    // The bar between the lists and the buttons of views 2 and 3.
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        bars_[i] = new QWidget(this);
        bars_[i]->setAutoFillBackground(true);
        bars_[i]->setPalette(QPalette(palette().color(QPalette::Button)));
        bars_[i]->resize(2, 100);
        views_[i + 1].push_back(bars_[i]);
    }
    // Starts on view 1, so only the assigned list and its two buttons are visible.
    show_view(1);
}

// Buttons are 30 pixels high; view is 1-based, as in label and list.
QPushButton* Tform_skills::push(const char* caption, int width, const char* hint, int view) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setToolTip(QString::fromLatin1(hint));
    b->resize(width, 30);
    views_[static_cast<std::size_t>(view - 1)].push_back(b);
    return b;
}

// Matches a button's shown text, but only among buttons visible in the current view. So "Cancel"
// returns cancel2_ in view 2 and cancel3_ in view 3.
QPushButton* Tform_skills::button(const QString& accessible_name) const {
    for (QPushButton* b :
         {add_, remove_, create_, remove_existing_, edit_, to_employee_, cancel2_, ok_, cancel3_})
        if (b->text() == accessible_name && b->isVisibleTo(this))
            return b;
    return nullptr;
}

// A widget is shown only when its views_ index equals view - 1, so a view number out of range
// hides them all.
void Tform_skills::show_view(int view) {
    view_ = view;
    for (std::size_t v = 0; v < views_.size(); ++v)
        for (QWidget* w : views_[v])
            w->setVisible(static_cast<int>(v) == view - 1);
}

std::vector<std::string> Tform_skills::assigned() const {
    std::vector<std::string> skills;
    for (int i = 0; i < assigned_->count(); ++i)
        skills.push_back(qt::from_qstring(assigned_->item(i)->text()));
    return skills;
}

// Replaces the list and disables Remove Skill, since the new list has no selection.
void Tform_skills::set_assigned(const std::vector<std::string>& skills) {
    assigned_->clear();
    for (const std::string& s : skills)
        assigned_->addItem(qt::to_qstring(s));
    remove_->setEnabled(false);
}

// Lists each skill from the file whose name is not already assigned, comparing without regard to
// case. For example, with "Sales" assigned, a file skill "SALES" is left out. If the read fails,
// skills stays empty and so does the list.
void Tform_skills::fill_available() {
    const std::vector<std::string> mine = assigned();
    available_->clear();
    std::vector<directory::Skill> skills;
    on_skill_file([&] { skills = directory::read_skills(files_); });
    for (const directory::Skill& s : skills) {
        bool held = s.name.empty(); // a damaged header line names no skill
        for (const std::string& m : mine)
            held = held || platform::equal_ignoring_case(m, s.name);
        if (!held)
            available_->addItem(qt::to_qstring(s.name));
    }
}

// Turns on or off the three buttons that act on a selected company skill.
void Tform_skills::enable_selection_buttons(bool on) {
    for (QPushButton* b : {remove_existing_, edit_, to_employee_})
        b->setEnabled(on);
}

// Sets up view 3 to create or to edit a skill. In edit mode the name box is disabled, so Apply
// stores under the same name, and the comments are read from the file. Comments are split on
// "\n\r" and a trailing empty piece is dropped; for example, "Fast\n\rAccurate\n\r" shows as two
// lines.
void Tform_skills::open_form(bool edit) {
    ok_->setText(edit ? QStringLiteral("Apply") : QStringLiteral("OK"));
    mode_->setText(edit ? QStringLiteral("-> Edit Skill") : QStringLiteral("-> Create New Skill"));
    mode_->adjustSize();
    name_->setEnabled(!edit);
    name_->clear();
    comments_->clear();
    if (edit) {
        const QListWidgetItem* item = available_->currentItem();
        // Edit with no selected company skill returns here, after the labels are changed and the
        // form is cleared, without showing view 3.
        if (!item)
            return;
        name_->setText(item->text());
        std::string comments;
        on_skill_file([&] { comments = directory::skill_comments(files_, qt::from_qstring(item->text())); });
        QStringList lines = qt::to_qstring(comments).split(QStringLiteral("\n\r"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        comments_->setPlainText(lines.join(QLatin1Char('\n')));
    }
    show_view(3);
}

// Switches to view 2 first. It then either rejects an empty or single-space name with a message,
// or writes the name and comments with each newline turned into \r\n. Either way the form is
// cleared and the company list refilled.
void Tform_skills::store() {
    show_view(2);
    const std::string name = qt::from_qstring(name_->text());
    if (name.empty() || name == " ") {
        show_message(
            "\r\nYou cannot create a skill without a name.  Please enter a name for the skill you are "
            "attempting to add.",
            "No Skill Name", kAlertPicture);
    } else {
        QString comments = comments_->toPlainText();
        comments.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        on_skill_file([&] { directory::store_skill(files_, name, qt::from_qstring(comments)); });
    }
    name_->clear();
    comments_->clear();
    fill_available();
    enable_selection_buttons(false);
}

// Asks for confirmation before removing the selected skill from the skill file; this code leaves
// the assigned list as it is.
void Tform_skills::remove_existing() {
    const QListWidgetItem* item = available_->currentItem();
    if (!item)
        return;
    const std::string name = qt::from_qstring(item->text());
    if (!confirm(
            "\r\nAre you sure you want to delete the existing skill \"" + name +
                "\" from the Vuriruri site?  Note: Once the skill is removed from the system you will not be "
                "able to add the skill to users, or search the directory for users who posses the skill.",
            "No Skill Name", kAlertPicture))
        return;
    on_skill_file([&] { directory::remove_skill(files_, name); });
    enable_selection_buttons(false);
    fill_available();
}

// Places children relative to L = W - 340; for example, at W 800 the assigned list's left edge is
// at 460 and the company list's at 310. Widgets of different views share positions, since only one
// view shows at a time.
void Tform_skills::place(int W) {
    const int L = W - 340, b = xBorder;
    assigned_->move(L, b);
    available_->move(L - 150, b);
    add_->move(L + 210, b + 3);
    remove_->move(L + 210, b + 3 + 30 + 2);
    create_->move(L + 60, b + 3);
    remove_existing_->move(L + 60, b + 3 + 32);
    edit_->move(L + 60, b + 3 + 64);
    to_employee_->move(L + 201, b + 35);
    cancel2_->move(L + 201, b + 67);
    ok_->move(L + 201, b + 25);
    cancel3_->move(L + 201, b + 57);
    for (QWidget* bar : bars_)
        bar->move(L + 189, b);
    existing_label_->move(8, b + 23);
    mode_->move(8, b + 23);
    name_label_->move(L - 110, b + 10);
    comments_label_->move(L - 110, b + 40);
    name_->move(L - 40, b + 7);
    comments_->move(L - 40, b + 37);
}

} // namespace vv::console
