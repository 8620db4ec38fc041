#pragma once

#include <QList>
#include <QString>

namespace Talirex {

// The entries of the shell's program list. A target is a file to open or a
// special command "Spec:" + name.
struct LauncherEntry {
    QString caption;
    QString iconName;
    QString target;
};

namespace LauncherTarget {
inline const QString Login = QStringLiteral("Spec:Login");
inline const QString Remote = QStringLiteral("Spec:Remote");
inline const QString Close = QStringLiteral("Spec:Close");
} // namespace LauncherTarget

// The suite's HTML help in the installation directory.
QString helpFilePath(const QString &installationDirectory);

// The programs whose executable is in the installation directory, in the
// launcher's order, then login, remote processing, help and "Konec".
QList<LauncherEntry> BuildProgramList(const QString &installationDirectory);

} // namespace Talirex
