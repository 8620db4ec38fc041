#pragma once

#include <QString>
#include <QStringList>

namespace Talirex {

// The names of the regular files in a folder, links to regular files
// included, in the folder's own order; nothing when it cannot be read.
// Read straight from the directory: the register lists its tables at every
// refresh, and the entry types usually spare a call per file.
QStringList regularFileNames(const QString &folder);

} // namespace Talirex
