// Takes the documentation's pictures of the profile editor: run in an install
// root under a display (take_profile_screenshots.sh uses Xvfb). Usage:
//   profile_screenshots OUTPUT_FOLDER
// Pictures: the add screen filled in, and the skills editor's three views.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <arpa/inet.h>
#include <cstdio>

#include "console/directory/employee_profile.h"
#include "console/directory/employee_profile_screens.h"
#include "console/directory/form_skills.h"
#include "console/directory/profile_field_editors.h"
#include "console/form_image.h"
#include "console/quorl_u1_v1.h"
#include "platform/qt/qt_group_bar.h"

using namespace vv;
using namespace vv::console;

namespace {

// The 300 ms wait lets pending layout and paint events run before the widget is rendered; printing
// each path lists the pictures as they are written.
void save(QWidget* w, const QString& file) {
    QTest::qWait(300);
    w->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// Fills the editor found under a caption, whichever of the four kinds it is; a caption with no
// matching editor gives a null pointer that every qobject_cast turns down, so nothing is set. For
// a phone only part 5, the free-form number, is filled.
void set(Temployee_profile* e, const char* caption, const QString& text) {
    Tform_field* f = e->editor(QString::fromLatin1(caption));
    if (auto* s = qobject_cast<Tform_string*>(f))
        s->box()->setText(text);
    if (auto* c = qobject_cast<Tform_combo*>(f))
        c->box()->setEditText(text);
    if (auto* m = qobject_cast<Tform_memo*>(f))
        m->box()->setPlainText(text);
    if (auto* t = qobject_cast<Tform_telephone*>(f))
        t->part(4)->setText(text);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The 8-point application font is set before the window is made, so every screen is pictured
    // at that size.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    // Exit code 2 when no output folder is given, 1 when the window is never shown on the display.
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The options are filled in here instead of read from argv, which holds only the output
    // folder.
    CommandLine cl;
    cl.options.port_override = 0;
    cl.options.address = htonl(0x7F000001);
    TForm1 f(cl);
    f.resize(1000, 700);
    f.show();
    if (!QTest::qWaitForWindowExposed(&f))
        return 1;
    QTest::qWait(300);
    // Opens the screen the way a user would, with a click on group 1's caption and then on its
    // item 1, before the screen is fetched.
    QTest::mouseClick(f.bar()->caption_button(1), Qt::LeftButton);
    QTest::mouseClick(f.bar()->item_button(1, 1), Qt::LeftButton);

    Tadd_employee_profile* screen = f.add_employee_profile();
    Temployee_profile* e = screen->profile();
    set(e, "First Name", QStringLiteral("Ann"));
    set(e, "Middle Name / Initial", QStringLiteral("Q"));
    set(e, "Last Name", QString::fromUtf8("Lee-Bérubé"));
    set(e, "Title", QStringLiteral("Dr"));
    set(e, "Sex", QStringLiteral("Female"));
    // The date is typed into its three boxes directly because set handles no date editor.
    e->date()->month_box()->setEditText(QStringLiteral("March"));
    e->date()->day_box()->setEditText(QStringLiteral("7"));
    e->date()->year_box()->setEditText(QStringLiteral("1970"));
    set(e, "Company", QStringLiteral("Acme Fabrication"));
    set(e, "Position", QStringLiteral("Welding Lead"));
    set(e, "Job Description", QStringLiteral("Leads the welding shop.\nTrains new welders."));
    set(e, "Reports To", QStringLiteral("Bob Ray"));
    set(e, "Address", QStringLiteral("1 Main St\nUnit 2"));
    set(e, "City", QStringLiteral("Springfield"));
    set(e, "State / Province", QStringLiteral("IL"));
    set(e, "Country", QStringLiteral("USA"));
    set(e, "Zip Code", QStringLiteral("62701"));
    set(e, "Home Phone Number", QStringLiteral("217-555-1000"));
    set(e, "Work Phone Number", QStringLiteral("217-555-2000 x12"));
    set(e, "Cell Phone Number", QStringLiteral("217-555-3000"));
    e->skills()->set_assigned({"Welding", "Spanish", "Forklift"});
    set(e, "Email", QStringLiteral("ann.lee@example.com"));
    set(e, "Web Site", QStringLiteral("http://acme.example.com/ann"));
    set(e, "MSN Messenger Email", QStringLiteral("ann@example.com"));
    e->custom(1)->set_pair("Favorite Color", "Blue");
    e->custom(2)->set_pair("Shoe Size", "7");
    // Steps the photograph's template forward twice before the picture is taken.
    e->photograph()->next_template();
    e->photograph()->next_template();
    // The whole window first, then the add screen alone.
    save(&f, out + QStringLiteral("/console_add_profile.png"));
    save(screen, out + QStringLiteral("/console_add_profile_full.png"));

    Tform_skills* skills = e->skills();
    save(skills, out + QStringLiteral("/console_skills_employee.png"));
    // The button is found by its accessible name; the picture after it is of the company skill
    // list.
    skills->button(QStringLiteral("Add Skill"))->click();
    // Selects the first company skill only when the skill file has any, so the edit form can show
    // an existing skill.
    if (skills->available_list()->count() > 0)
        skills->available_list()->setCurrentRow(0);
    save(skills, out + QStringLiteral("/console_skills_company.png"));
    skills->button(QStringLiteral("Edit Skill"))->click();
    save(skills, out + QStringLiteral("/console_skills_form.png"));
    f.close();
    return 0;
}
