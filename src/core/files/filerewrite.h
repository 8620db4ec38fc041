#pragma once

#include "core/files/durablefile.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace Talirex {

// The outcome of rewriting a whole file.
struct FileWriteResult {
    enum class Outcome {
        Written,
        InUse, // another program holds the file; nothing was changed
        Failed, // the new content could not be written; the file is unchanged
    };
    Outcome outcome = Outcome::Failed;
    QString error;

    bool ok() const { return outcome == Outcome::Written; }
};

// "/d/Normy/jidla.nrm" -> "/d/Normy/jidla.bkp"
QString backupPathOf(const QString &path);

// Gives the file new content, refused while any program holds it (as a
// rename on Windows is). The file is replaced crash-safely: at every moment
// it holds either its old or its new content in full. With a backup path
// the previous content ends up there; when the file does not exist yet an
// older backup is kept rather than thrown away.
FileWriteResult rewriteFile(const QString &path, const QByteArray &content, const QString &backupPath = {},
                            FileReaders readers = FileReaders::AsUmaskAllows);

// The same for a change of the current content, read while the file is
// held so that nobody writes between the reading and the rewrite. A missing
// file changes from empty content when `createMissing` is set and is left
// missing otherwise.
FileWriteResult changeFile(const QString &path,
                           const std::function<QByteArray(const QByteArray &current)> &change,
                           const QString &backupPath = {}, bool createMissing = true);

} // namespace Talirex
