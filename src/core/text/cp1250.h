#pragma once

#include <QByteArray>
#include <QString>

namespace Talirex {

// Windows-1250 is the single-byte code page of every file and stored text of
// the suite. Conversion happens at the file boundary only.
//
// Every byte value decodes to exactly one character and encodes back to the
// same byte; the five bytes the code page leaves undefined decode to the C1
// control character of the same value, as Windows does. Characters outside
// the code page encode as "?".
QString fromCp1250(QByteArrayView bytes);
QByteArray toCp1250(QStringView text);
char toCp1250Char(QChar c);
QChar fromCp1250Char(char byte);

} // namespace Talirex
