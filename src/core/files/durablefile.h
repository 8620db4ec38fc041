#pragma once

#include <QByteArray>
#include <QString>

namespace Talirex {

// Whole-file rewrites that survive a crash or a power cut: the new content
// goes to a temporary file in the same directory, is synced, renamed over
// the file and the directory is synced. A failed sync is a failed write.
//
// With a backup path the file's previous content ends up there (the old
// backup is replaced), and at every moment the file itself holds either its
// old or its new content in full.
//
// Data files are shared with every local user the umask allows; files that
// hold secrets are kept from users outside the owner's group, whatever the
// umask says (the file written and its backup alike).
enum class FileReaders { AsUmaskAllows, OwnerAndGroup };
bool writeFileDurably(const QString &path, const QByteArray &content, const QString &backupPath = {},
                      QString *errorText = nullptr, FileReaders readers = FileReaders::AsUmaskAllows);

// Syncs the directory that holds the path, so that a rename or a newly
// created file is on the disk.
bool syncDirectoryOf(const QString &path);

} // namespace Talirex
