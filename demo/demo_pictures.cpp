/*
 * Draws simple pictures into a Canvas that holds one palette index per pixel, then writes each as
 * a 16-colour GIF through giflib. Each write_ function builds a Canvas with its own palette and
 * paints shapes in order, so a later shape covers an earlier one where they overlap. Canvas::write
 * then streams the rows to the file and throws std::runtime_error if the file cannot be opened or
 * any giflib step fails. For the portrait and the file icon, `n` picks the colours, so consecutive
 * numbers give different pictures.
 */
#include "demo/demo_pictures.h"

#include <gif_lib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vv::demo {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// An indexed picture with a palette of at most 16 colours.
struct Canvas {
    // Size in pixels; pixels holds width * height indices, row by row from the top.
    int width, height;
    // Only the first 16 entries reach the file; any unused slot in the GIF colour map stays black.
    std::vector<Rgb> palette;
    std::vector<GifByteType> pixels;

    Canvas(int w, int h, std::vector<Rgb> colours)
        : width(w), height(h), palette(std::move(colours)), pixels(static_cast<std::size_t>(w * h), 0) {}

    // Points outside the canvas are dropped silently, which lets shapes run past the edges.
    void set(int x, int y, int colour) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y * width + x)] = static_cast<GifByteType>(colour);
    }
    // Every pixel inside the ellipse centred at (cx, cy) with radii rx, ry.
    void ellipse(double cx, double cy, double rx, double ry, int colour) {
        // Tests every pixel of the canvas, so each call costs width * height steps whatever the
        // ellipse's size.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                if (dx * dx + dy * dy <= 1.0)
                    set(x, y, colour);
            }
    }
    // Covers the half-open box x0 <= x < x1 and y0 <= y < y1; an empty box draws nothing.
    void rect(int x0, int y0, int x1, int y1, int colour) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, colour);
    }

    void write(const std::string &path) const {
        int error = 0;
        // The false argument asks giflib not to refuse a file that already exists.
        GifFileType *gif = EGifOpenFileName(path.c_str(), false, &error);
        if (!gif)
            throw std::runtime_error("cannot write " + path + ": " + GifErrorString(error));
        std::array<GifColorType, 16> colours{};
        for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i)
            colours[i] = {palette[i].r, palette[i].g, palette[i].b};
        ColorMapObject *map = GifMakeMapObject(16, colours.data());
        // Screen and image both span the whole canvas, with colour 0 as background and no
        // interlacing or local colour map; the chain stops at the first failing step.
        bool ok = map && EGifPutScreenDesc(gif, width, height, 4, 0, map) == GIF_OK &&
                  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        // Rows go out one at a time, each starting at y * width in pixels; after the first failure
        // `ok` is false and the loop ends.
        for (int y = 0; ok && y < height; ++y)
            ok = EGifPutLine(gif, const_cast<GifByteType *>(&pixels[static_cast<std::size_t>(y * width)]),
                             width) == GIF_OK;
        GifFreeMapObject(map);
        // The file is always closed, even after a failed step, and only then is the error thrown.
        if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
            throw std::runtime_error("cannot write " + path);
    }
};

const Rgb kBackgrounds[] = {
    {204, 221, 238}, {238, 221, 204}, {221, 238, 211}, {232, 214, 236}, {240, 236, 200}};
const Rgb kSkins[] = {{241, 204, 170}, {224, 172, 130}, {198, 140, 98}, {141, 94, 62}, {250, 218, 190}};
const Rgb kHair[] = {{60, 40, 30},  {20, 20, 20},    {170, 120, 60},
                     {120, 70, 40}, {200, 180, 150}, {90, 60, 50}};
const Rgb kClothes[] = {{40, 70, 120}, {120, 40, 50},  {50, 100, 70},
                        {80, 80, 90},  {140, 100, 40}, {70, 50, 110}};

} // namespace

void write_portrait(const std::string &native_path, int n) {
    // Walks each list with a different stride so the colours do not change in step: for n = 2 the
    // indices are 2 of 5 backgrounds, 6 % 5 = 1 skin, 10 % 6 = 4 hair and 14 % 6 = 2 clothes.
    const auto pick = [n](const auto &list, int step) {
        return list[static_cast<std::size_t>(n * step) % std::size(list)];
    };
    Canvas c(120, 150,
             {pick(kBackgrounds, 1),
              pick(kSkins, 3),
              pick(kHair, 5),
              pick(kClothes, 7),
              {255, 255, 255},
              {40, 40, 40}});
    // The shoulders' centre lies below the 150-pixel canvas, so only their top arc shows.
    c.ellipse(60, 160, 58, 52, 3);            // shoulders
    c.rect(50, 88, 70, 112, 1);               // neck
    c.ellipse(60, 114, 12, 8, 4);             // collar
    // The hair is drawn before the face, so it shows only as a rim around it; its width grows with
    // n % 3 (34, 36 or 38).
    c.ellipse(60, 62, 34 + n % 3 * 2, 40, 2); // hair
    c.ellipse(60, 70, 28, 34, 1);             // face
    if (n % 2)
        c.rect(30, 40, 90, 52, 2); // fringe
    c.ellipse(49, 68, 3, 3, 5);    // eyes
    c.ellipse(71, 68, 3, 3, 5);
    // The mouth: sin runs from 0 up to 1 and back over x = 50..70, so after rounding the curve
    // drops from y = 88 to 91 at x = 60.
    for (int x = 50; x <= 70; ++x)
        c.set(x, 88 + static_cast<int>(std::lround(std::sin((x - 50) / 20.0 * 3.14159) * 3)), 5);
    c.write(native_path);
}

void write_logo(const std::string &native_path) {
    Canvas c(130, 80, {{255, 255, 255}, {32, 80, 112}, {236, 140, 40}, {120, 170, 200}});
    c.ellipse(40, 40, 32, 32, 1);
    c.ellipse(40, 40, 22, 22, 0);
    c.ellipse(40, 40, 12, 12, 2);
    // Four bars 8 pixels high, 14 apart, each 8 pixels shorter than the one above (right edges
    // 122, 114, 106, 98), alternating palette colours 1 and 3.
    for (int i = 0; i < 4; ++i)
        c.rect(80, 14 + i * 14, 122 - i * 8, 22 + i * 14, i % 2 ? 3 : 1);
    c.write(native_path);
}

void write_file_icon(const std::string &native_path, int n) {
    const Rgb marks[] = {{200, 60, 50}, {40, 120, 60}, {40, 80, 160}, {180, 130, 20}};
    // n % 4 picks the mark colour, so icons repeat after four numbers.
    Canvas c(16, 16, {{255, 255, 255}, {90, 90, 90}, {250, 250, 245}, marks[n % 4]});
    c.rect(3, 1, 13, 15, 1);
    c.rect(4, 2, 12, 14, 2);
    // Three one-pixel text lines at y = 4, 7 and 10.
    for (int y = 4; y < 13; y += 3)
        c.rect(5, y, 11, y + 1, 3);
    c.write(native_path);
}

} // namespace vv::demo
