#pragma once

#include "core/printing/drawsurface.h"

#include <QString>

namespace Talirex {

// The print markup of the suite: plain text with tags in angle brackets,
// drawn left to right from the surface's pen position. Only the line-break
// tags <P>, <CR> and <BR> break lines; control characters in the text are
// ignored. With a print job, a line break that leaves no room for another
// line starts a new page; without one (a preview) the text runs on downward.
//
// Font, styles and background mode set here stay on the surface for the
// next call; fixed-pitch mode and its cell width last for one call only.
// Bad markup never stops printing: see the tag rules in markup.cpp.
//
// keepDiacritics false: the whole text, tags included, goes through
// StripDiacritics first (printers that cannot print accented letters).
void printMarkup(DrawSurface &surface, PrintJob *printer, const QString &text, bool keepDiacritics);

// Tag and variable names are compared upper-cased, ASCII letters only.
QString upperCaseAscii(const QString &text);

// Field widths beyond this many characters are treated as this many, so a
// mistyped template cannot make the printer pad a field without end.
inline constexpr int MaxFieldWidth = 4096;

} // namespace Talirex
