// The directory's console screens as the administrator meets them: the
// search screen and the settings screen in their scroll boxes, offscreen, in
// a temporary install root, driven with mouse and keyboard; the site's
// directory program mulkett run as a process on the same files.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <unistd.h>

#include "console/directory/directory_config.h"
#include "console/directory/employee_profile.h"
#include "console/directory/employee_profile_screens.h"
#include "console/directory/search_header.h"
#include "console/directory/search_list.h"
#include "console/screen_parts.h"
#include "console/quorl_u1_v1.h"
#include "console/tests/accessible_names.h"
#include "console/tests/modal_windows.h"
#include "directory/profile_database.h"
#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "platform/qt/qt_text.h"
#include "console/tests/console_root.h"
#include "testsupport/testsupport.h"

using namespace vv;
using console::Tdirectory_config;
using console::Tsearch_header;
using console::Tsearch_list;
using console::Tsearch_record;
using directory::Profile;

namespace {

// Sets only the two names and passes an empty list through set_skills, so every test profile
// starts from the same skill fields whatever else a test then sets.
Profile person(const std::string& first, const std::string& last) {
    Profile p;
    p.first_name = first;
    p.last_name = last;
    directory::set_skills(p, {});
    return p;
}

// Encodes the profiles one after another in the order given, so profile i begins at byte i times
// kRecordSize and its 0-based position is the index the search screen reports for it.
std::string record_file(const std::vector<Profile>& profiles) {
    std::string bytes;
    for (const Profile& p : profiles) bytes += directory::encode_profile(p);
    return bytes;
}

// The record file that both the console screens and mulkett read; write_profiles replaces it
// whole.
const char* const kMaster = "Data/Profiles/DataBase/MasterUser.dat";

// Reads the file directly rather than through the screens, so a test sees what a delete really
// left on disk. The loop takes whole records only: it stops once fewer than kRecordSize bytes
// remain, so a torn tail adds no name.
std::vector<std::string> first_names_in_file() {
    std::vector<std::string> names;
    const std::string bytes = test::read_file(kMaster);
    // Each step decodes the record that starts at `at`; for three records the loop runs with `at`
    // at 0, kRecordSize and twice kRecordSize.
    for (std::size_t at = 0; at + directory::kRecordSize <= bytes.size(); at += directory::kRecordSize)
        names.push_back(
            directory::decode_profile(std::string_view(bytes).substr(at, directory::kRecordSize)).first_name);
    return names;
}

// The search screen in its scroll box, shown at the directory page's size.
struct SearchScreen {
    // Declared before box, because members are built in declaration order and box's initializer
    // wraps the list that already exists here.
    Tsearch_list* list = new Tsearch_list;
    std::unique_ptr<QWidget> box{console::in_scroll_box(list)};

