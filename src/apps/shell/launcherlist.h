#pragma once

#include <QList>
#include <QString>

namespace Talirex {

using namespace Qt::StringLiterals;

// The entries of the shell's program list. A target is a file to open or a
// special command "special:" + name.
struct LauncherEntry {
    QString caption;
    QString iconName;
    QString target;
};

namespace LauncherTarget {
inline const QString login = u"special:login"_s;
inline const QString remote = u"special:remote"_s;
inline const QString end = u"special:end"_s;
} // namespace LauncherTarget

// The suite's HTML help in the installation directory.
QString helpFilePath(const QString &installationDirectory);

// The programs whose executable is in the installation directory, in the
// launcher's order, then login, remote processing, help and "Konec".
QList<LauncherEntry> buildProgramList(const QString &installationDirectory);

} // namespace Talirex
