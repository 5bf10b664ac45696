/*
 * Writes finished pictures as GIF, BMP, ICO, JPEG or PNG files below a root directory, then reads
 * each file back before counting it. BMP and ICO files are assembled byte by byte through Bytes,
 * GIF goes through palette quantisation and the qt_gif encoder, and JPEG and PNG go through
 * QImage::save. Each public writer first resolves its path with path_for, which creates the
 * folders, then writes, then checks, and only then increments count_. As a result, count_ holds
 * the number of files that passed their check. Any failure throws from fail.
 */
#include "writers.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include "platform/qt/qt_gif.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace artwork {
namespace {

// Every writer reports failure by throwing through here, with the path in front of the message, so
// no writer returns a failure status.
void fail(const std::string &path, const std::string &what) {
    throw std::runtime_error(path + ": " + what);
}

// Little-endian byte sink for the BMP and ICO containers.
struct Bytes {
    // u16 and u32 emit the low half first, so u32(0x12345678) appends 78 56 34 12.
    std::vector<uint8_t> data;
    void u8(unsigned v) { data.push_back(static_cast<uint8_t>(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void append(const std::vector<uint8_t> &more) { data.insert(data.end(), more.begin(), more.end()); }
    void pad_to(size_t multiple) {
        while (data.size() % multiple != 0)
            u8(0);
    }
};

// Truncates any existing file. The stream state is tested once after the write, which also catches
// a file that could not be opened.
void write_file(const std::string &path, const std::vector<uint8_t> &data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out)
        fail(path, "cannot write");
}

// Gives non-premultiplied ARGB32, so scanlines can be read as QRgb with real channel values rather
// than premultiplied ones.
QImage straight(const QImage &img) {
    return img.convertToFormat(QImage::Format_ARGB32);
}

using Indexed = vv::qt::PalettePicture;

// An empty result from palette_picture becomes a thrown failure, so callers always get a palette
// picture.
Indexed to_indexed(const QImage &img, std::optional<QColor> matte, const std::string &path) {
    std::optional<Indexed> ix = vv::qt::palette_picture(img, {matte});
    if (!ix)
        fail(path, "colour quantisation failed");
    return *ix;
}

// ---------------------------------------------------------------- BMP

constexpr uint32_t kPixelsPerMetre = 2835; // 72 dots per inch

// The 14-byte file header holds 'BM', the total file size, four reserved zero bytes and the offset
// of the pixel data.
void bmp_file_header(Bytes &b, uint32_t file_size, uint32_t offset) {
    b.u8('B');
    b.u8('M');
    b.u32(file_size);
    b.u32(0);
    b.u32(offset);
}

// The 40-byte info header. A positive height means rows are stored bottom up, and colours is the
// number of palette entries that follow.
void info_header(Bytes &b, int w, int h, unsigned bits, uint32_t compression, uint32_t image_size,
                 uint32_t colours) {
    b.u32(40);
    b.u32(static_cast<uint32_t>(w));
    b.u32(static_cast<uint32_t>(h));
    b.u16(1);
    b.u16(bits);
    b.u32(compression);
    b.u32(image_size);
    b.u32(kPixelsPerMetre);
    b.u32(kPixelsPerMetre);
    b.u32(colours);
    b.u32(0);
}

// Rows go out bottom up, four bytes per pixel, so no row padding is needed. Fully transparent
// pixels are zeroed, so the colour hidden under them never reaches the file.
std::vector<uint8_t> bgra_rows(const QImage &img) {
    Bytes b;
    for (int y = img.height() - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = qAlpha(line[x]) == 0 ? 0 : line[x];
            b.u8(qBlue(p));
            b.u8(qGreen(p));
            b.u8(qRed(p));
            b.u8(qAlpha(p));
        }
    }
    return b.data;
}

// Uses the 124-byte V5 header with bitfield masks, so the alpha channel is declared. The pixel
// offset is 14 + 124 = 138; a 16 by 16 picture has 1024 pixel bytes and a file size of 1162.
std::vector<uint8_t> bmp_alpha(const QImage &img) {
    const std::vector<uint8_t> pixels = bgra_rows(img);
    constexpr uint32_t kV5 = 124, kBitfields = 3;
    Bytes b;
    bmp_file_header(b, 14 + kV5 + static_cast<uint32_t>(pixels.size()), 14 + kV5);
    b.u32(kV5);
    b.u32(static_cast<uint32_t>(img.width()));
    b.u32(static_cast<uint32_t>(img.height()));
    b.u16(1);
    b.u16(32);
    b.u32(kBitfields);
    b.u32(static_cast<uint32_t>(pixels.size()));
    b.u32(kPixelsPerMetre);
    b.u32(kPixelsPerMetre);
    b.u32(0);
    b.u32(0);
    b.u32(0x00FF0000); // red mask
    b.u32(0x0000FF00); // green mask
    b.u32(0x000000FF); // blue mask
    b.u32(0xFF000000); // alpha mask
    b.u32(0x73524742); // colour space 'sRGB'
    for (int i = 0; i < 9 + 3; ++i)
        b.u32(0); // end points and gamma, unused with sRGB
    b.u32(4);     // rendering intent: pictures
    b.u32(0);
    b.u32(0);
    b.u32(0);
    b.append(pixels);
    return b.data;
}

// Run-length coding of 8-bit rows (bottom row first), as BMP defines it.
std::vector<uint8_t> rle8(const Indexed &ix) {
    Bytes b;
    for (int y = ix.height - 1; y >= 0; --y) {
        const uint8_t *row = ix.pixels.data() + static_cast<size_t>(y) * ix.width;
        int x = 0;
        while (x < ix.width) {
            int run = 1;
            // A run is capped at 255 because its count is stored in one byte.
            while (x + run < ix.width && run < 255 && row[x + run] == row[x])
                ++run;
            // Two or more equal pixels become a count/value pair.
            if (run >= 2) {
                b.u8(run);
                b.u8(row[x]);
                x += run;
                continue;
            }
            // A literal stretch lasts until the next pair of equal pixels.
            int lit = 1;
            // A literal stretch stops before a pixel that begins an equal pair, so that pair can
            // become a run. For the row 1 2 3 3, the stretch is 1 2 and the remaining 3 3 is coded
            // as the pair 02 03.
            while (x + lit < ix.width && lit < 255 &&
                   !(x + lit + 1 < ix.width && row[x + lit] == row[x + lit + 1]))
                ++lit;
            // Counts 1 and 2 after a zero byte are escape codes, so literal stretches shorter than
            // 3 are written as runs of one: 1 2 becomes 01 01 01 02.
            if (lit < 3) {
                for (int k = 0; k < lit; ++k) {
                    b.u8(1);
                    b.u8(row[x + k]);
                }
            } else {
                b.u8(0);
                b.u8(lit);
                for (int k = 0; k < lit; ++k)
                    b.u8(row[x + k]);
                // An absolute stretch must end on a 16-bit boundary, so an odd length gets a pad
                // byte.
                if (lit % 2)
                    b.u8(0);
            }
            x += lit;
        }
        b.u8(0);
        b.u8(y == 0 ? 1 : 0); // end of line, or end of picture after the top row
    }
    return b.data;
}

std::vector<uint8_t> bmp_indexed(const Indexed &ix) {
    // Uncompressed 8-bit rows are padded to a multiple of 4 bytes: width 15 gives 16, width 9
    // gives 12.
    const int stride = (ix.width + 3) / 4 * 4;
    std::vector<uint8_t> plain;
    for (int y = ix.height - 1; y >= 0; --y) {
        const uint8_t *row = ix.pixels.data() + static_cast<size_t>(y) * ix.width;
        plain.insert(plain.end(), row, row + ix.width);
        plain.resize(plain.size() + static_cast<size_t>(stride - ix.width), 0);
    }
    const std::vector<uint8_t> packed = rle8(ix);
    // RLE (compression 1) is used only when it comes out strictly shorter than the padded plain
    // rows; otherwise compression 0.
    const bool use_rle = packed.size() < plain.size();
    const std::vector<uint8_t> &pixels = use_rle ? packed : plain;
    const auto colours = static_cast<uint32_t>(ix.palette.size());
    // Pixels start after both headers and four bytes per palette entry; 16 colours give 14 + 40 +
    // 64 = 118.
    const uint32_t offset = 14 + 40 + 4 * colours;
    Bytes b;
    bmp_file_header(b, offset + static_cast<uint32_t>(pixels.size()), offset);
    info_header(b, ix.width, ix.height, 8, use_rle ? 1 : 0, static_cast<uint32_t>(pixels.size()), colours);
    // Palette entries are stored blue, green, red, then a zero byte.
    for (QRgb c : ix.palette) {
        b.u8(qBlue(c));
        b.u8(qGreen(c));
        b.u8(qRed(c));
        b.u8(0);
    }
    b.append(pixels);
    return b.data;
}

std::vector<uint8_t> bmp_rgb(const QImage &img) {
    // Three bytes per pixel, rounded up to 4: width 15 gives 45, padded to 48.
    const int stride = (img.width() * 3 + 3) / 4 * 4;
    Bytes px;
    for (int y = img.height() - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            px.u8(qBlue(line[x]));
            px.u8(qGreen(line[x]));
            px.u8(qRed(line[x]));
        }
        for (int k = img.width() * 3; k < stride; ++k)
            px.u8(0);
    }
    Bytes b;
    bmp_file_header(b, 14 + 40 + static_cast<uint32_t>(px.data.size()), 14 + 40);
    info_header(b, img.width(), img.height(), 24, 0, static_cast<uint32_t>(px.data.size()), 0);
    b.append(px.data);
    return b.data;
}

// Returns true at the first pixel whose alpha is not 255, so even one partly transparent pixel
// sends a bitmap to the 32-bit path.
bool has_alpha(const QImage &img) {
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

// Only the RGB bits are tested, so white pixels of any alpha become 254,254,254 and keep their
// alpha. This runs before the colour count, so the palette never holds pure white.
QImage off_white(const QImage &src) {
    QImage img = straight(src);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF)
                line[x] = qRgba(254, 254, 254, qAlpha(line[x]));
    }
    return img;
}

} // namespace

