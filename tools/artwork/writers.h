#pragma once
// Writing finished pictures in the file formats the system ships: GIF for the
// site, BMP and ICO for the console, JPEG for photographs and logos, PNG for
// the splash. Every writer checks its result by reading it back.
#include <QColor>
#include <QImage>

#include "platform/qt/qt_gif.h"
#include <optional>
#include <string>
#include <vector>

namespace artwork {

using GifEdge = vv::qt::GifEdge;

class Writer {
  public:
    explicit Writer(std::string root) : root_(std::move(root)) {}

    // Paths are relative to the installation set root, with forward slashes.
    void gif(const std::string &rel, const QImage &img, GifEdge edge = {});
    // Console bitmaps: 32-bit with alpha when the drawing has transparent
    // pixels, otherwise 8-bit with a palette (run-length coded when smaller)
    // or 24-bit. Pure white is nudged off white, so that screens that treat
    // white as transparent never punch holes into the drawing.
    // With `reduce` set, an opaque drawing of many colours is brought down to
    // a 256-colour palette (for large pictures such as the splash).
    void bmp(const std::string &rel, const QImage &img, bool reduce = false);
    void ico(const std::string &rel, const std::vector<QImage> &sizes);
    void jpeg(const std::string &rel, const QImage &img, int quality = 88);
    void png(const std::string &rel, const QImage &img);

    int count() const { return count_; }

  private:
    std::string path_for(const std::string &rel) const;
    void verify(const std::string &path, const QImage &img) const;

    std::string root_;
    int count_ = 0;
};

} // namespace artwork
