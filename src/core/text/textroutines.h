#pragma once

#include <QString>

namespace Talirex {

// Small text routines shared by every program. Only the space character
// counts as a space; tabs and other blanks are left alone.
QString TrimLeadingSpaces(const QString &text);
QString TrimTrailingSpaces(const QString &text);
QString RemoveSpaces(const QString &text);
QString PadZeros(const QString &text, int width);
QString PadLeft(const QString &text, int width);
QString PadRight(const QString &text, int width);
QString StripLeadingZeros(const QString &text);

} // namespace Talirex