// ---------------------------------------------------------------- Writer

std::string Writer::path_for(const std::string &rel) const {
    // Directories are created on every call; std::filesystem throws if it cannot create them.
    const std::filesystem::path p = std::filesystem::path(root_) / rel;
    std::filesystem::create_directories(p.parent_path());
    return p.string();
}

// Checks only that the file decodes and has the original size, not its pixels. gif, ico, jpeg and
// png rely on this.
void Writer::verify(const std::string &path, const QImage &img) const {
    QImageReader reader(QString::fromStdString(path));
    const QImage back = reader.read();
    if (back.isNull())
        fail(path, "does not read back: " + reader.errorString().toStdString());
    if (back.size() != img.size())
        fail(path, "reads back at a different size");
}

void Writer::gif(const std::string &rel, const QImage &img, GifEdge edge) {
    const std::string path = path_for(rel);
    // An empty byte array from the encoder is treated as failure.
    const QByteArray bytes = vv::qt::gif_bytes(to_indexed(img, edge.matte, path));
    if (bytes.isEmpty())
        fail(path, "cannot write GIF");
    write_file(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // The read-back size is compared with the source picture, not with the quantised one.
    verify(path, img);
    ++count_;
}

void Writer::bmp(const std::string &rel, const QImage &src, bool reduce) {
    const std::string path = path_for(rel);
    QImage img = off_white(src);
    std::vector<uint8_t> data;
    if (has_alpha(img)) {
        data = bmp_alpha(img);
    } else {
        std::map<QRgb, int> distinct;
        // Counting stops at the end of the row where more than 256 colours have been seen, so the
        // count may overshoot. Only whether it exceeds 256 matters.
        for (int y = 0; y < img.height() && distinct.size() <= 256; ++y)
            for (int x = 0; x < img.width(); ++x)
                distinct.emplace(img.pixel(x, y), 0);
        // With reduce set, a picture of many colours is quantised anyway instead of being written
        // as 24-bit.
        if (distinct.size() <= 256 || reduce) {
            // Quantising with no matte. The loop below overwrites img with the palette colours, so
            // the pixel comparison checks the file against what was actually encoded.
            const Indexed ix = to_indexed(img, std::nullopt, path);
            data = bmp_indexed(ix);
            for (int y = 0; y < ix.height; ++y) // what the palette makes of the drawing
                for (int x = 0; x < ix.width; ++x)
                    img.setPixel(x, y, ix.palette[ix.pixels[static_cast<size_t>(y) * ix.width + x]]);
        } else {
            data = bmp_rgb(img);
        }
    }
    write_file(path, data);
    // Bitmaps are lossless: what reads back must be exactly what was written.
    QImage back(QString::fromStdString(path));
    // Unlike verify, this path also compares every pixel.
    if (back.isNull() || back.size() != img.size())
        fail(path, "does not read back");
    back = straight(back);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb want = img.pixel(x, y), got = back.pixel(x, y);
            // Alpha must always match. Colour is compared only where alpha is non-zero, because
            // bgra_rows zeroes the colour of fully transparent pixels.
            if (qAlpha(want) != qAlpha(got) || (qAlpha(want) != 0 && (want & 0xFFFFFF) != (got & 0xFFFFFF)))
                fail(path, "reads back with different pixels");
        }
    ++count_;
}

