// vv_artwork <installation set folder> [site|console|all]
// vv_artwork --sheet <folder> <out.png> [zoom]
// Draws the pictures of the site and the console and writes them into the
// installation set, under the folders and names the programs look for.
#include "pictures.h"
#include "sheet.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char **argv) {
    const bool sheet = argc >= 4 && std::strcmp(argv[1], "--sheet") == 0;
    if (!sheet && (argc < 2 || argc > 3)) {
        std::fprintf(
            stderr,
            "usage: %s <installset folder> [site|console|all]\n       %s --sheet <folder> <out.png> [zoom]\n",
            argv[0], argv[0]);
        return 2;
    }
    const char *which = argc == 3 ? argv[2] : "all";
    // Text needs a GUI application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        artwork::load_fonts();
        if (sheet) {
            artwork::contact_sheet(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 3);
            return 0;
        }
        artwork::Writer writer(argv[1]);
        if (std::strcmp(which, "site") == 0 || std::strcmp(which, "all") == 0)
            artwork::site_pictures(writer);
        if (std::strcmp(which, "console") == 0 || std::strcmp(which, "all") == 0)
            artwork::console_pictures(writer);
        std::printf("%d pictures written\n", writer.count());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vv_artwork: %s\n", e.what());
        return 1;
    }
    return 0;
}
