/*
 * Turns a Qt image into a one-frame GIF through giflib in two stages. palette_picture flattens the
 * image to ARGB32, marks pixels under half alpha as clear, optionally blends partial alpha onto a
 * matte, and maps the rest to palette indices, either exactly or through giflib's quantizer.
 * gif_bytes then encodes a PalettePicture with giflib, writing into a QByteArray through the
 * append_to callback. The transparent slot is the index just past the opaque palette, so the
 * palette keeps one entry free whenever clear pixels exist. The QImage overload chains both stages
 * and gives an empty array on any failure.
 */
#include "platform/qt/qt_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace vv::qt {
namespace {

// giflib's output callback: UserData is the QByteArray handed to EGifOpen, and the whole length is
// reported as written, so the encoder never sees a short write.
int append_to(GifFileType *gif, const GifByteType *bytes, int length) {
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

} // namespace

std::optional<PalettePicture> palette_picture(const QImage &src, GifEdge edge) {
    const std::optional<QColor> &matte = edge.matte;
    PalettePicture out;
    // ARGB32 lets every scanline be read as QRgb words with their own alpha, whatever format the
    // source has.
    const QImage img = src.convertToFormat(QImage::Format_ARGB32);
    out.width = img.width();
    out.height = img.height();
    // Multiplied as size_t so large width times height cannot overflow int.
    const std::size_t n = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
    std::vector<QRgb> colours(n);
    std::vector<bool> clear(n, false);
    for (int y = 0; y < out.height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + x;
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Clear pixels keep colour 0 in colours, but they are skipped when counting colours
            // and when quantizing, so that value never reaches the palette.
            if (a < 128) {
                clear[i] = true;
                out.has_transparent = true;
                continue;
            }
            if (matte && a < 255) {
                // Blends with rounding to nearest; for example c=200, m=0, a=128 gives (25600 + 0
                // + 127) / 255 = 100.
                auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
                colours[i] = qRgb(mix(qRed(p), matte->red()), mix(qGreen(p), matte->green()),
                                  mix(qBlue(p), matte->blue()));
            } else {
                // qRgb drops alpha, so without a matte a partly covered pixel keeps its own colour
                // at full opacity.
                colours[i] = qRgb(qRed(p), qGreen(p), qBlue(p));
            }
        }
    }
    // One index is held back because transparent_index() is palette.size(); 255 opaque colours
    // plus the transparent slot still fit in 8-bit pixels.
    const int limit = out.has_transparent ? 255 : 256;
    // A sorted map, so the exact palette comes out in QRgb order; the int is filled in later with
    // each colour's index.
    std::map<QRgb, int> distinct;
    for (std::size_t i = 0; i < n; ++i)
        if (!clear[i])
            distinct.emplace(colours[i], 0);
    // Every pixel starts at index 0; clear pixels are overwritten at the end.
    out.pixels.assign(n, 0);
    if (static_cast<int>(distinct.size()) <= limit) {
        for (auto &[rgb, index] : distinct) {
            index = static_cast<int>(out.palette.size());
            out.palette.push_back(rgb);
        }
        for (std::size_t i = 0; i < n; ++i)
            if (!clear[i])
                out.pixels[i] = static_cast<std::uint8_t>(distinct[colours[i]]);
    } else {
        // The quantizer takes separate channel planes, so only kept pixels are copied out, with
        // where recording each one's position in the picture.
        std::vector<GifByteType> r, g, b;
        std::vector<std::size_t> where;
        for (std::size_t i = 0; i < n; ++i) {
            if (clear[i])
                continue;
            r.push_back(static_cast<GifByteType>(qRed(colours[i])));
            g.push_back(static_cast<GifByteType>(qGreen(colours[i])));
            b.push_back(static_cast<GifByteType>(qBlue(colours[i])));
            where.push_back(i);
        }
        std::vector<GifByteType> index(where.size());
        GifColorType map[256];
        // size goes in as the wanted colour count and is read back as the length of the palette
        // giflib built.
        int size = limit;
        // The kept pixels are passed as one row of where.size() pixels; this branch only runs with
        // more than limit distinct colours, so that row is never empty.
        if (GifQuantizeBuffer(static_cast<unsigned>(where.size()), 1, &size, r.data(), g.data(), b.data(),
                              index.data(), map) != GIF_OK)
            return std::nullopt;
        for (int c = 0; c < size; ++c)
            out.palette.push_back(qRgb(map[c].Red, map[c].Green, map[c].Blue));
        for (std::size_t k = 0; k < where.size(); ++k)
            out.pixels[where[k]] = index[k];
    }
    // Done after either branch, so clear pixels always point at the slot just past the palette.
    if (out.has_transparent)
        for (std::size_t i = 0; i < n; ++i)
            if (clear[i])
                out.pixels[i] = static_cast<std::uint8_t>(out.transparent_index());
    return out;
}

