/*
 * Collects every image file it can read below a folder, sorts the images by file name and lays
 * them out in rows on a PNG 1400 pixels wide. A first pass computes every cell's place, so the
 * sheet's height is known before the sheet is created. Each cell shows the image, enlarged by
 * zoom, twice, on white and on grey, with the file name underneath.
 */
#include "sheet.h"

#include "canvas.h"

#include <QImageReader>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace artwork {

void contact_sheet(const std::string &folder, const std::string &out_png, int zoom) {
    struct Entry {
        std::string name;
        QImage img;
    };
    std::vector<Entry> entries;
    for (const auto &f : std::filesystem::recursive_directory_iterator(folder)) {
        if (!f.is_regular_file())
            continue;
        // A file that QImageReader cannot decode gives a null image and is skipped.
        QImage img = QImageReader(QString::fromStdString(f.path().string())).read();
        if (!img.isNull())
            entries.push_back({f.path().filename().string(), img});
    }
    // Sorting uses the file name only, so images with the same name in different subfolders are
    // all kept, next to each other.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    constexpr int kWidth = 1400, kGap = 10, kLabel = 14;
    // Row layout: each cell shows the picture twice (light and dark backdrop).
    std::vector<QRect> cells;
    int x = kGap, y = kGap, row_h = 0;
    for (const Entry &e : entries) {
        // A cell holds both copies plus 12 pixels of padding and is at least 130 wide; a 16-pixel
        // image at zoom 3 gives 2*48+12 = 108, so the cell is 130.
        const int w = std::max(2 * e.img.width() * zoom + 3 * 4, 130), h = e.img.height() * zoom + 8 + kLabel;
        // The x > kGap test keeps an over-wide cell on the row it starts, so no row is ever empty.
        if (x + w > kWidth && x > kGap) {
            x = kGap;
            y += row_h + kGap;
            row_h = 0;
        }
        cells.emplace_back(x, y, w, h);
        x += w + kGap;
        row_h = std::max(row_h, h);
    }
    // The height is the last row's top plus its tallest cell and one gap; with no images it is 20
    // pixels.
    QImage sheet = canvas(kWidth, y + row_h + kGap, QColor(0xF0, 0xF0, 0xF0));
    Paint p(&sheet);
    // Turning off smooth transforms scales the images with nearest neighbour, so every pixel stays
    // visible.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (size_t i = 0; i < entries.size(); ++i) {
        const QRect c = cells[i];
        const QImage &img = entries[i].img;
        const QSize s = img.size() * zoom;
        p.fillRect(QRect(c.x(), c.y(), s.width() + 8, s.height() + 8), Qt::white);
        p.fillRect(QRect(c.x() + s.width() + 8, c.y(), s.width() + 8, s.height() + 8),
                   QColor(0x80, 0x80, 0x80));
        p.drawImage(QRect(QPoint(c.x() + 4, c.y() + 4), s), img);
        p.drawImage(QRect(QPoint(c.x() + s.width() + 12, c.y() + 4), s), img);
        p.setFont(sans(10));
        p.setPen(Qt::black);
        p.drawText(QRect(c.x(), c.y() + s.height() + 8, c.width(), kLabel), Qt::AlignLeft,
                   QString::fromStdString(entries[i].name));
    }
    p.end();
    if (!sheet.save(QString::fromStdString(out_png)))
        throw std::runtime_error("cannot write " + out_png);
}

} // namespace artwork
