#pragma once

#include "core/files/filerewrite.h"
#include "core/records/recordsread.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace Talirex {

// A saved selection of dishes, NAME.szn in the "Normy" folder: one dish
// code text (four digits) per line, lines ended by CR LF, no header.
// Reading also takes LF line ends, a last line without an end and skips
// empty lines; it stops at the first line that is not a dish code text.
RecordsRead<QString> readSelection(QIODevice &device);
QByteArray selectionBytes(const QStringList &codes);

// The codes of the selection file, in file order (missing: none).
RecordsRead<QString> loadSelection(const QString &path);
// Replaces the file's whole content, crash-safely.
FileWriteResult saveSelection(const QString &path, const QStringList &codes);

// "/d/Normy/" + "obedy" -> "/d/Normy/obedy.szn"
QString selectionPath(const QString &normsFolder, const QString &name);

// A name typed by the user becomes a file name in the Normy folder: it must
// not be empty, leave the folder ("/", "\"), hide the file (a leading ".")
// or hold control characters.
bool isSafeSelectionName(const QString &name);

// The names of the selection files of the folder (without ".szn"), sorted.
QStringList selectionNames(const QString &normsFolder);

} // namespace Talirex
