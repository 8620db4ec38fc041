#pragma once

#include <QString>

namespace Talirex {

// Small text routines shared by every program. Only the space character
// counts as a space; tabs and other blanks are left alone.
QString trimLeadingSpaces(const QString &text);
QString trimTrailingSpaces(const QString &text);
QString removeSpaces(const QString &text);
QString padZeros(const QString &text, int width);
QString padLeft(const QString &text, int width);
QString padRight(const QString &text, int width);
QString stripLeadingZeros(const QString &text);

} // namespace Talirex