void Writer::ico(const std::string &rel, const std::vector<QImage> &sizes) {
    const std::string path = path_for(rel);
    std::vector<std::vector<uint8_t>> entries;
    for (const QImage &src : sizes) {
        const QImage img = straight(src);
        const int w = img.width(), h = img.height();
        // The AND mask has one bit per pixel and rows padded to 32 bits: width 16 gives 4 bytes,
        // width 33 gives 8.
        const int mask_stride = ((w + 31) / 32) * 4;
        Bytes mask;
        for (int y = h - 1; y >= 0; --y) {
            std::vector<uint8_t> row(static_cast<size_t>(mask_stride), 0);
            for (int x = 0; x < w; ++x)
                if (qAlpha(img.pixel(x, y)) == 0)
                    row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            mask.append(row);
        }
        const std::vector<uint8_t> pixels = bgra_rows(img);
        Bytes e;
        // The height field counts both the colour image and the AND mask, hence twice the picture
        // height.
        info_header(e, w, 2 * h, 32, 0, static_cast<uint32_t>(pixels.size() + mask.data.size()), 0);
        e.append(pixels);
        e.append(mask.data);
        entries.push_back(std::move(e.data));
    }
    Bytes b;
    // Icon directory header: reserved zero, type 1 for icons, then the number of images.
    b.u16(0);
    b.u16(1);
    b.u16(static_cast<unsigned>(sizes.size()));
    // The first image starts after the 6-byte header and one 16-byte entry per image; two sizes
    // put it at 38.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Width and height take one byte each, so 256 is stored as 0.
        b.u8(sizes[i].width() & 0xFF);
        b.u8(sizes[i].height() & 0xFF);
        b.u8(0);
        b.u8(0);
        b.u16(1);
        b.u16(32);
        b.u32(static_cast<uint32_t>(entries[i].size()));
        b.u32(offset);
        offset += static_cast<uint32_t>(entries[i].size());
    }
    for (const auto &e : entries)
        b.append(e);
    write_file(path, b.data);
    // Only the first size is compared with what reads back.
    verify(path, sizes.front());
    ++count_;
}

void Writer::jpeg(const std::string &rel, const QImage &img, int quality) {
    const std::string path = path_for(rel);
    // JPEG has no alpha, so the picture is painted over white into an opaque RGB32 image.
    QImage opaque(img.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter p(&opaque);
        p.drawImage(0, 0, img);
    }
    if (!opaque.save(QString::fromStdString(path), "JPG", quality))
        fail(path, "cannot write JPEG");
    verify(path, img);
    ++count_;
}

void Writer::png(const std::string &rel, const QImage &img) {
    const std::string path = path_for(rel);
    if (!img.save(QString::fromStdString(path), "PNG", 9))
        fail(path, "cannot write PNG");
    verify(path, img);
    ++count_;
}

} // namespace artwork
