#pragma once
// GIF pictures from Qt images, through giflib (Qt reads GIF but does not
// write it). Used by the console for the site's icons and by the artwork
// generator for the site's pictures.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace vv::qt {

// How the partly transparent edge pixels of a picture become GIF pixels:
// with a matte colour they are blended onto it (for pictures that always sit
// on that colour); without one they keep their own colour (hard edge, no halo
// on any background). Pixels less than half covered become transparent.
struct GifEdge {
    std::optional<QColor> matte;
};

// A picture as palette pixels, the form GIF (and 8-bit BMP) stores.
struct PalettePicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // row by row, top first
    std::vector<QRgb> palette;        // opaque colours; the transparent slot follows them
    bool has_transparent = false;
    int transparent_index() const { return static_cast<int>(palette.size()); }
};

// Exact colours when `image` has few enough (255 with transparent pixels,
// else 256), otherwise giflib's median-cut palette. Empty when giflib fails.
std::optional<PalettePicture> palette_picture(const QImage &image, GifEdge edge = {});

// The bytes of a one-frame GIF. Empty when giflib fails (out of memory).
QByteArray gif_bytes(const PalettePicture &picture);
QByteArray gif_bytes(const QImage &image, GifEdge edge = {});

} // namespace vv::qt