    // If the window is never exposed this only warns, so the test goes on and its later checks
    // report the failure.
    SearchScreen() {
        box->resize(682, 477);
        box->show();
        if (!QTest::qWaitForWindowExposed(box.get())) qWarning("the search screen was not shown");
    }
    Tsearch_header* header() const { return list->header(); }
    // Keys as typed, letters outside ASCII included.
    static void type_into(QWidget* w, const QString& text) {
        for (const QChar c : text) {
            // ASCII characters go in as real key clicks. Any other character is sent as
            // Key_unknown carrying the character as its event text, so the box still receives that
            // letter.
            if (c.unicode() < 128) QTest::keyClick(w, c.toLatin1());
            else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // box_index picks a filter box by position; the site bodies below pair 0 with first name, 2
    // with company, 4 with city and 6 with country.
    void type(int box_index, const QString& text) const { type_into(header()->box(box_index), text); }
    // Selects all and deletes with Backspace before typing, so the text replaces what the editable
    // combo shows instead of being added to it; "User Defined" becomes "color", not "User
    // Definedcolor".
    static void type_in_list(QComboBox* c, const QString& text) {
        c->lineEdit()->selectAll();
        QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
        type_into(c->lineEdit(), text);
    }
    // processEvents lets the work queued by the click finish before the caller reads the records
    // or the footer.
    void search() const {
        QTest::mouseClick(header()->search_button(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // at() checks the index, so asking for a record the page does not show fails the test instead
    // of reading past the list.
    Tsearch_record* record(int i) const { return list->records().at(static_cast<std::size_t>(i)); }
    // The name line of each record on the current page, in display order.
    QStringList names() const {
        QStringList n;
        for (Tsearch_record* r : list->records()) n << r->name_line();
        return n;
    }
};

// The record numbers mulkett lists for a search form, and its count line.
struct SiteResult {
    // The numbers mulkett puts in its loadProfile links, which are 1-based; they are compared with
    // index() plus one.
    std::vector<std::int64_t> numbers;
    // Empty when the page has no count line, because a regular expression that finds no match
    // captures an empty string.
    std::string count;
};

} // namespace

// Each test gets a new install root from init. Every URL scheme the screens may open is routed to
// open_url, so clicks on links are recorded in opened_ and nothing is started on the desktop.
class DirectoryScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vv::test::ConsoleRoot> root_;
    // The URLs the screens asked the desktop to open, oldest first; init empties the list.
    QList<QUrl> opened_;

    // Replaces the record file with exactly these profiles, in this order.
    void write_profiles(const std::vector<Profile>& profiles) { test::write_file(kMaster, record_file(profiles)); }

    // Runs mulkett as a CGI with the given form body, after writing a search list template that
    // holds only the list placeholder, so the output is the list alone. The loadProfile numbers
    // are collected in page order, and the white text containing "Match" becomes the count line.
    SiteResult site_search(const std::string& body) {
        test::write_file(root_->cgi_bin() + "/style1_mulkett_searchlist.inc", "<SERVERVALUE@SEARCHLIST>");
        const test::ProcessResult r = test::run_cgi(*root_, "mulkett.exe", "page=searchlist", body);
        SiteResult result;
        const QString page = QString::fromLatin1(r.out.c_str());
        // Static, so the pattern is compiled once and reused by later calls.
        static const QRegularExpression link(
            QStringLiteral("search_page_prof_link\" href=\"javascript:loadProfile\\((\\d+)\\);"));
        // globalMatch walks every link in page order, so the numbers keep the order in which the
        // site lists the profiles.
        for (auto m = link.globalMatch(page); m.hasNext();) result.numbers.push_back(m.next().captured(1).toLongLong());
        static const QRegularExpression count(QStringLiteral("<font color=\"#FFFFFF\">([^<]*Match[^<]*)</font>"));
        result.count = count.match(page).captured(1).toStdString();
        return result;
    }

public slots:
    // Stands in for the desktop's handler of the link schemes.
    void open_url(const QUrl& url) { opened_ << url; }

private slots:
    // The six schemes cover every link the screens produce; once registered,
    // QDesktopServices::openUrl calls open_url on this object instead of a desktop program.
    void init() {
        root_ = std::make_unique<vv::test::ConsoleRoot>(std::vector<std::string>{VV_PROGRAM_MULKETT});
        opened_.clear();
        for (const char* scheme : {"http", "https", "ftp", "mailto", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open_url");
    }

    // The handlers are unset before the root goes, so no later test reaches this object through
    // them.
    void cleanup() {
        for (const char* scheme : {"http", "https", "ftp", "mailto", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        root_.reset();
    }

    // ---- Search ----

    void thirty_matches_make_two_pages() {
        // Thirty of the 32 profiles share the company, so a company search matches 30. At 25
        // records a page that gives two pages: 25 on the first, 5 on the second.
        std::vector<Profile> profiles;
        for (int i = 1; i <= 32; ++i) {
            Profile p = person("P" + std::to_string(i), "L" + std::to_string(i));
            p.company = i <= 30 ? "Acme" : "Other";
            profiles.push_back(p);
        }
        write_profiles(profiles);
        SearchScreen s;
        QVERIFY(!s.list->searched());
        // The text is typed in lower case while the stored company is "Acme", so the match ignores
        // letter case.
        s.type(2, QStringLiteral("acme"));
        s.search();
        QCOMPARE(s.list->page_text(), QStringLiteral("Page 1 of 2"));
        QCOMPARE(s.list->records().size(), std::size_t{25});
        QCOMPARE(s.list->footer()->text(), QStringLiteral("30 Record(s) Match ( Of 32 Total )"));
        QVERIFY(s.list->back_button()->isHidden());
        QVERIFY(!s.list->forward_button()->isHidden());
        QTest::mouseClick(s.list->forward_button(), Qt::LeftButton);
        QCOMPARE(s.list->page_text(), QStringLiteral("Page 2 of 2"));
        QCOMPARE(s.names(), (QStringList{"P26 L26", "P27 L27", "P28 L28", "P29 L29", "P30 L30"}));
        // The first record of page two is the 26th match, which sits at 0-based position 25 in the
        // file.
        QCOMPARE(s.record(0)->index(), std::int64_t{25});
        QVERIFY(!s.list->back_button()->isHidden());
        QVERIFY(s.list->forward_button()->isHidden());
        // The panels follow one another under the filter panel, the count under them.
        const Tsearch_record* last = s.record(4);
        // Each panel starts 11 pixels below the bottom row of the one before it; bottom() is y
        // plus height minus one.
        QVERIFY(s.record(1)->y() == s.record(0)->geometry().bottom() + 11);
        QVERIFY(s.list->footer()->y() > last->geometry().bottom());
        // The list's minimum height reaches the count line, so the scroll box can scroll down to
        // it.
        QVERIFY(s.list->minimumHeight() >= s.list->footer()->geometry().bottom());
        QTest::mouseClick(s.list->back_button(), Qt::LeftButton);
        QCOMPARE(s.list->page_text(), QStringLiteral("Page 1 of 2"));
        QCOMPARE(s.names().first(), QStringLiteral("P1 L1"));
        // Clear hides the results and empties the boxes.
        QTest::mouseClick(s.header()->clear_button(), Qt::LeftButton);
        QVERIFY(!s.list->searched());
        QVERIFY(s.list->records().empty());
        QVERIFY(s.header()->box(2)->text().isEmpty());
        QCOMPARE(s.header()->custom_name_list()->currentText(), QStringLiteral("User Defined"));
        // A refresh (back from the edit screen) repeats the kept search.
        s.list->refresh();
        QCOMPARE(s.list->records().size(), std::size_t{25});
        QCOMPARE(s.list->footer()->text(), QStringLiteral("30 Record(s) Match ( Of 32 Total )"));
    }

    // The console and the site's search find the same profiles.
    void console_and_site_find_the_same() {
        // The counters overlap so filters meet different sets: every third profile has a company
        // holding "%", every fourth a position with quotes, every fifth a city with a letter
        // outside ASCII, every second a country ending in "*".
        std::vector<Profile> profiles;
        for (int i = 1; i <= 40; ++i) {
            Profile p = person("P" + std::to_string(i), "L" + std::to_string(i));
            p.company = i % 3 == 0 ? "Acme 100%" : "Globex";
            p.position = i % 4 == 0 ? "VP \"Sales\"" : "Clerk";
            p.city = i % 5 == 0 ? "Z\xFCrich" : "Bern";
            p.country = i % 2 == 0 ? "CH*" : "DE";
            // Every seventh profile has the custom name in slot 2; every fourteenth holds "Blue"
            // under it and the others "Red".
            if (i % 7 == 0) {
                p.custom_names[2] = "color";
                p.custom_values[2] = i % 14 == 0 ? "Blue" : "Red";
            }
            if (i % 6 == 0) directory::set_skills(p, {"Welding", "Spanish"});
            profiles.push_back(p);
        }
        // profiles[3] is the fourth profile (i = 4); with its first name emptied and a title set,
        // both programs must treat a record without a first name alike.
        profiles[3].first_name.clear();
        profiles[3].title = "Dr";
        write_profiles(profiles);
        // Lists the two skills given to every sixth profile, so the skill list can offer them.
        test::write_file("Data/Profiles/DataBase/Skills.dat", "SKILL:Welding\r\nSKILL:Spanish\r\n");

        struct Filter {
            const char* name;
            // Each pair names a filter box by position and the text typed into it; the body is the
            // same search written as a URL-encoded form for mulkett.
            std::vector<std::pair<int, QString>> boxes; // box index, text
            QString skill, custom_name;
            std::string body;
        };
        // Built from the same byte as the stored cities, so the console box receives the letter
        // that the file holds.
        const QString u = QString::fromLatin1("z\xFC");
        const std::vector<Filter> filters = {
            {"everyone", {}, {}, {}, ""},
            {"first name", {{0, "p1"}}, {}, {}, "frm_firstname=p1"},
            {"percent", {{2, "100%"}}, {}, {}, "frm_company=100%25"},
            {"quote", {{3, "\"sales"}}, {}, {}, "frm_position=%22sales"},
            {"star", {{6, "h*"}}, {}, {}, "frm_country=h*"},
            {"cp1252 letter", {{4, u}}, {}, {}, "frm_city=z%FC"},
            {"two boxes", {{2, "acme"}, {6, "ch"}}, {}, {}, "frm_company=acme&frm_country=ch"},
            {"skill", {}, "span", {}, "frm_skillslist=span"},
            {"custom name and value", {{7, "blu"}}, {}, "Color", "frm_udefinedlist=Color&frm_udefinedvalue=blu"},
            {"custom name only", {}, {}, "COLOR", "frm_udefinedlist=COLOR"},
            {"value without a name", {{7, "red"}}, {}, "User Defined",
             "frm_udefinedlist=User+Defined&frm_udefinedvalue=red"},
            {"nobody", {{1, "nobody"}}, {}, {}, "frm_lastname=nobody"},
        };
        for (const Filter& f : filters) {
            // A new screen for each filter, so no text left from the previous filter takes part in
            // the search.
            SearchScreen s;
            for (const auto& [i, text] : f.boxes) s.type(i, text);
            if (!f.skill.isEmpty()) SearchScreen::type_in_list(s.header()->skill_list(), f.skill);
            if (!f.custom_name.isEmpty()) SearchScreen::type_in_list(s.header()->custom_name_list(), f.custom_name);
            s.search();
            // The "everyone" row sends an empty first name field instead of an empty body.
            const SiteResult site = site_search(f.body.empty() ? "frm_firstname=" : f.body);
            std::vector<std::int64_t> console_numbers;
            // index() is 0-based and the site's links are 1-based, so record index 0 must match
            // loadProfile(1).
            for (Tsearch_record* r : s.list->records()) console_numbers.push_back(r->index() + 1);
            QVERIFY2(console_numbers == site.numbers, f.name);
            // The first word of the footer, e.g. "30" from "30 Record(s) Match ( Of 32 Total )",
            // must begin the site's count line followed by " Employee"; rfind with position 0 can
            // only match at the start.
            const std::string matches = s.list->footer()->text().section(QLatin1Char(' '), 0, 0).toStdString();
            QVERIFY2(site.count.rfind(matches + " Employee", 0) == 0, (std::string(f.name) + ": " + site.count).c_str());
        }
    }

    void a_value_without_a_custom_name_is_ignored() {
        // The custom name sits in a different slot in each profile (0 and 4), so a name search has
        // to look at every slot.
        Profile blue = person("Ann", "Blue"), red = person("Bob", "Red");
        blue.custom_names[0] = "Color";
        blue.custom_values[0] = "Blue";
        red.custom_names[4] = "Color";
        red.custom_values[4] = "Red";
        write_profiles({blue, red, person("Cy", "None")});
        SearchScreen s;
        QCOMPARE(s.header()->custom_name_list()->currentText(), QStringLiteral("User Defined"));
        // Box 7 is the custom value box; while the name list shows "User Defined" the search
        // leaves it out, so all three profiles are listed.
        s.type(7, QStringLiteral("blue"));
        s.search();
        QCOMPARE(s.names(), (QStringList{"Ann Blue", "Bob Red", "Cy None"}));
        // Lower-case "color" matches the stored "Color", and the value "blue" still in box 7 now
        // applies, so only the first profile matches.
        SearchScreen::type_in_list(s.header()->custom_name_list(), QStringLiteral("color"));
        s.search();
        QCOMPARE(s.names(), QStringList{"Ann Blue"});
        // Opened, the list offers the names the profiles use now, after an
        // empty entry, and keeps the text it shows.
        Profile green = person("Di", "Green");
        green.custom_names[9] = "Shoe Size";
        // Written straight to the directory files, not through the screen, so the list can only
        // learn of the new name when it rereads them.
        directory::append_profile(directory::DirectoryFiles::at(Base::Console), green);
        QComboBox* names = s.header()->custom_name_list();
        names->showPopup();
        // An empty entry, then each distinct name once: "Color" is used by two profiles but listed
        // once, so three entries in all.
        QCOMPARE(names->count(), 3);
        QCOMPARE(names->itemText(1), QStringLiteral("Color"));
        QCOMPARE(names->itemText(2), QStringLiteral("Shoe Size"));
        QCOMPARE(names->currentText(), QStringLiteral("color"));
        names->hidePopup();
    }

    // In the main window: deleting the second of five listed profiles, then
    // editing the fourth, opens the right record; saving it comes back to the
    // search, which shows the change.
    void deleting_the_second_of_five_then_editing_the_fourth() {
        write_profiles({person("A", "One"), person("B", "Two"), person("C", "Three"), person("D", "Four"),
                        person("E", "Five")});
        CommandLine cl;
        // Port 0 is passed in the command line options so the test window does not take a fixed
        // port.
        cl.options.port_override = 0;
        console::TForm1 main(cl);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Page 0, inner page 0 is the search page that holds the Tsearch_list.
        main.show_page(0, 0);
        auto* list = main.findChild<Tsearch_list*>();
        QVERIFY(list);
        QTest::mouseClick(list->header()->search_button(), Qt::LeftButton);
        auto record = [list](int i) { return list->records().at(static_cast<std::size_t>(i)); };
        QCOMPARE(list->records().size(), std::size_t{5});
        // Cancel deletes nothing.
        auto cancelled = test::answer_next_message(false);
        QTest::mouseClick(record(1)->delete_button(), Qt::LeftButton);
        QCOMPARE(cancelled->caption, QStringLiteral("Delete User?"));
        QCOMPARE(cancelled->text, QStringLiteral("\n\rAre you sure you wish to delete the profile for B Two from your "
                                                 "company directory?"));
        QCOMPARE(first_names_in_file().size(), std::size_t{5});

        test::answer_next_message(true);
        QTest::mouseClick(record(1)->delete_button(), Qt::LeftButton);
        // The first name of each record still in the file shows that the second record went and
        // the others kept their order.
        QCOMPARE(first_names_in_file(), (std::vector<std::string>{"A", "C", "D", "E"}));
        QStringList names;
        for (Tsearch_record* r : list->records()) names << r->name_line();
        QCOMPARE(names, (QStringList{"A One", "C Three", "D Four", "E Five"}));
        // The count is the one of the search until the next search.
        QCOMPARE(list->footer()->text(), QStringLiteral("5 Record(s) Match ( Of 5 Total )"));

        // After the delete the fourth panel shows the profile that moved up to file index 3, so
        // the edit screen must open index 3, not the index it had before.
        QTest::mouseClick(record(3)->edit_button(), Qt::LeftButton);
        QCOMPARE(main.outer_page(), 0);
        QCOMPARE(main.inner_page(), 1);
        console::Tedit_employee_profile* edit = main.edit_employee_profile();
        QCOMPARE(edit->index(), std::int64_t{3});
        QCOMPARE(edit->profile()->to_record().first_name, std::string("E"));

        // Ok: the search repeats its page and shows the saved profile.
        auto* first = edit->profile()->findChild<QLineEdit*>();
        first->setText(QStringLiteral("Eve"));
        // Answers the "User Modified" message that Ok shows.
        test::answer_next_message(true);
        QTest::mouseClick(edit->button(QStringLiteral("Ok")), Qt::LeftButton);
        // QTRY_COMPARE polls, because the return to the search page may come only after further
        // events.
        QTRY_COMPARE(main.inner_page(), 0);
        // The repeated search counts the file anew, so the footer now says 4.
        QCOMPARE(list->records().size(), std::size_t{4});
        QCOMPARE(record(3)->name_line(), QStringLiteral("Eve Five"));
        QCOMPARE(list->footer()->text(), QStringLiteral("4 Record(s) Match ( Of 4 Total )"));
    }

    // A delete or an edit by an index that another delete has moved deletes
    // or opens nothing, says so and lists the directory as it is.
    void a_delete_or_edit_after_the_file_changed_does_nothing() {
        write_profiles({person("A", "One"), person("B", "Two"), person("C", "Three")});
        SearchScreen s;
        s.search();
        // Removing the first profile outside the screen moves every later profile down by one
        // index, while the screen still shows its old numbering.
        directory::delete_profile(directory::DirectoryFiles::at(Base::Console), 0); // elsewhere: A goes
        test::answer_next_message(true);                                           // "Are you sure ..."
        // The first answer confirms the delete; this second one catches the message saying it was
        // not done.
        auto changed = test::answer_next_message(true);
        QTest::mouseClick(s.record(1)->delete_button(), Qt::LeftButton);
        // Waits up to about a second, ten milliseconds at a time, for that second message.
        for (int i = 0; i < 100 && changed->text.isEmpty(); ++i) QTest::qWait(10);
        QVERIFY(changed->text.contains(QStringLiteral("B Two was not deleted")));
        // The profile at the stale index is not touched: the file still holds both later profiles.
        QCOMPARE(first_names_in_file(), (std::vector<std::string>{"B", "C"}));
        QCOMPARE(s.names(), (QStringList{"B Two", "C Three"}));
        QCOMPARE(s.list->footer()->text(), QStringLiteral("2 Record(s) Match ( Of 2 Total )"));

        // The same for an edit: nothing opens while the place holds another record.
        directory::delete_profile(directory::DirectoryFiles::at(Base::Console), 0); // elsewhere: B goes
        QSignalSpy edits(s.list, &Tsearch_list::edit_requested);
        auto not_opened = test::answer_next_message(true);
        QTest::mouseClick(s.record(1)->edit_button(), Qt::LeftButton);
        QVERIFY(not_opened->text.contains(QStringLiteral("C Three was not opened")));
        QCOMPARE(edits.size(), 0);
        QCOMPARE(s.names(), QStringList{"C Three"});
        // After the relisting the one panel carries index 0, so edit_requested is emitted with 0.
        QTest::mouseClick(s.record(0)->edit_button(), Qt::LeftButton);
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.at(0).at(0).toLongLong(), qint64{0});
    }

    void expanding_one_result_collapses_the_other() {
        Profile a = person("Ann", "Able");
        // The middle name shows as its first letter with a period and keeps its case, e.g.
        // "quincy" gives "q.".
        a.middle_name = "quincy";
        a.birth_day = 12;
        // Months are stored from 0, so 2 is shown as March.
        a.birth_month = 2;
        a.birth_year = 1975;
        a.company = "Acme";
        // The address is split at its CR LF pairs into separate detail lines.
        a.address = "1 Main St\r\nSuite 5";
        a.city = "Bern";
        a.state = "BE";
        a.country = "CH";
        a.zip_code = "3000";
        // Phone format 5 with only the fifth part set; the detail line shows that part alone.
        a.work_phone = {5, {"", "", "", "", "555-1234"}};
        directory::set_skills(a, {"Welding", "Spanish"});
        a.custom_names[1] = "Color";
        a.custom_values[1] = "Blue";
        write_profiles({a, person("Bob", "Baker")});
        SearchScreen s;
        s.search();
        Tsearch_record* first = s.record(0);
        Tsearch_record* second = s.record(1);
        QCOMPARE(first->name_line(), QStringLiteral("Ann q. Able"));
        QCOMPARE(first->height(), Tsearch_record::kCollapsedHeight);
        QTest::mouseClick(first->details_button(), Qt::LeftButton);
        QVERIFY(first->expanded());
        QVERIFY(first->height() > Tsearch_record::kCollapsedHeight);
        QCOMPARE(first->detail_lines(),
                 (QStringList{"Company : Acme", "Address :", "1 Main St", "Suite 5", "Bern, BE, CH", "3000",
                              "Work Phone : 555-1234", "BirthDay : March 12, 19--", "Skills :", "- Welding",
                              "- Spanish", "Color : Blue"}));
        // The expanded panel grew, and the next one moved below its new bottom.
        QVERIFY(second->y() > first->geometry().bottom());
        QTest::mouseClick(second->details_button(), Qt::LeftButton);
        QVERIFY(second->expanded());
        // Expanding the second panel collapses the first back to kCollapsedHeight; only one panel
        // is open at a time.
        QVERIFY(!first->expanded());
        QCOMPARE(first->height(), Tsearch_record::kCollapsedHeight);
        QTest::mouseClick(second->details_button(), Qt::LeftButton);
        QVERIFY(!second->expanded());
    }

    // E-mail opens as mailto with the address alone; web sites open only for
    // http, https, ftp and mailto, anything else is shown as text.
    void links_open_only_safe_addresses() {
        Profile a = person("Ann", "Able"), b = person("Bob", "Baker"), c = person("Cy", "Cole");
        // The whole address, including the part after "?", must end up as the mailto path, not as
        // a query.
        a.email = "ann@example.com?attach=/etc/passwd";
        a.web_site = "https://example.com/ann";
        b.web_site = "javascript:alert(1)";
        c.web_site = "http://";
        write_profiles({a, b, c});
        SearchScreen s;
        s.search();
        QTest::mouseClick(s.record(0)->email_link(), Qt::LeftButton);
        // QTRY_COMPARE waits, since the desktop call may arrive after the click returns.
        QTRY_COMPARE(opened_.size(), 1);
        QCOMPARE(opened_.at(0).scheme(), QStringLiteral("mailto"));
        QCOMPARE(opened_.at(0).path(), QStringLiteral("ann@example.com?attach=/etc/passwd"));
        QVERIFY(!opened_.at(0).hasQuery());
        QTest::mouseClick(s.record(0)->details_button(), Qt::LeftButton);
        QTest::mouseClick(s.record(0)->web_link(), Qt::LeftButton);
        QTRY_COMPARE(opened_.size(), 2);
        QCOMPARE(opened_.at(1), QUrl(QStringLiteral("https://example.com/ann")));

        QTest::mouseClick(s.record(1)->details_button(), Qt::LeftButton);
        // A javascript address gets no link: it is only shown as a detail line, and a profile
        // without e-mail gets no e-mail link either.
        QVERIFY(s.record(1)->web_link() == nullptr);
        QVERIFY(s.record(1)->detail_lines().contains(QStringLiteral("Web Site : javascript:alert(1)")));
        QVERIFY(s.record(1)->email_link() == nullptr);
        QTest::mouseClick(s.record(2)->details_button(), Qt::LeftButton);
        QVERIFY(s.record(2)->detail_lines().isEmpty());
        // Gives any late open request time to arrive before checking that none came.
        QTest::qWait(50);
        QCOMPARE(opened_.size(), 2);
    }

    // Bad files: a torn last record, a missing photograph, a photograph path
    // that leads out of the photograph folder; no profile file at all.
    void bad_files_are_read_safely() {
        SearchScreen none;
        none.search();
        // With no record file the search lists nothing and reports no pages.
        QVERIFY(none.list->records().empty());
        QCOMPARE(none.list->page_text(), QStringLiteral("Page 0 of 0"));

        Profile a = person("Ann", "Able"), b = person("Bob", "Baker"), c = person("Cy", "Cole");
        a.photograph = "Data\\Server\\SvrRoot\\Images\\Profiles\\User0.JPG";   // deleted
        b.photograph = "Data\\Server\\SvrRoot\\Images\\Profiles\\Default1.JPG"; // shipped
        c.photograph = "..\\..\\..\\elsewhere\\Default2.JPG"; // read from the photograph folder only
        // 100 extra bytes leave a torn record at the end; only the three whole records are listed
        // and counted.
        test::write_file(kMaster, record_file({a, b, c}) + std::string(100, 'x'));
        SearchScreen s;
        s.search();
        QCOMPARE(s.names(), (QStringList{"Ann Able", "Bob Baker", "Cy Cole"}));
        QCOMPARE(s.list->footer()->text(), QStringLiteral("3 Record(s) Match ( Of 3 Total )"));
        QTest::mouseClick(s.record(0)->details_button(), Qt::LeftButton);
        // The photograph file named in the first profile does not exist, so no picture box is
        // made.
        QVERIFY(s.record(0)->picture_box() == nullptr);
        QTest::mouseClick(s.record(1)->details_button(), Qt::LeftButton);
        QVERIFY(s.record(1)->picture_box() != nullptr);
        QVERIFY(!s.record(1)->picture_box()->pixmap().isNull());
        QVERIFY(s.record(1)->picture_box()->isVisible());
        QCOMPARE(s.record(1)->height(), 160); // room for the photograph under the name line
        QTest::mouseClick(s.record(2)->details_button(), Qt::LeftButton);
        QVERIFY(s.record(2)->picture_box() != nullptr);
        // Expanding the third panel collapses the second, which hides its photograph.
        QVERIFY(!s.record(1)->picture_box()->isVisible());
    }

    void every_search_control_has_a_name() {
        Profile a = person("Ann", "Able");
        a.email = "ann@example.com";
        a.web_site = "http://example.com";
        write_profiles({a});
        SearchScreen s;
        s.search();
        // Expanded first, so the link labels of the details are included in the check for names.
        QTest::mouseClick(s.record(0)->details_button(), Qt::LeftButton);
        // unnamed_controls lists every control without an accessible name; the list must be empty.
        QCOMPARE(vv::test::unnamed_controls(s.list), QStringList{});
        QCOMPARE(vv::test::accessible_name(s.record(0)->edit_button()), QStringLiteral("Edit Ann Able"));
        QCOMPARE(vv::test::accessible_name(s.record(0)->delete_button()), QStringLiteral("Delete Ann Able"));
        QCOMPARE(vv::test::accessible_name(s.record(0)->details_button()), QStringLiteral("Details of Ann Able"));
        QCOMPARE(vv::test::accessible_name(s.header()->search_button()), QStringLiteral("Search"));
        QCOMPARE(vv::test::accessible_name(s.header()->clear_button()), QStringLiteral("Clear"));
        QCOMPARE(vv::test::accessible_name(s.header()->box(0)), QStringLiteral("First Name"));
    }

    // ---- Settings ----

    void clicking_a_box_writes_the_twenty_keys() {
        // A reports-to value is set so the site page can show that line once its key is turned on.
        Profile a = person("Ann", "Able");
        a.reports_to = "Carol Chief";
        a.custom_names[0] = "Favorite Color";
        a.custom_values[0] = "Blue";
        write_profiles({a});
        // Only three keys are stored at first; ShowPage has a value that is neither TRUE nor
        // FALSE.
        test::write_file(root_->ini("directory_config.dat"),
                         test::settings_bytes({{"Company", "TRUE"}, {"Favorite Color", "TRUE"}, {"ShowPage", "yes"}}));
        auto* screen = new Tdirectory_config;
        std::unique_ptr<QWidget> box(console::in_scroll_box(screen));
        box->resize(682, 477);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QCOMPARE(vv::test::unnamed_controls(screen), QStringList{});
        QVERIFY(screen->box_of("Company")->isChecked());
        QVERIFY(!screen->box_of("ShowPage")->isChecked()); // a garbage value counts as FALSE
        QComboBox* names = screen->custom_names();
        QCOMPARE(names->currentText(), QString());
        // The custom box stays disabled until a custom name is chosen.
        QVERIFY(!screen->custom_box()->isEnabled());
        names->showPopup();
        // Choosing the stored name enables the box and checks it, because that name's key is TRUE.
        names->setCurrentIndex(names->findText(QStringLiteral("Favorite Color")));
        names->hidePopup();
        QVERIFY(screen->custom_box()->isChecked());
        // The choice survives the list's refill when it opens again.
        names->showPopup();
        // The refilled list holds the empty entry and the one custom name in use.
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->currentText(), QStringLiteral("Favorite Color"));
        names->hidePopup();

        QCheckBox* reports = screen->box_of("ReportTo");
        QCOMPARE(reports->text(), QStringLiteral("Who They Report To"));
        // Clicked 8 pixels from the left edge, where the check indicator lies.
        QTest::mouseClick(reports, Qt::LeftButton, {}, QPoint(8, reports->height() / 2));
        // One click rewrites the whole file with all 20 keys in a fixed order: the 18 fixed ones,
        // the chosen custom name, then ShowPage, which is now written as FALSE.
        QCOMPARE(test::read_file(root_->ini("directory_config.dat")),
                 test::settings_bytes({{"MiddleName", "FALSE"},
                                       {"Company", "TRUE"},
                                       {"Position", "FALSE"},
                                       {"JobDescription", "FALSE"},
                                       {"ReportTo", "TRUE"},
                                       {"Address", "FALSE"},
                                       {"HomePhone", "FALSE"},
                                       {"WorkPhone", "FALSE"},
                                       {"CellPhone", "FALSE"},
                                       {"FaxNumber", "FALSE"},
                                       {"Email", "FALSE"},
                                       {"WebSite", "FALSE"},
                                       {"ICQ", "FALSE"},
                                       {"MSNMessenger", "FALSE"},
                                       {"BirthDay", "FALSE"},
                                       {"BirthYear", "FALSE"},
                                       {"Skills", "FALSE"},
                                       {"DisplayImage", "FALSE"},
                                       {"Favorite Color", "TRUE"},
                                       {"ShowPage", "FALSE"}}));
        // The site's profile page now shows the line.
        const test::ProcessResult page = test::run_cgi(*root_, "mulkett.exe", "page=profile", "frm_index=1");
        QVERIFY(page.out.find("Reports To :</span><span class=\"profile_style2\">Carol Chief") != std::string::npos);

        // With the empty name chosen no key without a name is ever written.
        names->setCurrentIndex(0);
        QCheckBox* skills = screen->box_of("Skills");
        QTest::mouseClick(skills, Qt::LeftButton, {}, QPoint(8, skills->height() / 2));
        const std::string after = test::read_file(root_->ini("directory_config.dat"));
        // The written bytes hold no key whose name is empty, while the Skills key is written with
        // TRUE.
        QVERIFY(after.find("\xA1<>\xA1") == std::string::npos);
        QVERIFY(after.find("\xA1<Skills>\xA1\r\nTRUE\r\n") != std::string::npos);
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(DirectoryScreensTest)
#include "directory_screens_test.moc"
