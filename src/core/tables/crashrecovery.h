#pragma once

#include "core/settings/settingsstore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Talirex {

// Files that only an interrupted closing, payment, split or line deletion
// leaves in the tables or output folder: what they are, or nothing for a
// file that belongs there ("12   .stc.new" -> "closing temporary").
std::optional<QString> leftoverKind(const QString &fileName);

struct LeftoverFile {
    QString path;
    QString kind;
};
// The leftovers directly in the folder, sorted by name.
QList<LeftoverFile> findLeftoverFiles(const QString &folder);

// What a register does when it starts: finishes or undoes what a crash
// interrupted, and sets the receipt counter beyond every number in use.
//   split backup (".stt")         the table is restored, the partial target removed
//   split note (".sts")           removed (the split either never moved a file or finished)
//   split work file (".tmp")      removed
//   temporaries of a table file   removed (nothing was renamed into place yet)
//   temporaries of the backup     removed
// A file that a running program holds, or that belongs to a table whose
// file is held or to a split being transferred, is left to its owner.
// Returns the tables restored from a split backup (trailing spaces removed).
QStringList recoverRegisterFolders(const QString &tablesFolder, const QString &outputFolder,
                                   SettingsStore &store);

} // namespace Talirex
