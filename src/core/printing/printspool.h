#pragma once

#include <QDateTime>
#include <QString>

namespace Talirex {

// Where print jobs go as PDF files when the machine has no printer:
// $TALIREX_SPOOL when set, else the user's data folder + "/talirex/tisk".
QString spoolFolder();

// A new file name in the folder for the job, after its title and the time
// ("Účet 2026-12-12 18-30-05.pdf"); characters that do not belong in file
// names become "_", and " (2)", " (3)" ... keep an existing file intact.
QString spoolFilePath(const QString &folder, const QString &jobTitle, const QDateTime &when);

} // namespace Talirex
