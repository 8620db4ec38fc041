#pragma once

#include <QString>
#include <QtGlobal>

namespace Talirex {

// The largest each data file can be: the most records its format can name
// times the largest record, twice over. A file beyond that is damaged (or
// is no data file at all) and is refused before it is read, instead of
// being read whole into memory.
namespace FileLimit {

inline constexpr qint64 Headroom = 2;

// 10,000 dish codes (0000-9999), 13 bytes + a name of up to 255.
inline constexpr qint64 Menu = Headroom * 10'000 * (13 + 255);
// 65,535 raw materials, 21 bytes + a name of up to 255.
inline constexpr qint64 Materials = Headroom * 65'535 * (21 + 255);
// A recipe block per dish or raw material, up to 10,000 of them, each of
// up to 256 lines of 26 bytes after a header of at most 26.
inline constexpr qint64 Norms = Headroom * 10'000 * (26 + 256 * 26);
// One record per identification code (one byte): name and password of up
// to 255 bytes each, 19 bytes besides.
inline constexpr qint64 Staff = Headroom * 256 * (19 + 255 + 255);
// 10,000 discounts, 28 bytes + description and password mark of up to 255.
inline constexpr qint64 Discounts = Headroom * 10'000 * (28 + 255 + 255);
// A dish code of up to four digits and CR LF per line, 10,000 lines.
inline constexpr qint64 Selection = Headroom * 10'000 * 6;
// An account counts its lines in 16 bits: at most 65,535 items of 32 bytes,
// after a header of 36 in a closed account.
inline constexpr qint64 Table = Headroom * (36 + 65'535 * 32);

} // namespace FileLimit

// The one text every loader gives for a file beyond its limit.
QString oversizedFileText(const QString &path);
// The text for a file another program holds, or that cannot be read.
QString unreadableFileText(const QString &path);

} // namespace Talirex
