// Takes the pictures of the online screens for the documentation: run in an
// install root under a display (take_screenshots.sh uses Xvfb). Fills the
// tree with folders, links and published files first. Usage:
//   online_screenshots OUTPUT_FOLDER
#include <QApplication>
#include <arpa/inet.h>

#include "console/online/online_icons.h"
#include "console/online/online_layout.h"
#include "console/online/online_tree_model.h"
#include "console/quorl_u1_v1.h"
#include "console/screenshots/screenshot_parts.h"
#include "online/online_tree.h"
#include "platform/qt/qt_text.h"
#include "testsupport/testsupport.h"

using namespace vv;
using namespace vv::console;

namespace {

// Publishes `bytes` as the file `name` below `parent`, as the file panel does.
void publish(online::OnlineTree &t, std::size_t parent, const char *display, const std::string &folder,
             const char *name, const std::string &bytes, const char *notes) {
    // The source is written into the temporary folder, then store_copy copies it into the stored
    // files. The node records the copy's filename and size, the original name and both icons.
    const std::string source = folder + "/" + name;
    test::write_file(source, bytes);
    const online::StoredCopy copy = online::store_copy(Base::Console, source, name);
    // The file's type icon is saved as a console bitmap with the prefix "online" and then as a web
    // icon, so the site has the GIF the node names.
    const NodeIcon icon = save_node_icon(file_type_icon(qt::native_to_qstring(source)), "online");
    save_web_icon(icon.icon, icon.filenamegif);
    t.add_child(parent, online::file_text(display, copy.filename, icon.filenamegif, name, icon.icon,
                                          online::size_text(copy.size), notes));
}

void seed() {
    // sources must outlive the update_tree callback, because publish writes and copies from its
    // folder there.
    test::TempDir sources;
    online::update_tree(Base::Console, [&](online::OnlineTree &t) {
        // Node 0 is the existing root. add_child returns the new node's index, which serves as the
        // parent for deeper nodes.
        const std::size_t docs = t.add_child(0, online::folder_text("Company Documents", false));
        publish(t, docs, "Budget Excel", sources.path(), "budget2002_ver1.xls", std::string(48213, 'b'),
                "Second draft, for the board");
        publish(t, docs, "Holiday Plan 2003", sources.path(), "holidays 2003.pdf", std::string(2560000, 'h'),
                "");
        publish(t, docs, "Price List", sources.path(), "prices.txt", std::string(812, 'p'), "");
        const std::size_t projects = t.add_child(0, online::folder_text("Projects", false));
        const std::size_t web = t.add_child(projects, online::folder_text("Website Redesign", false));
        t.add_child(web, online::link_text("Design Mock-ups", "intranet/mockups", "Defaultlink.bmp",
                                           "Defaultlink.gif", ""));
        publish(t, web, "Site Map", sources.path(), "sitemap.png", std::string(3000, 's'), "");
        const std::size_t archive = t.add_child(0, online::folder_text("Archive 2002", true));
        publish(t, archive, "Old Price List", sources.path(), "prices2002.txt", std::string(700, 'o'), "");
        t.add_child(0, online::link_text("Google Search Engine", "http://www.google.com", "Defaultlink.bmp",
                                         "Defaultlink.gif", "Search the web"));
        t.add_child(0, online::link_text("Write to the Office", "mailto:office@example.com",
                                         "Defaultlink.bmp", "Defaultlink.gif", ""));
        return true;
    });
    // Saves the default link picture that both links name, outside the tree update.
    save_web_icon("Defaultlink.bmp", "Defaultlink.gif");
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    screenshots::use_picture_font();
    // Without an output folder the program exits with 2, before anything is seeded.
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    seed();
    CommandLine cl;
    cl.options.address = htonl(0x7F000001);
    TForm1 f(cl);
    f.resize(1000, 600);
    f.show();
    // Exit code 1 covers a window that never appears and a tree screen that is not found.
    if (!QTest::qWaitForWindowExposed(&f))
        return 1;
    screenshots::click(f, 4, 1);
    auto *screen = f.findChild<Tonline_layout *>();
    if (!screen)
        return 1;
    const online::OnlineTree &tree = screen->model()->tree();
    // Selects every node with that name in turn, so the last match stays selected; the seeded
    // names are all distinct.
    auto select = [&](const char *name) {
        for (std::size_t i = 0; i < tree.size(); ++i)
            if (tree.value(i, "name") == name)
                screen->select_node(i);
    };
    select("Google Search Engine");
    // Each shot follows a selection: a link for the tree picture, a file for the file panel
    // picture.
    screenshots::shoot(f, out + QStringLiteral("/console_online_tree.png"));
    select("Budget Excel");
    screenshots::shoot(f, out + QStringLiteral("/console_online_file.png"));
    return 0;
}
