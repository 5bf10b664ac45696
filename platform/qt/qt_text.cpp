/*
 * Converts between cp1252 bytes and QString, one character per byte. Bytes outside 0x80..0x9F
 * become the code point of the same value, and bytes inside that range come from kHigh.
 * from_qstring reverses this and searches the table for the rest.
 */
#include "platform/qt/qt_text.h"

#include <array>

namespace vv::qt {
namespace {

// 0x80..0x9F of cp1252; 0 marks the five unassigned bytes (kept as the
// control character of the same number, as Windows does).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString to_qstring(std::string_view cp1252) {
    QString out;
    // Sized once up front, since every byte yields exactly one QChar written through d.
    out.resize(static_cast<qsizetype>(cp1252.size()));
    QChar* d = out.data();
    for (unsigned char c : cp1252) {
        char16_t u = c;
        if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0) u = kHigh[c - 0x80];
        *d++ = QChar(u);
    }
    return out;
}

std::string from_qstring(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        // These code points are the same single byte in cp1252, so they pass straight through.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char b = '?';
        for (std::size_t i = 0; i < kHigh.size(); ++i) {
            // The second test returns a control character 0x80..0x9F to its own byte only where
            // its table entry is zero, matching how to_qstring kept it; any other character left
            // over becomes '?'.
            if ((kHigh[i] == u && u != 0) || (kHigh[i] == 0 && u == 0x80 + i)) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.push_back(b);
    }
    return out;
}

} // namespace vv::qt

#include <QFile>

namespace vv::qt {
QString native_to_qstring(const std::string& native) {
    return QFile::decodeName(QByteArray::fromStdString(native));
}
// The inverse of native_to_qstring, using Qt's file-name encoding.
std::string qstring_to_native(const QString& path) { return QFile::encodeName(path).toStdString(); }
} // namespace vv::qt
