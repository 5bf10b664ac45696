// The online screens as the administrator meets them: the real tree screen
// and settings screen offscreen, driven with mouse and keyboard, in a
// temporary install root; what the site then shows is asked of saphine run
// as a process, and downloads go through the console's own web server.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "console/message_windows.h"
#include "console/online/online_config.h"
#include "console/online/online_layout.h"
#include "console/online/online_panels.h"
#include "console/online/online_scroll_wrapper.h"
#include "console/online/online_tree_model.h"
#include "console/tests/accessible_names.h"
#include "console/tests/modal_windows.h"
#include "foundation/tesmon_standard_functions.h"
#include "foundation/tesmon_standard_ini.h"
#include "online/online_tree.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "testsupport/testsupport.h"
#include "webserver/tests/server_fixture.h"

namespace con = vv::console;
namespace onl = vv::online;
namespace tst = vv::test;
using onl::OnlineTree;

namespace {

// Relative path of the tree file, read byte for byte to check that refused edits leave it
// untouched.
const char *const kTree = "Data/Online/StructureData/tv2.dat";

// root; Docs holding a file; a link at the top.
OnlineTree docs_tree() {
    // Node indexes are 0 root, 1 Docs, 2 Plan, 3 Search. Tests rely on these, for example the
    // hidden flag read at index 1 and showNode(3) for the link.
    OnlineTree t;
    t.add_top_level(onl::root_text());
    const std::size_t docs = t.add_child(0, onl::folder_text("Docs", false));
    t.add_child(docs, onl::file_text("Plan", "Data\\Online\\OnlineFiles\\File7.txt", "", "plan.txt", "",
                                     "5 bytes", ""));
    t.add_child(0, onl::link_text("Search", "www.example.com", "Defaultlink.bmp", "Defaultlink.gif", ""));
    return t;
}

OnlineTree stored() {
    // Reads back what the screen wrote, so assertions check the file rather than the shown tree.
    return onl::load_tree(vv::Base::Console);
}

std::size_t find(const OnlineTree &t, const std::string &name) {
    // Gives the first node with exactly that name, or npos when there is none.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t.value(i, "name") == name)
            return i;
    return OnlineTree::npos;
}

} // namespace

class OnlineScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<tst::InstallRoot> root_;
    std::unique_ptr<tst::InFolder> in_root_;
    std::unique_ptr<con::Tonline_layout> screen_;
    std::vector<std::string> notices_;
    QString next_choice_;

    void open_screen(const OnlineTree &tree) {
        // Saving first makes the screen read this tree when it opens.
        onl::save_tree(vv::Base::Console, tree);
        open_screen();
    }
    void open_screen() {
        // Notices the screen reports collect in notices_. The file chooser hook returns
        // next_choice_, so a test sets it before clicking a load button.
        screen_ =
            std::make_unique<con::Tonline_layout>([this](const std::string &t) { notices_.push_back(t); });
        screen_->set_file_chooser([this](QWidget *, const std::string &) { return next_choice_; });
        screen_->resize(1000, 700);
        screen_->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
    }
    con::Tonline_scroll_wrapper *editor() { return screen_->editor(); }

    // A click on the node named `name` in the shown tree.
    void click_node(const std::string &name) {
        QTreeView *view = screen_->tree_view();
        // The index comes from the model's own tree, so a name missing there fails with the name
        // as the message.
        const QModelIndex index = screen_->model()->index_of(find(screen_->model()->tree(), name));
        QVERIFY2(index.isValid(), name.c_str());
        // Scrolling first brings the row into the viewport; in the large tree a node can lie below
        // the visible part, and a click at its rectangle would miss.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        // Confirms that the click really selected the node.
        QCOMPARE(screen_->selected_node(), find(screen_->model()->tree(), name));
    }
    static void type_into(QLineEdit *edit, const QString &text) {
        // Select all, then Delete, so the new text replaces the old through key events, as a
        // user's edit would.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void click(QAbstractButton *b) {
        QVERIFY(b->isVisible());
        // A check box answers on its box and caption, at its left.
        const bool check = qobject_cast<QCheckBox *>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, check ? QPoint(8, b->height() / 2) : b->rect().center());
    }
    // A file to publish, outside the install root.
    QString source_file(const std::string &name, const std::string &bytes) {
        // The source folder sits beside the install root and is named by process id, so published
        // files come from outside the root.
        const std::string path = *root_ / ("../" + std::string("src-") + std::to_string(::getpid()));
        ::mkdir(path.c_str(), 0755);
        tst::write_file(path + "/" + name, bytes);
        // Recorded so that cleanup unlinks the file.
        sources_.push_back(path + "/" + name);
        return vv::qt::native_to_qstring(path + "/" + name);
    }
    std::vector<std::string> sources_;

    // Adds a file through the file panel below the selected node.
    void publish(const QString &source, const QString &display = {}) {
        click(screen_->add_file_button());
        con::Tonline_file *panel = editor()->file_panel();
        // next_choice_ must be set before the load click, which asks the chooser hook. An empty
        // display leaves the name edit as the load left it.
        next_choice_ = source;
        click(panel->file_load_button());
        if (!display.isEmpty())
            type_into(panel->name_edit(), display);
        click(panel->store_button());
    }

  private slots:
    void init() {
        // Each case gets a fresh install root with the site program and runs inside it, so
        // relative data paths resolve there. Settings start emptied.
        root_ = std::make_unique<tst::InstallRoot>(std::vector<std::string>{VV_PROGRAM_SAPHINE});
        in_root_ = std::make_unique<tst::InFolder>(root_->path());
        vv::reset_settings_store();
        notices_.clear();
    }
    void cleanup() {
        // The screen is destroyed first, while the working folder still exists. The root goes
        // last, after leaving it.
        screen_.reset();
        in_root_.reset();
        for (const std::string &s : sources_)
            ::unlink(s.c_str());
        sources_.clear();
        root_.reset();
    }

    // Adding at a file node puts the new node into that file's folder, at level 2.
    void link_added_at_a_file_lands_in_its_folder() {
        open_screen(docs_tree());
        click_node("Plan");
        QCOMPARE(editor()->shown_panel(), static_cast<con::Tonline_panel *>(editor()->file_panel()));
        click(screen_->add_url_button());
        con::Tonline_link *link = editor()->link_panel();
        QCOMPARE(link->heading()->text(), QStringLiteral("Add Online URL"));
        type_into(link->name_edit(), QStringLiteral("Atlas"));
        type_into(link->url_edit(), QStringLiteral("mailto:office@example.com"));
        click(link->store_button());
        const OnlineTree t = stored();
        const std::size_t atlas = find(t, "Atlas");
        QVERIFY(atlas != OnlineTree::npos);
        QCOMPARE(t.parent(atlas), find(t, "Docs"));
        QCOMPARE(t.node_at(atlas).level, 2);
        QCOMPARE(t.value(atlas, "url"), std::string("mailto:office@example.com")); // kept as typed
        QCOMPARE(t.value(atlas, "filenamegif"), std::string("Defaultlink.gif"));
        // Storing a link also publishes its default web icon under the server images, with the
        // icon_ prefix.
        QVERIFY(tst::exists(*root_ / "Data/Server/SvrRoot/Images/Online/icon_Defaultlink.gif"));
        QVERIFY(!editor()->shown_panel()); // stored: the panel closes
        // The shown tree is the file's: sorted, node for node.
        QCOMPARE(screen_->model()->tree().serialize(), t.serialize());
        // Siblings sort by name, so Atlas lands directly before Plan.
        QVERIFY(t.value(atlas + 1, "name") == "Plan"); // Atlas sorts before Plan
        // Shown again as typed, not turned into an http address.
        click_node("Atlas");
        QCOMPARE(link->url_edit()->text(), QStringLiteral("mailto:office@example.com"));
    }

    void renaming_zeta_to_alpha_moves_it_first() {
        // Folders 1 to 3 are Beta, Gamma and Zeta; Inside is added under node 3, which is Zeta.
        OnlineTree t;
        t.add_top_level(onl::root_text());
        for (const char *n : {"Beta", "Gamma", "Zeta"})
            t.add_child(0, onl::folder_text(n, false));
        t.add_child(3, onl::folder_text("Inside", false));
        open_screen(t);
        click_node("Zeta");
        con::Tonline_directory *panel = editor()->directory_panel();
        QCOMPARE(panel->heading()->text(), QStringLiteral("Modify Online Directory"));
        QCOMPARE(panel->store_button()->text(), QStringLiteral("  Apply  "));
        type_into(panel->name_edit(), QStringLiteral("Alpha"));
        click(panel->store_button());
        const OnlineTree after = stored();
        QCOMPARE(after.value(1, "name"), std::string("Alpha"));
        QCOMPARE(after.value(1, "sort"), std::string("Alpha!"));
        QCOMPARE(after.value(2, "name"), std::string("Inside")); // its subtree moved with it
        QCOMPARE(after.value(3, "name"), std::string("Beta"));
        QCOMPARE(after.value(4, "name"), std::string("Gamma"));
        // The shown tree is refreshed to match the file after the move.
        QCOMPARE(screen_->model()->tree().serialize(), after.serialize());
    }

    // Editing only the notes must keep the stored copy, its file name and both icons. In a fresh
    // root the first copy and the first icon each get number 0.
    void editing_notes_keeps_copy_and_icons() {
        open_screen(docs_tree());
        click_node("Docs");
        publish(source_file("report.txt", "hello"), QStringLiteral("Report"));
        OnlineTree t = stored();
        const std::size_t report = find(t, "Report");
        QVERIFY(report != OnlineTree::npos);
        const std::string filename = t.value(report, "filename"), icon = t.value(report, "icon"),
                          gif = t.value(report, "filenamegif");
        QCOMPARE(filename, std::string("Data\\Online\\OnlineFiles\\File0.txt"));
        QCOMPARE(icon, std::string("online0.BMP"));
        QCOMPARE(gif, std::string("online0.GIF"));
        QCOMPARE(t.value(report, "ofilename"), std::string("report.txt"));
        QCOMPARE(t.value(report, "fsize"), std::string("5 bytes"));
        // The icons: console bitmap and site GIF at 32 by 32, the tree's GIF at 16 by 16.
        QCOMPARE(QImage(QString::fromStdString(*root_ / "Data/Online/Images/online0.BMP")).size(),
                 QSize(32, 32));
        QCOMPARE(
            QImage(QString::fromStdString(*root_ / "Data/Server/SvrRoot/Images/Online/online0.GIF")).size(),
            QSize(32, 32));
        QCOMPARE(QImage(QString::fromStdString(*root_ / "Data/Server/SvrRoot/Images/Online/icon_online0.GIF"))
                     .size(),
                 QSize(16, 16));

        click_node("Report");
        con::Tonline_file *panel = editor()->file_panel();
        QCOMPARE(panel->file_name_line()->text(), QStringLiteral("File Name : report.txt *"));
        QCOMPARE(panel->file_size_line()->text(), QStringLiteral("File Size : 5 bytes"));
        panel->notes_edit()->setFocus();
        QTest::keyClicks(panel->notes_edit(), QStringLiteral("a b&c"));
        click(panel->store_button());
        t = stored();
        const std::size_t again = find(t, "Report");
        // Notes are stored form-encoded: a blank becomes + and & becomes %26.
        QCOMPARE(t.value(again, "notes"), std::string("a+b%26c"));
        QCOMPARE(t.value(again, "filename"), filename);
        QCOMPARE(t.value(again, "icon"), icon);
        QCOMPARE(t.value(again, "filenamegif"), gif);
        // The copy still holds the original bytes, so modifying did not copy the file again.
        QCOMPARE(tst::read_file(*root_ / "Data/Online/OnlineFiles/File0.txt"), std::string("hello"));
    }

    void hidden_folder_keeps_contents_and_unhiding_shows_them() {
        open_screen(docs_tree());
        // Runs the site program as CGI with an empty query and keeps its output. The checks look
        // for showNode(n) in it to tell whether node n is on the page.
        auto site = [this] { return tst::run_cgi(*root_, "saphine.exe", "").out; };
        QVERIFY(site().find("showNode(2)") != std::string::npos); // the file inside Docs
        click_node("Docs");
        // The click toggles the check box; storing writes TRUE.
        click(editor()->directory_panel()->hidden_check());
        click(editor()->directory_panel()->store_button());
        OnlineTree t = stored();
        QCOMPARE(t.value(1, "hidden"), std::string("TRUE"));
        QCOMPARE(t.value(2, "name"), std::string("Plan")); // still in the file
        QVERIFY(site().find("showNode(2)") == std::string::npos);
        // Hiding removes only Docs' contents from the page; the link is still found at index 3.
        QVERIFY(site().find("showNode(3)") != std::string::npos); // the link keeps its index
        click_node("Docs");
        QVERIFY(editor()->directory_panel()->hidden_check()->isChecked());
        click(editor()->directory_panel()->hidden_check());
        click(editor()->directory_panel()->store_button());
        QCOMPARE(stored().value(1, "hidden"), std::string("FALSE"));
        QVERIFY(site().find("showNode(2)") != std::string::npos);
    }

    // A folder holding a published copy is deleted, declined once and then confirmed.
    void deleting_a_folder_leaves_its_copies() {
        open_screen(docs_tree());
        click_node("Docs");
        publish(source_file("keep.bin", "12345"), QStringLiteral("Keep"));
        QVERIFY(tst::exists(*root_ / "Data/Online/OnlineFiles/File0.bin"));
        click_node("Docs");
        QCOMPARE(screen_->delete_button()->text(), QStringLiteral(" Delete Folder "));
        // Cancel keeps everything.
        auto asked = tst::answer_next_message(false);
        click(screen_->delete_button());
        QCOMPARE(asked->caption, QStringLiteral("Delete Folder?"));
        // Five nodes: the four of docs_tree plus Keep.
        QCOMPARE(stored().size(), std::size_t{5});
        // OK removes the folder with all it holds, the stored copy stays.
        asked = tst::answer_next_message(true);
        // The panel's own delete button leads to the same question as the screen's.
        click(editor()->directory_panel()->delete_button());
        QCOMPARE(asked->caption, QStringLiteral("Delete Folder?"));
        const OnlineTree t = stored();
        // Root and Search remain; Docs, Plan and Keep went together.
        QCOMPARE(t.size(), std::size_t{2});
        QCOMPARE(find(t, "Keep"), OnlineTree::npos);
        QCOMPARE(tst::read_file(*root_ / "Data/Online/OnlineFiles/File0.bin"), std::string("12345"));
        QVERIFY(tst::exists(*root_ / "Data/Online/Images/online0.BMP"));
        QCOMPARE(notices_, std::vector<std::string>{"Deleted Folder."});
        QVERIFY(!editor()->shown_panel());
    }

    void delete_key_asks_and_spares_the_root() {
        open_screen(docs_tree());
        click_node("Online Root");
        // The root opens no panel and hides the delete button, but the Delete key still brings up
        // a refusal.
        QVERIFY(!screen_->delete_button()->isVisible());
        QVERIFY(!editor()->shown_panel());
        auto seen = tst::answer_next_message();
        QTest::keyClick(screen_->tree_view(), Qt::Key_Delete);
        QCOMPARE(seen->caption, QStringLiteral("Cannot Delete Root"));
        QCOMPARE(seen->text,
                 QStringLiteral("\n\rYou cannot delete your online root.  Please delete its contents "
                                "individually."));
        click_node("Search");
        QCOMPARE(screen_->delete_button()->text(), QStringLiteral(" Delete URL "));
        // Confirming with true deletes the link and reports one notice.
        seen = tst::answer_next_message(true);
        QTest::keyClick(screen_->tree_view(), Qt::Key_Delete);
        QCOMPARE(seen->caption, QStringLiteral("Delete URL?"));
        QCOMPARE(seen->text, QStringLiteral("\n\rAre you sure you want to delete the selected URL?"));
        QCOMPARE(find(stored(), "Search"), OnlineTree::npos);
        QCOMPARE(notices_, std::vector<std::string>{"Deleted URL."});
    }

    void published_file_downloads_through_the_server() {
        std::string bytes;
        // A 70000-byte body that is not text checks that the download comes back byte for byte.
        for (int i = 0; i < 70000; ++i)
            bytes += static_cast<char>((i * 7919) % 256);
        // A name with blanks, quotes and a cp1252 letter; a stored File0.xls is never replaced.
        tst::write_file(*root_ / "Data/Online/OnlineFiles/File0.xls", "older");
        open_screen(docs_tree());
        click_node("Online Root");
        publish(source_file("Budget 2002 'final' \xC3\xA9.xls", bytes), QStringLiteral("Budget"));
        QCOMPARE(tst::read_file(*root_ / "Data/Online/OnlineFiles/File0.xls"), std::string("older"));
        const OnlineTree t = stored();
        const std::size_t node = find(t, "Budget");
        QCOMPARE(t.value(node, "filename"), std::string("Data\\Online\\OnlineFiles\\File1.xls"));
        // The stored original name differs from the source path's bytes in its last letter. The
        // download header below gives back that stored form.
        QCOMPARE(t.value(node, "ofilename"), std::string("Budget 2002 'final' \xE9.xls"));
        QCOMPARE(t.value(node, "fsize"), std::string("70.0 k"));

        // Starts the console's web server from the install root. If it does not come online, its
        // error output becomes the failure message.
        tst::ServerProcess server(*root_, {"/r", "0", "127.0.0.1"}, VV_PROGRAM_QUORL_P1_V1);
        QVERIFY2(server.online(), server.err().c_str());
        // The download page takes the node index in the form field frm_node.
        const std::string body = "frm_node=" + std::to_string(node);
        const tst::Answer a =
            tst::fetch(server.port(), "POST /cgi-bin/saphine.exe?page=getfile HTTP/1.0\r\n"
                                      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                          std::to_string(body.size()) + "\r\n\r\n" + body);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.header("Content-Disposition"),
                 std::string("attachment;filename=Budget 2002 'final' \xE9.xls"));
        QVERIFY(a.body == bytes);
    }

    // Each refused value brings an alert with its own caption, keeps the link panel open with the
    // typed address, and writes nothing. Script schemes are refused in mixed case, after leading
    // blanks and with a tab inside.
    void refused_names_and_addresses_leave_the_panel_open() {
        open_screen(docs_tree());
        const std::string before = tst::read_file(*root_ / kTree);
        click_node("Online Root");
        click(screen_->add_url_button());
        con::Tonline_link *link = editor()->link_panel();
        struct Case {
            QString name, url, caption;
        };
        const Case cases[] = {
            {QStringLiteral("  "), QStringLiteral("www.example.com"),
             QStringLiteral("Display Name Required")},
            {QStringLiteral("Bad"), QStringLiteral(" "), QStringLiteral("URL Required")},
            {QStringLiteral("Bad"), QStringLiteral("javascript:alert(1)"), QStringLiteral("URL Required")},
            {QStringLiteral("Bad"), QStringLiteral("  JavaScript:alert(1)"), QStringLiteral("URL Required")},
            {QStringLiteral("Bad"), QStringLiteral("java\tscript:alert(1)"), QStringLiteral("URL Required")},
            {QStringLiteral("Bad"), QStringLiteral("vbscript:msgbox"), QStringLiteral("URL Required")},
            {QStringLiteral("Bad"), QStringLiteral("DATA:text/html,<b>x</b>"),
             QStringLiteral("URL Required")},
        };
        for (const Case &c : cases) {
            link->name_edit()->setText(c.name);
            link->url_edit()->setText(c.url);
            // A fresh answer is armed before each click, because every click raises one message.
            auto seen = tst::answer_next_message();
            click(link->store_button());
            QCOMPARE(seen->caption, c.caption);
            QCOMPARE(editor()->shown_panel(), static_cast<con::Tonline_panel *>(link));
            QCOMPARE(link->url_edit()->text(), c.url);
        }
        QCOMPARE(tst::read_file(*root_ / kTree), before);

        // A new folder stored with an empty name is refused.
        click(screen_->new_folder_button());
        auto seen = tst::answer_next_message();
        click(editor()->directory_panel()->store_button());
        QCOMPARE(seen->caption, QStringLiteral("Folder Name Required"));

        // With a name typed but no file chosen, the file alert comes; with the name cleared, the
        // name alert comes, so the name is checked before the file.
        click(screen_->add_file_button());
        type_into(editor()->file_panel()->name_edit(), QStringLiteral("Nothing chosen"));
        seen = tst::answer_next_message();
        click(editor()->file_panel()->store_button());
        QCOMPARE(seen->caption, QStringLiteral("File Required"));
        editor()->file_panel()->name_edit()->clear();
        seen = tst::answer_next_message();
        click(editor()->file_panel()->store_button());
        QCOMPARE(seen->caption, QStringLiteral("Display Name Required"));
        QCOMPARE(seen->text,
                 QStringLiteral("\n\rYou must enter a valid display name for the file you are adding.\n\r"
                                "For example, if you where adding \"budget2002_ver1.xls\", you could "
                                "enter \"Budget Excel\" as a display name."));
        // The tree file is compared whole, so even a partial write would fail here.
        QCOMPARE(tst::read_file(*root_ / kTree), before);
    }

    void view_opens_the_typed_address_but_never_a_script() {
        open_screen(docs_tree());
        click_node("Search");
        con::Tonline_link *link = editor()->link_panel();
        QStringList opened;
        link->set_url_opener([&opened](const QString &url) { opened << url; });
        QCOMPARE(link->url_edit()->text(), QStringLiteral("http://www.example.com"));
        click(link->view_button());
        type_into(link->url_edit(), QStringLiteral("javascript:alert(1)"));
        // The script address reaches no opener, so only one address is recorded.
        click(link->view_button());
        QCOMPARE(opened, QStringList{QStringLiteral("http://www.example.com")});
    }

    void a_tree_of_five_thousand_nodes_is_shown_and_changed() {
        // 50 folders, each with 99 links, plus the root: 1 + 50 × 100 = 5001 nodes.
        OnlineTree t;
        t.add_top_level(onl::root_text());
        for (int f = 0; f < 50; ++f) {
            const std::size_t folder =
                t.add_child(0, onl::folder_text("Folder " + std::to_string(1000 + f), false));
            for (int l = 0; l < 99; ++l)
                t.add_child(folder, onl::link_text("Link " + std::to_string(1000 + l), "www.example.com", "",
                                                   "", ""));
        }
        t.sort_siblings();
        QCOMPARE(t.size(), std::size_t{5001});
        open_screen(t);
        // index(0, 0) is the root, which holds the 50 folders.
        QCOMPARE(screen_->model()->rowCount(screen_->model()->index(0, 0)), 50);
        click_node("Online Root");
        click(screen_->new_folder_button());
        type_into(editor()->directory_panel()->name_edit(), QStringLiteral("Annual Reports"));
        click(editor()->directory_panel()->store_button());
        const OnlineTree after = stored();
        QCOMPARE(after.size(), std::size_t{5002});
        // Annual Reports sorts before every Folder name, so it becomes node 1.
        QCOMPARE(after.value(1, "name"), std::string("Annual Reports"));
        QCOMPARE(screen_->model()->rowCount(screen_->model()->index(0, 0)), 51);
    }

    void names_cannot_break_the_tree_file() {
        open_screen(docs_tree());
        click_node("Online Root");
        click(screen_->add_url_button());
        con::Tonline_link *link = editor()->link_panel();
        // Markup, the character U+00A1 and a 500-character run must not break the line format;
        // U+00A1 reads back as '!' in both the name and the address.
        const QString name = QStringLiteral("<b>A</b> \u00A1Hola\u00A1 ") + QString(500, QLatin1Char('x'));
        link->name_edit()->setText(name);
        link->url_edit()->setText(QStringLiteral("www.example.com/a\u00A1b"));
        click(link->store_button());
        const OnlineTree t = stored(); // reads back whole
        // Five nodes, the four of docs_tree and the new link, so nothing was split into extra
        // nodes.
        QCOMPARE(t.size(), std::size_t{5});
        const std::size_t node = find(t, "<b>A</b> !Hola! " + std::string(500, 'x'));
        QVERIFY(node != OnlineTree::npos);
        QCOMPARE(t.value(node, "url"), std::string("www.example.com/a!b"));
        QCOMPARE(t.value(node, "type"), std::string("link"));
    }

    // A missing path is ignored without an alert; an unreadable one brings an alert. Neither
    // leaves a file in the stored files folder.
    void unreadable_or_vanished_files_are_not_published() {
        open_screen(docs_tree());
        click_node("Online Root");
        click(screen_->add_file_button());
        con::Tonline_file *panel = editor()->file_panel();
        next_choice_ = vv::qt::native_to_qstring(*root_ / "no-such-file.doc");
        click(panel->file_load_button()); // ignored
        QCOMPARE(panel->file_name_line()->text(), QStringLiteral("File Name : N.A."));
        // Skipped when running as root, which can read the file despite mode 0.
        if (::geteuid() != 0) {
            const QString locked = source_file("locked.doc", "secret");
            ::chmod(vv::qt::qstring_to_native(locked).c_str(), 0);
            next_choice_ = locked;
            auto seen = tst::answer_next_message();
            click(panel->file_load_button());
            QCOMPARE(seen->caption, QStringLiteral("Online Resources"));
            QCOMPARE(panel->file_name_line()->text(), QStringLiteral("File Name : N.A."));
        }
        // Nothing of a copy is left in the stored files.
        for (const std::string &name : vv::platform::list_folder("Data\\Online\\OnlineFiles"))
            QFAIL(name.c_str());
    }

    void an_icon_picture_becomes_the_icon_and_a_non_picture_is_refused() {
        open_screen(docs_tree());
        click_node("Search");
        con::Tonline_link *link = editor()->link_panel();
        QImage picture(64, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const std::string gif = *root_ / "../pic.gif";
        sources_.push_back(gif);
        // Saved as a GIF when writing GIF works; otherwise PNG contents are written under the .gif
        // name.
        QVERIFY(picture.save(QString::fromStdString(gif), "GIF") ||
                picture.save(QString::fromStdString(gif), "PNG"));
        next_choice_ = QString::fromStdString(gif);
        click(link->icon_load_button());
        // Link icons take the urlicon prefix and number 0 in a fresh root.
        QCOMPARE(link->icon(), std::string("urlicon0.BMP"));
        QCOMPARE(link->filenamegif(), std::string("urlicon0.GIF"));
        QVERIFY(!link->icon_picture()->pixmap().isNull());
        next_choice_ = source_file("notes.txt", "not a picture");
        auto seen = tst::answer_next_message();
        click(link->icon_load_button());
        QCOMPARE(seen->caption, QStringLiteral("Icon Not Loaded"));
        // The refused picture leaves the earlier icon in place.
        QCOMPARE(link->icon(), std::string("urlicon0.BMP"));
        click(link->store_button());
        const QImage web(
            QString::fromStdString(*root_ / "Data/Server/SvrRoot/Images/Online/icon_urlicon0.GIF"));
        // The web icon is shrunk to 16 by 16 and keeps the red fill at its centre.
        QCOMPARE(web.size(), QSize(16, 16));
        QCOMPARE(QColor(web.pixel(8, 8)), QColor(Qt::red));
        click_node("Search");
        click(link->icon_reset_button());
        click(link->store_button());
        // Reset empties the stored icon value.
        QCOMPARE(stored().value(find(stored(), "Search"), "icon"), std::string());
    }

    void a_broken_tree_file_is_reported_and_left_whole() {
        // The root is followed by a level-2 line with no level-1 parent. The screen reports it,
        // shows no rows, opens no panel and leaves the file as it was.
        const std::string broken = onl::root_text() + "\r\n\t\t" + onl::folder_text("X", false) + "\r\n";
        tst::write_file(*root_ / kTree, broken);
        auto seen = tst::answer_next_message();
        open_screen();
        QCOMPARE(seen->caption, QStringLiteral("Online Resources"));
        QVERIFY(seen->text.contains(QStringLiteral("Invalid level (2) for item")));
        QCOMPARE(screen_->model()->rowCount(), 0);
        click(screen_->new_folder_button());
        QVERIFY(!editor()->shown_panel());
        QCOMPARE(tst::read_file(*root_ / kTree), broken);
    }

    void changes_apply_to_the_file_as_it_is_on_disk() {
        open_screen(docs_tree());
        click_node("Docs");
        // Another console adds a folder after this screen read the file.
        OnlineTree other = stored();
        other.add_child(0, onl::folder_text("Other", false));
        other.sort_siblings();
        onl::save_tree(vv::Base::Console, other);
        click(screen_->new_folder_button());
        type_into(editor()->directory_panel()->name_edit(), QStringLiteral("Mine"));
        click(editor()->directory_panel()->store_button());
        OnlineTree t = stored();
        QVERIFY(find(t, "Other") != OnlineTree::npos);
        QCOMPARE(t.parent(find(t, "Mine")), find(t, "Docs"));
        // The node being edited was changed elsewhere: nothing is overwritten.
        click_node("Search");
        OnlineTree renamed = stored();
        renamed.set_text(find(renamed, "Search"), onl::link_text("Search2", "www.example.org", "", "", ""));
        onl::save_tree(vv::Base::Console, renamed);
        type_into(editor()->link_panel()->name_edit(), QStringLiteral("Mine too"));
        auto seen = tst::answer_next_message();
        click(editor()->link_panel()->store_button());
        QCOMPARE(seen->caption, QStringLiteral("Online Resources"));
        t = stored();
        QVERIFY(find(t, "Search2") != OnlineTree::npos);
        QCOMPARE(find(t, "Mine too"), OnlineTree::npos);
        QCOMPARE(screen_->model()->tree().serialize(), t.serialize());
    }

    void settings_screen_writes_show_page() {
        con::Tonline_config config;
        config.show();
        QVERIFY(QTest::qWaitForWindowExposed(&config));
        // The click writes ShowPage at once. Resetting the settings store makes the next read come
        // from the file.
        const bool was = config.show_page_check()->isChecked();
        QTest::mouseClick(config.show_page_check(), Qt::LeftButton);
        vv::reset_settings_store();
        QCOMPARE(vv::setting_in("Data\\ProgData\\Configuration\\INI\\online_config.dat", "ShowPage"),
                 std::string(was ? "FALSE" : "TRUE"));
        QVERIFY(vv::test::unnamed_controls(&config).isEmpty());
    }

    void every_control_is_named() {
        open_screen(docs_tree());
        // Every control on the screen must carry a name; the unnamed ones are listed in the
        // failure.
        const QStringList unnamed = vv::test::unnamed_controls(screen_.get());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QCOMPARE(vv::test::accessible_name(screen_->tree_view()),
                 QStringLiteral("Online Resources"));
        click_node("Docs");
        QCOMPARE(vv::test::accessible_name(editor()->directory_panel()->name_edit()),
                 QStringLiteral("Directory Name"));
        QCOMPARE(vv::test::accessible_name(editor()->directory_panel()->store_button()),
                 QStringLiteral("Apply"));
        QCOMPARE(vv::test::accessible_name(screen_->delete_button()),
                 QStringLiteral("Delete Folder"));
        click(screen_->add_file_button());
        QCOMPARE(vv::test::accessible_name(editor()->file_panel()->store_button()),
                 QStringLiteral("Add File"));
        QCOMPARE(vv::test::accessible_name(editor()->file_panel()->name_edit()),
                 QStringLiteral("File Display Name"));
        QCOMPARE(vv::test::accessible_name(editor()->link_panel()->url_edit()),
                 QStringLiteral("URL"));
    }
};

QTEST_MAIN(OnlineScreensTest)
#include "online_screens_test.moc"
