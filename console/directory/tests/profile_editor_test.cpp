// The profile editor screens as the administrator meets them: the real main
// window offscreen in a temporary install root, boxes filled with key
// presses, buttons clicked with the mouse, message windows answered; what was
// stored is checked byte for byte against the record layout and read back by
// mulkett run as the web server runs it.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "console/directory/employee_profile.h"
#include "console/directory/employee_profile_screens.h"
#include "console/directory/form_skills.h"
#include "console/directory/profile_field_editors.h"
#include "console/form_image.h"
#include "console/quorl_u1_v1.h"
#include "console/tests/accessible_names.h"
#include "console/tests/modal_windows.h"
#include "console/tests/wheel_turns.h"
#include "directory/profile_database.h"
#include "foundation/tesmon_standard_ini.h"
#include "platform/qt/qt_group_bar.h"
#include "platform/qt/qt_text.h"
#include "console/tests/console_root.h"
#include "testsupport/testsupport.h"

using namespace vv::console;
using vv::directory::Profile;
using vv::test::answer_next_message;

namespace {

// Paths below the install root; the tests join them to the root with the / operator.
const char* const kMaster = "Data/Profiles/DataBase/MasterUser.dat";
const char* const kSkills = "Data/Profiles/DataBase/Skills.dat";
// Folder into which a loaded photograph is copied under a UserN name.
const char* const kPhotos = "Data/Server/SvrRoot/Images/Profiles/";

// Types `text` into `box` key by key; "\n" presses Return.
void type(QWidget* box, const QString& text) {
    // For an editable combo box the keys go to its line edit, where the text is typed.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            // Every other character, ASCII or not, goes in as Key_unknown carrying the character
            // as its event text.
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void click(QAbstractButton* b) {
    // A failing QVERIFY returns from this helper only: the failure is recorded, but the calling
    // test goes on.
    QVERIFY2(b, "no such button");
    QVERIFY(b->isEnabled());
    // Clicks the centre of the button, where its label lies.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

// The record bytes as the layout places each field.
struct Layout {
    // One zero-filled record of 7248 bytes; tests write only the fields they expect, so each other
    // byte must be zero in the stored record.
    std::string r = std::string(7248, '\0');
    void text(std::size_t offset, const std::string& t) {
        // A text field is a length byte followed by that many bytes; "Q" at offset 26 puts 1 at
        // byte 26 and 'Q' at byte 27.
        r[offset] = static_cast<char>(t.size());
        std::memcpy(r.data() + offset + 1, t.data(), t.size());
    }
    // Writes the four bytes least significant first; 1970, which is 0x07B2, becomes B2 07 00 00.
    void number(std::size_t offset, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            r[offset + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    // A phone whose format number is 5 and whose fifth part is text at 128 bytes past the format;
    // the other parts stay zero.
    void phone(std::size_t offset, const std::string& part5) {
        number(offset, 5);
        text(offset + 128, part5);
    }
};

// Reads four bytes least significant first; the final cast brings back negative values, so a
// stored -1 reads as -1.
std::int32_t number_at(const std::string& r, std::size_t offset) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(r[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// The first byte gives the length of the text that follows it.
std::string text_at(const std::string& r, std::size_t offset) {
    return r.substr(offset + 1, static_cast<unsigned char>(r[offset]));
}

Profile person(const std::string& first, const std::string& last) {
    Profile p;
    p.first_name = first;
    p.last_name = last;
    vv::directory::set_skills(p, {});
    return p;
}

// Looks an editor up by its caption; qobject_cast gives null when the caption is unknown or the
// editor is of another type.
template <class T> T* field(Temployee_profile* editor, const char* caption) {
    return qobject_cast<T*>(editor->editor(QString::fromLatin1(caption)));
}

bool has(const std::string& page, const std::string& fragment) {
    return page.find(fragment) != std::string::npos;
}

} // namespace

class ProfileEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vv::test::ConsoleRoot> root_;

    // Port 0 and the loopback address 0x7F000001, turned into network byte order by htonl, keep
    // the window off any fixed port.
    std::unique_ptr<TForm1> open_window() {
        vv::CommandLine cl;
        cl.options.port_override = 0;
        cl.options.address = htonl(0x7F000001);
        auto f = std::make_unique<TForm1>(std::move(cl));
        f->show();
        // Returns null when the window is never exposed; callers check the pointer with QVERIFY.
        if (!QTest::qWaitForWindowExposed(f.get()))
            return nullptr;
        // Waits up to about a second for the window to reach outer page 5.
        for (int i = 0; i < 100 && f->outer_page() != 5; ++i)
            QTest::qWait(10);
        return f;
    }

    // The add screen opened from the navigation bar.
    Tadd_employee_profile* open_add_screen(TForm1& f) {
        // Caption button 1 opens its group on the bar, and item 1 of that group opens the add
        // screen.
        QTest::mouseClick(f.bar()->caption_button(1), Qt::LeftButton);
        QTest::mouseClick(f.bar()->item_button(1, 1), Qt::LeftButton);
        return f.add_employee_profile();
    }

    // Reads the record file through the root path; a file that is not there gives what read_file
    // returns for it.
    std::string master() const { return vv::test::read_file(*root_ / kMaster); }
    void write_master(const std::vector<Profile>& profiles) const {
        std::string bytes;
        // Profile i is placed at byte i times 7248, the record size these tests use.
        for (const Profile& p : profiles)
            bytes += vv::directory::encode_profile(p);
        vv::test::write_file(*root_ / kMaster, bytes);
    }

  private slots:
    void init() {
        // Points XDG_CONFIG_HOME into the root, so anything that keeps its configuration there
        // stays inside the temporary root.
        root_ = std::make_unique<vv::test::ConsoleRoot>(std::vector<std::string>{VV_PROGRAM_MULKETT});
        ::setenv("XDG_CONFIG_HOME", (*root_ / "xdg").c_str(), 1);
    }

    void cleanup() {
        root_.reset();
    }

    // ---- The add screen ----

    void every_field_filled_is_appended_as_the_layout_says() {
        auto f = open_window();
        QVERIFY(f);
        Tadd_employee_profile* screen = open_add_screen(*f);
        QCOMPARE(f->current_screen()->findChild<Tadd_employee_profile*>(), screen);
        Temployee_profile* e = screen->profile();
        // The editor holds 35 field editors, the count the caption lookups below rely on.
        QCOMPARE(static_cast<int>(e->editors().size()), 35);

        // The skill file is written before the skill list is opened, since the list is read from
        // it then; Welding carries a comment line.
        vv::test::write_file(*root_ / kSkills,
                             "SKILL:Welding\r\nHolds the certificates\r\nSKILL:Spanish\r\n");
        QImage picture(40, 50, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(QString::fromStdString(*root_ / "portrait.jpeg"), "JPG"));

        // Every field gets a value so that each offset of the record layout is checked against the
        // stored bytes.
        type(field<Tform_string>(e, "First Name")->box(), QString::fromUtf8("Zoé"));
        type(field<Tform_string>(e, "Middle Name / Initial")->box(), QStringLiteral("Q"));
        // 200 characters are typed but the box keeps only 50; the message and the record both hold
        // 50.
        type(field<Tform_string>(e, "Last Name")->box(), QString(200, QLatin1Char('L')));
        // Of "Professor Doctor" the title keeps 10 characters, "Professor ", as the record shows.
        type(field<Tform_combo>(e, "Title")->box(), QStringLiteral("Professor Doctor"));
        type(field<Tform_combo>(e, "Sex")->box(), QStringLiteral("Female"));
        // Month names become 0-based numbers, so August is stored as 7.
        type(e->date()->month_box(), QStringLiteral("August"));
        type(e->date()->day_box(), QStringLiteral("7"));
        type(e->date()->year_box(), QStringLiteral("1970"));
        e->photograph()->load_from(QString::fromStdString(*root_ / "portrait.jpeg"));
        // Turns on scaling; it is stored as the byte 1 at offset 4226.
        click(e->photograph()->scale_check());
        type(field<Tform_string>(e, "Company")->box(), QString::fromUtf8("Acme €"));
        type(field<Tform_string>(e, "Position")->box(), QStringLiteral("Welder"));
        type(field<Tform_memo>(e, "Job Description")->box(), QStringLiteral("Welds\nthings"));
        type(field<Tform_string>(e, "Reports To")->box(), QStringLiteral("Bob"));
        type(field<Tform_memo>(e, "Address")->box(), QStringLiteral("1 Main St\nUnit 2"));
        type(field<Tform_string>(e, "City")->box(), QStringLiteral("Springfield"));
        type(field<Tform_string>(e, "State / Province")->box(), QStringLiteral("IL"));
        type(field<Tform_string>(e, "Country")->box(), QStringLiteral("USA"));
        type(field<Tform_string>(e, "Zip Code")->box(), QStringLiteral("62701"));
        const char* phones[] = {"Home Phone Number", "Work Phone Number", "Cell Phone Number", "Fax Number"};
        for (int i = 0; i < 4; ++i)
            type(field<Tform_telephone>(e, phones[i])->part(4), QStringLiteral("555-100%1").arg(i));
        // The skill chosen from the company's list.
        Tform_skills* skills = e->skills();
        click(skills->button(QStringLiteral("Add Skill")));
        QCOMPARE(skills->view(), 2);
        QCOMPARE(skills->available_list()->count(), 2);
        skills->available_list()->setCurrentRow(0);
        click(skills->button(QStringLiteral("Add Skill To Employee")));
        QCOMPARE(skills->view(), 1);
        type(field<Tform_string>(e, "Email")->box(), QStringLiteral("zoe@example.com"));
        type(field<Tform_string>(e, "Web Site")->box(), QStringLiteral("zoe.example.com"));
        type(field<Tform_string>(e, "ICQ Number")->box(), QStringLiteral("12345"));
        type(field<Tform_string>(e, "MSN Messenger Email")->box(), QStringLiteral("zoe@msn.example.com"));
        for (int i = 1; i <= 10; ++i) {
            // The custom fields are numbered 1 to 10 here and stored in slots 0 to 9.
            type(e->custom(i)->name_box(), QStringLiteral("Extra%1").arg(i));
            type(e->custom(i)->value_box(), QStringLiteral("value %1").arg(i));
        }

        // Answers the "User Added" message and keeps its caption and text for the checks.
        auto seen = answer_next_message();
        click(screen->button(QStringLiteral("Ok")));
        QCOMPARE(seen->caption, QStringLiteral("User Added"));
        QCOMPARE(seen->text, QString::fromUtf8("\n\rThe employee Zoé ") + QString(50, QLatin1Char('L')) +
                                 QStringLiteral(" has been successfully added to your company directory."));

        Layout x;
        // Non-ASCII characters are stored as one byte each, not in UTF-8.
        x.text(0, "Zo\xE9");
        x.text(26, "Q");
        // Each text slot is one length byte plus its limit: 25 characters of first name take 26
        // bytes, so the middle name starts at 26, and 50 of last name take bytes 52 to 102.
        x.text(52, std::string(50, 'L'));
        x.text(103, "Professor ");
        x.text(114, "Female");
        x.text(123, "Acme \x80");
        x.text(174, "Welder");
        // A new line typed in a memo is stored as CR LF.
        x.text(225, "Welds\r\nthings");
        x.text(476, "Bob");
        x.text(552, "1 Main St\r\nUnit 2");
        x.text(703, "Springfield");
        x.text(734, "IL");
        x.text(765, "USA");
        x.text(796, "62701");
        // The phone slots are 160 bytes apart: 808, 968, 1128, 1288.
        x.phone(808, "555-1000");
        x.phone(968, "555-1001");
        x.phone(1128, "555-1002");
        x.phone(1288, "555-1003");
        x.text(1447, "zoe@example.com");
        x.text(1548, "http://zoe.example.com");
        x.text(1649, "12345");
        x.text(1670, "zoe@msn.example.com");
        // Day 7, month 7 (August from 0) and year 1970, four bytes each.
        x.number(1772, 7);
        x.number(1776, 7);
        x.number(1780, 1970);
        x.text(1784, "Welding");
        // Skills take 51-byte slots from 1784; the slot after the last skill holds "END LIST".
        x.text(1784 + 51, "END LIST");
        x.text(3824, "NOT IMPLEMENTED");
        x.text(4025, "Data\\Server\\SvrRoot\\Images\\Profiles\\User0.JPG");
        x.r[4226] = 1;
        for (int i = 0; i < 10; ++i) {
            // Custom names take 101-byte slots from 4227, so ten of them end at 5237, exactly
            // where the 201-byte value slots begin.
            x.text(4227 + 101 * i, "Extra" + std::to_string(i + 1));
            x.text(5237 + 201 * i, "value " + std::to_string(i + 1));
        }
        const std::string stored = master();
        QCOMPARE(stored.size(), std::size_t(7248));
        // Walks all 7248 bytes and reports the first offset that differs, which points at the
        // field at fault.
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (stored[i] != x.r[i])
                QFAIL(qPrintable(QStringLiteral("first different byte at offset %1").arg(i)));
        // The loaded picture was copied into the photograph folder as User0.JPG, the name the
        // record holds.
        QVERIFY(vv::test::exists(*root_ / (std::string(kPhotos) + "User0.JPG")));

        // The screen is empty again, the photograph back to the placeholder.
        QVERIFY(field<Tform_string>(e, "First Name")->box()->text().isEmpty());
        QVERIFY(e->custom(10)->value_box()->text().isEmpty());
        QVERIFY(skills->assigned().empty());
        // After the append the photograph is back to the Default0.JPG placeholder and scaling is
        // off.
        QCOMPARE(e->photograph()->file(),
                 std::string("Data\\Server\\SvrRoot\\Images\\Profiles\\Default0.JPG"));
        QVERIFY(!e->photograph()->scale());

        // The directory program shows what was stored.
        vv::test::write_file(root_->ini("directory_config.dat"),
                             vv::test::settings_bytes({{"MiddleName", "TRUE"},
                                                       {"Company", "TRUE"},
                                                       {"Position", "TRUE"},
                                                       {"JobDescription", "TRUE"},
                                                       {"ReportTo", "TRUE"},
                                                       {"Address", "TRUE"},
                                                       {"WorkPhone", "TRUE"},
                                                       {"WebSite", "TRUE"},
                                                       {"BirthYear", "TRUE"},
                                                       {"Skills", "TRUE"},
                                                       {"DisplayImage", "TRUE"},
                                                       {"Extra3", "TRUE"}}));
        // A profile template with just the image, the name and the top section, in brackets so
        // where each begins and ends can be checked.
        vv::test::write_file(root_->cgi_bin() + "/style1_mulkett_profile.inc",
                             "[<SERVERVALUE@PROFIMAGE>][<SERVERVALUE@PROFNAME>]<SERVERVALUE@PROFTOPSECT>");
        const vv::test::ProcessResult r =
            vv::test::run_cgi(*root_, "mulkett.exe", "page=profile", "frm_index=1");
        QCOMPARE(r.exit_code, 0);
        const std::string page = r.out;
        const std::string value = "</span><span class=\"profile_style2\">";
        // The site shows the photograph from the folder it was copied into.
        QVERIFY(has(page, "[<img border=0 width=150 src=\"../Images/Profiles/User0.JPG\">]"));
        QVERIFY(has(page, "[Zo\xE9 Q " + std::string(50, 'L') + "]"));
        QVERIFY(has(page, "Company :" + value + "Acme \x80</span>"));
        // The CR LF pairs of the stored memo become <br> line breaks on the page.
        QVERIFY(has(page, "Welds<br>\nthings"));
        QVERIFY(has(page, "Reports To :" + value + "Bob</span>"));
        QVERIFY(has(page, "1 Main St<br>\nUnit 2<br>Springfield, IL, USA<br>62701<br>"));
        QVERIFY(has(page, "Work Phone :" + value + "555-1001</span>"));
        QVERIFY(!has(page, "Home Phone :"));
        QVERIFY(has(page, "<a href=\"http://zoe.example.com\">http://zoe.example.com</a>"));
        QVERIFY(has(page, "Birthday :" + value + "August 7, 1970</span>"));
        QVERIFY(has(page, "showComment('Welding');"));
        QVERIFY(has(page, "Extra3 :" + value + "value 3</span>"));
        QVERIFY(!has(page, "Extra4"));
    }

    void date_boxes_give_day_month_year_data() {
        // Text typed into the three date boxes, then the day, month and year expected at offsets
        // 1772, 1776 and 1780.
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("y");
        QTest::newRow("12 March, no year") << "12"
                                           << "March"
                                           << "" << 12 << 2 << 0;
        // Without a valid day nothing of the date is stored: all three numbers are 0.
        QTest::newRow("no day") << ""
                                << "March"
                                << "1970" << 0 << 0 << 0;
        QTest::newRow("day not a number") << "abc"
                                          << "May"
                                          << "1970" << 0 << 0 << 0;
        // A year that is not a number stores year 0 but keeps the day and month, even for 31
        // February.
        QTest::newRow("31 February, year not a number") << "31"
                                                        << "February"
                                                        << "abc" << 31 << 1 << 0;
        // An unknown month name is stored as -1 while the day and year are kept.
        QTest::newRow("no such month") << "5"
                                       << "Smarch"
                                       << "1999" << 5 << -1 << 1999;
        // Blanks around the numbers are ignored; December is stored as 11.
        QTest::newRow("blanks around numbers") << " 9 "
                                               << "December"
                                               << "2001 " << 9 << 11 << 2001;
    }

    void date_boxes_give_day_month_year() {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(int, d);
        QFETCH(int, m);
        QFETCH(int, y);
        Tadd_employee_profile screen;
        Tform_date* date = screen.profile()->date();
        type(date->day_box(), day);
        type(date->month_box(), month);
        type(date->year_box(), year);
        // Both names are typed so the required name check does not stop the append.
        type(field<Tform_string>(screen.profile(), "First Name")->box(), QStringLiteral("Ann"));
        type(field<Tform_string>(screen.profile(), "Last Name")->box(), QStringLiteral("Lee"));
        answer_next_message();
        // ok() is called directly instead of through a click; the screen is never shown.
        screen.ok();
        const std::string r = master();
        QCOMPARE(number_at(r, 1772), d);
        QCOMPARE(number_at(r, 1776), m);
        QCOMPARE(number_at(r, 1780), y);
    }

    void a_date_is_shown_back_as_numbers_and_month_name() {
        Temployee_profile editor(vv::directory::DirectoryFiles::at(vv::Base::Console));
        Profile p = person("Ann", "Lee");
        p.birth_day = 3;
        p.birth_month = 11;
        // from_record fills the date boxes from a stored profile.
        editor.from_record(p);
        QCOMPARE(editor.date()->day_box()->currentText(), QStringLiteral("3"));
        // Month 11 is shown as December, and a year of 0 as "0".
        QCOMPARE(editor.date()->month_box()->currentText(), QStringLiteral("December"));
        QCOMPARE(editor.date()->year_box()->currentText(), QStringLiteral("0"));
        p.birth_month = 12;
        editor.from_record(p);
        QCOMPARE(editor.date()->month_box()->currentText(), QStringLiteral("????"));
    }

    void forty_five_skills_store_thirty_nine() {
        Tadd_employee_profile screen;
        std::vector<std::string> skills;
        for (int i = 1; i <= 45; ++i)
            skills.push_back("Skill " + std::to_string(i));
        // All 45 are handed to the skills editor at once, without the company list.
        screen.profile()->skills()->set_assigned(skills);
        type(field<Tform_string>(screen.profile(), "First Name")->box(), QStringLiteral("Ann"));
        type(field<Tform_string>(screen.profile(), "Last Name")->box(), QStringLiteral("Lee"));
        answer_next_message();
        screen.ok();
        const std::string r = master();
        // 39 slots of 51 bytes from 1784, then "END LIST" at 1784 + 51 * 39 = 3773; that slot ends
        // at 3824, where the next field begins.
        for (int k = 0; k < 39; ++k)
            QCOMPARE(text_at(r, 1784 + 51 * k), "Skill " + std::to_string(k + 1));
        QCOMPARE(text_at(r, 1784 + 51 * 39), std::string("END LIST"));
        // Read back: the 39 in their order.
        screen.profile()->from_record(vv::directory::decode_profile(r));
        QCOMPARE(screen.profile()->skills()->assigned(),
                 std::vector<std::string>(skills.begin(), skills.begin() + 39));
    }

    // Only the first name is set, so Ok must refuse the profile.
    void first_and_last_name_are_required() {
        Tadd_employee_profile screen;
        Temployee_profile* e = screen.profile();
        type(field<Tform_string>(e, "First Name")->box(), QStringLiteral("Ann"));
        type(field<Tform_string>(e, "Company")->box(), QStringLiteral("Acme"));
        auto seen = answer_next_message();
        screen.ok();
        QCOMPARE(seen->caption, QStringLiteral("First and Last Name Required"));
        QCOMPARE(seen->text, QStringLiteral("\n\r\n\rThe employee must have a First and Last name entered."));
        // The refused profile creates no record file, and the typed boxes stay filled.
        QVERIFY(!vv::test::exists(*root_ / kMaster));
        QCOMPARE(field<Tform_string>(e, "First Name")->box()->text(), QStringLiteral("Ann"));
        QCOMPARE(field<Tform_string>(e, "Company")->box()->text(), QStringLiteral("Acme"));
    }

    void an_unwritable_record_file_is_reported_and_the_boxes_kept() {
        // A folder where the record file belongs: it cannot be opened for writing.
        vv::test::write_file(*root_ / (std::string(kMaster) + "/blocker"), "x");
        Tadd_employee_profile screen;
        Temployee_profile* e = screen.profile();
        type(field<Tform_string>(e, "First Name")->box(), QStringLiteral("Ann"));
        type(field<Tform_string>(e, "Last Name")->box(), QStringLiteral("Lee"));
        auto seen = answer_next_message();
        screen.ok();
        QCOMPARE(seen->caption, QStringLiteral("Employee Directory"));
        QVERIFY(seen->text.contains(QStringLiteral("MasterUser.dat")));
        // After the failed write the boxes keep what was typed, so nothing is lost.
        QCOMPARE(field<Tform_string>(e, "Last Name")->box()->text(), QStringLiteral("Lee"));
    }

    void boxes_refuse_characters_past_their_limits() {
        Tadd_employee_profile screen;
        Temployee_profile* e = screen.profile();
        // A custom value box refuses the 31st character and keeps 30.
        type(e->custom(3)->value_box(), QString(31, QLatin1Char('v')));
        QCOMPARE(e->custom(3)->value_box()->text(), QString(30, QLatin1Char('v')));
        type(e->custom(3)->name_box(), QString(120, QLatin1Char('n')));
        // A custom name box takes 120 characters, though the record keeps only 100 of them.
        QCOMPARE(e->custom(3)->name_box()->text().size(), 120);
        type(field<Tform_string>(e, "First Name")->box(), QString(26, QLatin1Char('f')));
        QCOMPARE(field<Tform_string>(e, "First Name")->box()->text().size(), 25);
        type(field<Tform_telephone>(e, "Work Phone Number")->part(4), QString(40, QLatin1Char('5')));
        // A phone part keeps 30 characters and the address memo 150.
        QCOMPARE(field<Tform_telephone>(e, "Work Phone Number")->part(4)->text().size(), 30);
        auto* memo = field<Tform_memo>(e, "Address")->box();
        type(memo, QString(160, QLatin1Char('a')));
        QCOMPARE(memo->toPlainText().size(), 150);
        // The record keeps 100 characters of a custom name.
        type(field<Tform_string>(e, "Last Name")->box(), QStringLiteral("Lee"));
        answer_next_message();
        screen.ok();
        // The third custom name (slot 2) is stored cut to 100 characters.
        QCOMPARE(text_at(master(), 4227 + 101 * 2), std::string(100, 'n'));
    }

    void string_box_widths_follow_the_visible_characters_data() {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("width");
        // Each row gives a character limit and the pixel width the box must have for it.
        QTest::newRow("25") << 25 << 167;
        QTest::newRow("30") << 30 << 200;
        QTest::newRow("10") << 10 << 70;
        QTest::newRow("20") << 20 << 135;
    }

    void string_box_widths_follow_the_visible_characters() {
        QFETCH(int, characters);
        QFETCH(int, width);
        Tform_string editor;
        editor.set_limits(0, characters);
        editor.resize(500, 33);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.box()->width(), width);
        // kLineBoxHeight is the height every line box has.
        QCOMPARE(editor.box()->height(), kLineBoxHeight);
        // Against the right edge, the clear button beside it, both following a wider panel.
        QCOMPARE(editor.box()->x(), 500 - width - 43);
        QCOMPARE(editor.clear_button()->x(), 500 - 43 + 5);
        editor.resize(600, 33);
        // Resizing the panel moves the box so the same 43 pixels stay free at the right.
        QCOMPARE(editor.box()->x(), 600 - width - 43);
    }

    void clear_buttons_empty_their_field() {
        Tadd_employee_profile screen;
        Temployee_profile* e = screen.profile();
        auto* first = field<Tform_string>(e, "First Name");
        type(first->box(), QStringLiteral("Ann"));
        click(first->clear_button());
        QVERIFY(first->box()->text().isEmpty());
        type(e->date()->day_box(), QStringLiteral("4"));
        type(e->date()->month_box(), QStringLiteral("May"));
        // The date's clear button empties all of its boxes.
        click(e->date()->clear_button());
        QVERIFY(e->date()->day_box()->currentText().isEmpty());
        QVERIFY(e->date()->month_box()->currentText().isEmpty());
        type(e->custom(2)->name_box(), QStringLiteral("Pet"));
        type(e->custom(2)->value_box(), QStringLiteral("Cat"));
        // A custom field's clear button empties both its name and its value.
        click(e->custom(2)->clear_button());
        QVERIFY(e->custom(2)->name_box()->text().isEmpty() && e->custom(2)->value_box()->text().isEmpty());
    }

    void every_control_carries_a_name() {
        auto f = open_window();
        QVERIFY(f);
        for (QWidget* screen :
             std::initializer_list<QWidget*>{f->add_employee_profile(), f->edit_employee_profile()})
            QCOMPARE(vv::test::unnamed_controls(screen), QStringList());
        Temployee_profile* e = f->add_employee_profile()->profile();
        QCOMPARE(field<Tform_string>(e, "Email")->box()->accessibleName(), QStringLiteral("Email"));
        QCOMPARE(field<Tform_string>(e, "First Name")->clear_button()->accessibleName(),
                 QStringLiteral("Clear First Name"));
        // A phone's fifth part takes the field's name alone; the other parts add their own part
        // names.
        QCOMPARE(field<Tform_telephone>(e, "Work Phone Number")->part(4)->accessibleName(),
                 QStringLiteral("Work Phone Number"));
        QCOMPARE(field<Tform_telephone>(e, "Work Phone Number")->part(0)->accessibleName(),
                 QStringLiteral("Work Phone Number Area Code"));
        QCOMPARE(e->custom(3)->name_box()->accessibleName(), QStringLiteral("Custom Field 3 Name"));
        QCOMPARE(e->custom(3)->value_box()->accessibleName(), QStringLiteral("Custom Field 3 Value"));
        QCOMPARE(e->date()->year_box()->accessibleName(), QStringLiteral("Date of Birth Year"));
        QCOMPARE(e->custom(3)->value_box()->toolTip(),
                 QStringLiteral("Enter a value for the new custom field (eg. Blue)"));
        QCOMPARE(field<Tform_telephone>(e, "Fax Number")->part(2)->toolTip(),
                 QStringLiteral("Enter employees fax number"));
    }

    void a_wheel_turn_over_a_list_box_scrolls_the_screen() {
        auto f = open_window();
        QVERIFY(f);
        Tadd_employee_profile* screen = open_add_screen(*f);
        auto* area = qobject_cast<QScrollArea*>(f->current_screen());
        QVERIFY(area);
        QComboBox* title = field<Tform_combo>(screen->profile(), "Title")->box();
        // Index 3 is the title the check below expects to see kept.
        title->setCurrentIndex(3);
        // wheel_over turns the wheel over the combo box; the title must not change while the
        // screen scrolls down.
        vv::test::wheel_over(title, -1);
        QCOMPARE(title->currentText(), QStringLiteral("Dr"));
        QVERIFY(area->verticalScrollBar()->value() > 0);
    }

    // ---- The edit screen ----

    void edit_profile_shows_the_record_and_ok_replaces_it() {
        Profile a = person("Ann", "Lee"), b = person("Bob", "Ray"), c = person("Cy", "Day");
        b.company = "Acme";
        // Format 1 with all five parts set; the edit screen shows the fifth part, and the others
        // must survive the save.
        b.work_phone = {1, {"217", "555", "2000", "12", "555-2000"}};
        // The blank skill is dropped when the profile is loaded into the editor.
        vv::directory::set_skills(b, {"Welding", " ", "Spanish"});
        // Slot 4 is shown as custom field 5.
        b.custom_names[4] = "Pet";
        b.custom_values[4] = "Cat";
        write_master({a, b, c});
        auto f = open_window();
        QVERIFY(f);
        QSignalSpy refresh(f.get(), &TForm1::search_refresh_requested);
        // editProfile opens the edit screen on inner page 1 with the profile at index 1.
        f->editProfile(1);
        QCOMPARE(f->outer_page(), 0);
        QCOMPARE(f->inner_page(), 1);
        Tedit_employee_profile* screen = f->edit_employee_profile();
        Temployee_profile* e = screen->profile();
        QCOMPARE(field<Tform_string>(e, "First Name")->box()->text(), QStringLiteral("Bob"));
        QCOMPARE(field<Tform_string>(e, "Company")->box()->text(), QStringLiteral("Acme"));
        QCOMPARE(field<Tform_telephone>(e, "Work Phone Number")->part(4)->text(), QStringLiteral("555-2000"));
        QCOMPARE(e->skills()->assigned(), (std::vector<std::string>{"Welding", "Spanish"}));
        QCOMPARE(e->custom(5)->name_box()->text(), QStringLiteral("Pet"));

        type(field<Tform_string>(e, "Position")->box(), QStringLiteral("Boss"));
        auto seen = answer_next_message();
        click(screen->button(QStringLiteral("Ok")));
        QCOMPARE(seen->caption, QStringLiteral("User Modified"));
        QCOMPARE(seen->text,
                 QStringLiteral(
                     "\n\rThe employee Bob Ray has been successfully updated in your company directory."));
        QCOMPARE(f->inner_page(), 0);
        // Saving asks the search to refresh once.
        QCOMPARE(refresh.count(), 1);
        const std::string stored = master();
        QCOMPARE(stored.size(), std::size_t(3 * 7248));
        // The records before and after the edited one are left byte for byte.
        QCOMPARE(stored.substr(0, 7248), vv::directory::encode_profile(a));
        QCOMPARE(stored.substr(2 * 7248), vv::directory::encode_profile(c));
        const Profile changed = vv::directory::decode_profile(stored.substr(7248, 7248));
        QCOMPARE(changed.position, std::string("Boss"));
        // The hidden phone parts are carried through; the format becomes 5.
        QCOMPARE(changed.work_phone, (vv::directory::Phone{5, {"217", "555", "2000", "12", "555-2000"}}));
        QCOMPARE(vv::directory::skills_of(changed), (std::vector<std::string>{"Welding", "Spanish"}));

        // Cancel writes nothing and goes back without a refresh.
        f->editProfile(0);
        type(field<Tform_string>(e, "Position")->box(), QStringLiteral("Nobody"));
        click(screen->button(QStringLiteral("Cancel")));
        QCOMPARE(f->inner_page(), 0);
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(master(), stored);
    }

    void add_as_new_leaves_the_edited_record_and_appends_a_copy() {
        Profile a = person("Ann", "Lee"), b = person("Bob", "Ray");
        b.city = "Springfield";
        write_master({a, b});
        const std::string before = master();
        auto f = open_window();
        QVERIFY(f);
        QSignalSpy refresh(f.get(), &TForm1::search_refresh_requested);
        f->editProfile(1);
        Tedit_employee_profile* screen = f->edit_employee_profile();
        auto* first = field<Tform_string>(screen->profile(), "First Name");
        // The box is cleared first so that the typed name replaces the old one.
        click(first->clear_button());
        type(first->box(), QStringLiteral("Rob"));
        auto seen = answer_next_message();
        click(screen->button(QStringLiteral("Add As New")));
        QCOMPARE(seen->caption, QStringLiteral("User Added"));
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(f->inner_page(), 0);
        const std::string stored = master();
        QCOMPARE(stored.size(), std::size_t(3 * 7248));
        // The first two records are unchanged, and the copy with the new first name is appended as
        // the third.
        QCOMPARE(stored.substr(0, 2 * 7248), before);
        const Profile copy = vv::directory::decode_profile(stored.substr(2 * 7248));
        QCOMPARE(copy.first_name, std::string("Rob"));
        QCOMPARE(copy.last_name, std::string("Ray"));
        QCOMPARE(copy.city, std::string("Springfield"));
    }

    void add_as_new_needs_the_record_file() {
        write_master({person("Ann", "Lee")});
        Tedit_employee_profile screen;
        screen.load(0);
        QCOMPARE(field<Tform_string>(screen.profile(), "First Name")->box()->text(), QStringLiteral("Ann"));
        ::unlink((*root_ / kMaster).c_str());
        QSignalSpy back(&screen, &Tedit_employee_profile::back_to_search);
        auto seen = answer_next_message();
        screen.add_as_new();
        QCOMPARE(seen->caption, QStringLiteral("Employee Directory"));
        QVERIFY(!vv::test::exists(*root_ / kMaster));
        // Add As New does not create the file and does not go back to the search.
        QCOMPARE(back.count(), 0);
    }

    void the_edit_screen_refuses_to_overwrite_after_the_file_changed_data() {
        QTest::addColumn<int>("change");
        // Each row changes the file between opening the edit screen and pressing Ok: an earlier
        // profile deleted, the edited profile replaced, or the edited profile deleted.
        QTest::newRow("an earlier profile deleted") << 0;
        QTest::newRow("the profile changed elsewhere") << 1;
        QTest::newRow("the profile deleted, the file shorter") << 2;
    }

    void the_edit_screen_refuses_to_overwrite_after_the_file_changed() {
        QFETCH(int, change);
        const vv::directory::DirectoryFiles files = vv::directory::DirectoryFiles::at(vv::Base::Console);
        write_master({person("Ann", "Lee"), person("Bob", "Ray"), person("Cy", "Day")});
        auto f = open_window();
        QVERIFY(f);
        QSignalSpy refresh(f.get(), &TForm1::search_refresh_requested);
        f->editProfile(1);
        if (change == 0)
            vv::directory::delete_profile(files, 0);
        if (change == 1)
            vv::directory::replace_profile(files, 1, person("Bob", "Rayburn"));
        if (change == 2)
            vv::directory::delete_profile(files, 1);
        const std::string before = master();
        Tedit_employee_profile* screen = f->edit_employee_profile();
        type(field<Tform_string>(screen->profile(), "Position")->box(), QStringLiteral("Boss"));
        auto seen = answer_next_message();
        click(screen->button(QStringLiteral("Ok")));
        // In each case Ok writes nothing, shows this caption, goes back to the search and asks it
        // once to refresh.
        QCOMPARE(seen->caption, QStringLiteral("Directory Changed"));
        QCOMPARE(master(), before);
        QCOMPARE(f->inner_page(), 0);
        QCOMPARE(refresh.count(), 1);
    }

    // ---- The photograph ----

    void the_photograph_takes_the_next_free_number() {
        // Numbers 0 and 1 are taken, whatever their extension, so the next loaded photograph gets
        // 2.
        vv::test::write_file(*root_ / (std::string(kPhotos) + "User0.JPG"), "x");
        vv::test::write_file(*root_ / (std::string(kPhotos) + "User1.GIF"), "x");
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // Falls back to PNG where no GIF writer is available; the file keeps the .Gif name either
        // way.
        QVERIFY(picture.save(QString::fromStdString(*root_ / "Face.Gif"), "GIF") ||
                picture.save(QString::fromStdString(*root_ / "Face.Gif"), "PNG"));
        QVERIFY(picture.save(QString::fromStdString(*root_ / "face.jpeg"), "JPG"));
        Tadd_employee_profile screen;
        Tform_image* photo = screen.profile()->photograph();
        photo->load_from(QString::fromStdString(*root_ / "Face.Gif"));
        // The copy takes the next free number and the extension in capitals, so .Gif becomes GIF.
        QCOMPARE(photo->file(), std::string("Data\\Server\\SvrRoot\\Images\\Profiles\\User2.GIF"));
        photo->load_from(QString::fromStdString(*root_ / "face.jpeg"));
        // A .jpeg file is named with JPG.
        QCOMPARE(photo->file(), std::string("Data\\Server\\SvrRoot\\Images\\Profiles\\User3.JPG"));
        QCOMPARE(vv::test::read_file(*root_ / (std::string(kPhotos) + "User3.JPG")),
                 vv::test::read_file(*root_ / "face.jpeg"));

        // A file that is no picture is refused; the photograph stays.
        vv::test::write_file(*root_ / "broken.jpg", std::string(5000, '\x07'));
        auto seen = answer_next_message();
        photo->load_from(QString::fromStdString(*root_ / "broken.jpg"));
        QCOMPARE(seen->caption, QStringLiteral("Unable to Load Picture"));
        QCOMPARE(photo->file(), std::string("Data\\Server\\SvrRoot\\Images\\Profiles\\User3.JPG"));
        QVERIFY(!vv::test::exists(*root_ / (std::string(kPhotos) + "User4.JPG")));
        // A 50 MiB file (50 << 20 bytes) is refused as well, and no User4 file is made.
        vv::test::write_file(*root_ / "huge.jpg", std::string(50 << 20, '\0'));
        seen = answer_next_message();
        photo->load_from(QString::fromStdString(*root_ / "huge.jpg"));
        QCOMPARE(seen->caption, QStringLiteral("Unable to Load Picture"));
        QCOMPARE(photo->file(), std::string("Data\\Server\\SvrRoot\\Images\\Profiles\\User3.JPG"));
        QVERIFY(!vv::test::exists(*root_ / (std::string(kPhotos) + "User4.JPG")));
    }

    // ---- The skills editor ----

    void an_edited_skill_moves_to_the_end_of_the_skill_file() {
        vv::test::write_file(*root_ / kSkills,
                             "SKILL:Welding\r\nold note\r\nSKILL:Spanish\r\nSKILL:Driving\r\n");
        Tadd_employee_profile screen;
        Tform_skills* skills = screen.profile()->skills();
        // The assigned skill is in lower case, yet it still hides "Spanish" from the company list.
        skills->set_assigned({"spanish"});
        click(skills->button(QStringLiteral("Add Skill")));
        // The employee's own skills are not offered again (letter case ignored).
        QCOMPARE(skills->available_list()->count(), 2);
        QCOMPARE(skills->available_list()->item(0)->text(), QStringLiteral("Welding"));
        // Edit Skill stays disabled until a skill in the list is selected.
        QVERIFY(!skills->button(QStringLiteral("Edit Skill"))->isEnabled());
        skills->available_list()->setCurrentRow(0);
        click(skills->button(QStringLiteral("Edit Skill")));
        QCOMPARE(skills->view(), 3);
        QCOMPARE(skills->mode_label()->text(), QStringLiteral("-> Edit Skill"));
        QCOMPARE(skills->name_box()->text(), QStringLiteral("Welding"));
        // While editing, the skill's name cannot be changed.
        QVERIFY(!skills->name_box()->isEnabled());
        QCOMPARE(skills->comments_box()->toPlainText(), QStringLiteral("old note"));
        // Moves to the end of the comments, so the new line is added after the old note.
        skills->comments_box()->moveCursor(QTextCursor::End);
        type(skills->comments_box(), QStringLiteral("\nnew note"));
        click(skills->button(QStringLiteral("Apply")));
        QCOMPARE(skills->view(), 2);
        // Apply writes the edited skill, with its comment lines, at the end of the file; the
        // others keep their order.
        QCOMPARE(vv::test::read_file(*root_ / kSkills),
                 std::string("SKILL:Spanish\r\nSKILL:Driving\r\nSKILL:Welding\r\nold note\r\nnew note\r\n"));
        QCOMPARE(skills->available_list()->item(1)->text(), QStringLiteral("Welding"));
        QVERIFY(skills->name_box()->text().isEmpty());
    }

    void a_large_or_damaged_skill_file_is_listed() {
        // Lines before the first header and bytes that are not text must not stop the list from
        // being read.
        std::string file = "lines before the first header\r\n\x01\xFF\r\n";
        // Each note ends with LF alone, not CR LF.
        for (int i = 0; i < 10000; ++i) file += "SKILL:Skill " + std::to_string(i) + "\r\nnote\n";
        // A header without a name, then a last header without a line end after it.
        file += "SKILL:\r\nSKILL:Last";
        vv::test::write_file(*root_ / kSkills, file);
        Tadd_employee_profile screen;
        Tform_skills* skills = screen.profile()->skills();
        skills->set_assigned({"SKILL 5"});
        click(skills->button(QStringLiteral("Add Skill")));
        // 10,001 named skills less the employee's own; the header without a name is left out.
        QCOMPARE(skills->available_list()->count(), 10000);
        // Item 5 is "Skill 6", because "Skill 5" was left out of the list.
        QCOMPARE(skills->available_list()->item(5)->text(), QStringLiteral("Skill 6"));
        QCOMPARE(skills->available_list()->item(9999)->text(), QStringLiteral("Last"));
        skills->available_list()->setCurrentRow(9999);
        click(skills->button(QStringLiteral("Add Skill To Employee")));
        // The chosen skill is added after the employee's existing skill.
        QCOMPARE(skills->assigned(), (std::vector<std::string>{"SKILL 5", "Last"}));
    }

    void skills_are_created_and_removed_in_the_company_list() {
        Tadd_employee_profile screen;
        Tform_skills* skills = screen.profile()->skills();
        click(skills->button(QStringLiteral("Add Skill")));
        // No skills are offered, because the skill file holds none.
        QCOMPARE(skills->available_list()->count(), 0); // no skill file yet
        click(skills->button(QStringLiteral("Create New Skill")));
        QCOMPARE(skills->mode_label()->text(), QStringLiteral("-> Create New Skill"));
        // A name is required.
        auto seen = answer_next_message();
        // Ok with an empty name shows a message and writes nothing.
        click(skills->button(QStringLiteral("OK")));
        QCOMPARE(seen->caption, QStringLiteral("No Skill Name"));
        QCOMPARE(vv::test::read_file(*root_ / kSkills), std::string()); // as installed
        click(skills->button(QStringLiteral("Create New Skill")));
        type(skills->name_box(), QString::fromUtf8("Caf\u00e9 \u20ac"));
        click(skills->button(QStringLiteral("OK")));
        // A new skill is written as its header line followed by an empty comment line, the name in
        // one byte per character.
        QCOMPARE(vv::test::read_file(*root_ / kSkills), std::string("SKILL:Caf\xE9 \x80\r\n\r\n"));
        QCOMPARE(skills->available_list()->count(), 1);

        // Removing asks first; Cancel keeps it, OK removes it.
        skills->available_list()->setCurrentRow(0);
        // The first answer is Cancel, so the skill is kept.
        auto asked = answer_next_message(false);
        click(skills->button(QStringLiteral("Remove Existing Skill")));
        QVERIFY(asked->text.startsWith(QString::fromUtf8(
            "\r\nAre you sure you want to delete the existing skill \"Caf\u00e9 \u20ac\"")));
        QCOMPARE(skills->available_list()->count(), 1);
        skills->available_list()->setCurrentRow(0);
        answer_next_message(true);
        click(skills->button(QStringLiteral("Remove Existing Skill")));
        QCOMPARE(skills->available_list()->count(), 0);
        // Removing the only skill leaves the file empty.
        QCOMPARE(vv::test::read_file(*root_ / kSkills), std::string());

        // Back to the employee's list; a selected skill is removed from the employee.
        click(skills->button(QStringLiteral("Cancel")));
        QCOMPARE(skills->view(), 1);
        skills->set_assigned({"Welding", "Spanish"});
        // Remove Skill stays disabled until an assigned skill is selected.
        QVERIFY(!skills->button(QStringLiteral("Remove Skill"))->isEnabled());
        skills->assigned_list()->setCurrentRow(0);
        click(skills->button(QStringLiteral("Remove Skill")));
        QCOMPARE(skills->assigned(), std::vector<std::string>{"Spanish"});
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(ProfileEditorTest)
#include "profile_editor_test.moc"