QByteArray gif_bytes(const PalettePicture &ix) {
    // Colour tables have power-of-two sizes: bits grows until 2^bits covers the palette plus the
    // transparent slot, starting at 1; for example 5 colours plus transparency gives 6, so bits is
    // 3 and the table has 8 entries.
    const int used = static_cast<int>(ix.palette.size()) + (ix.has_transparent ? 1 : 0);
    int bits = 1;
    while ((1 << bits) < used)
        ++bits;
    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    if (!map)
        return {};
    // Slots past the palette, including the transparent one, are filled with white.
    for (int c = 0; c < (1 << bits); ++c) {
        const QRgb rgb = c < static_cast<int>(ix.palette.size()) ? ix.palette[static_cast<std::size_t>(c)]
                                                                 : qRgb(255, 255, 255);
        map->Colors[c] =
            GifColorType{static_cast<GifByteType>(qRed(rgb)), static_cast<GifByteType>(qGreen(rgb)),
                         static_cast<GifByteType>(qBlue(rgb))};
    }
    QByteArray out;
    int error = 0;
    // The encoder appends into out through append_to, so out has to stay alive until
    // EGifCloseFile.
    GifFileType *gif = EGifOpen(&out, append_to, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return {};
    }
    // GIF89 is chosen only when the graphics control extension below is needed for transparency.
    EGifSetGifVersion(gif, ix.has_transparent);
    bool ok = EGifPutScreenDesc(gif, ix.width, ix.height, bits, 0, map) == GIF_OK;
    // The control extension carries no delay and no disposal; it exists only to name the
    // transparent index.
    if (ok && ix.has_transparent) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = ix.transparent_index();
        GifByteType ext[4];
        // The encoded length is taken from giflib rather than assumed, and must fit the four-byte
        // buffer.
        const std::size_t len = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) == GIF_OK;
    }
    // No local colour map and no interlace, so the frame uses the global map set above.
    ok = ok && EGifPutImageDesc(gif, 0, 0, ix.width, ix.height, false, nullptr) == GIF_OK;
    // EGifPutLine takes a non-const buffer, so each row is copied out of the const pixels first.
    std::vector<GifPixelType> row(static_cast<std::size_t>(ix.width));
    for (int y = 0; ok && y < ix.height; ++y) {
        std::copy_n(ix.pixels.begin() + static_cast<std::ptrdiff_t>(y) * ix.width, ix.width, row.begin());
        ok = EGifPutLine(gif, row.data(), ix.width) == GIF_OK;
    }
    // Close runs before ok is tested so the giflib handle is released even after an earlier
    // failure.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok ? out : QByteArray();
}

QByteArray gif_bytes(const QImage &image, GifEdge edge) {
    // A null image yields an empty array without calling into giflib.
    if (image.isNull())
        return {};
    const std::optional<PalettePicture> p = palette_picture(image, edge);
    return p ? gif_bytes(*p) : QByteArray();
}

} // namespace vv::qt
