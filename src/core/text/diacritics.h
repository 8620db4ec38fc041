#pragma once

#include <QString>

namespace Talirex {

// Replaces accented letters of the Windows-1250 code page by their plain
// letters ("Čaj" -> "Caj") for printers that cannot print them. Characters
// outside the table ("ß", "§") stay as they are.
QString stripDiacritics(const QString &text);

} // namespace Talirex
