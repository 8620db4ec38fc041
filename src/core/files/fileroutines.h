#pragma once

#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <optional>

namespace Talirex {

// Creates the file empty when it does not exist.
bool ensureFileExists(const QString &path);
// "/data/Output/12.12.2026.out" -> "/data/Output/12.12.2026"; a dot in a
// folder name is not an extension.
QString fileNameWithoutExt(const QString &path);
// Renames the file within its folder; refused while somebody holds it.
bool renameInFolder(const QString &path, const QString &newName);
// Opens the file for writing, exclusively, and sets its last-write time.
bool setFileDateTime(const QString &path, const QDateTime &dateTime);

// A 32-bit little-endian length followed by that many Windows-1250 bytes.
bool writeCountedString(QIODevice &device, const QString &text);
struct CountedStringRead {
    std::optional<QString> text; // empty when the string could not be read
    QString error; // "Error by reading!"
};
CountedStringRead readCountedString(QIODevice &device);

} // namespace Talirex
