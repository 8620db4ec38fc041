#include "core/printing/printspool.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Talirex {

namespace {

QString fileNameSafe(const QString &title)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString safe = title.simplified();
    for (QChar &c : safe)
        if (c.unicode() < 32 || forbidden.contains(c))
            c = u'_';
    safe = safe.left(100).trimmed();
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.isEmpty() ? QStringLiteral("tisk") : safe;
}

} // namespace

QString SpoolFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("TALIREX_SPOOL");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/talirex/tisk");
}

QString SpoolFilePath(const QString &folder, const QString &jobTitle, const QDateTime &when)
{
    const QString stem = fileNameSafe(jobTitle) + u' '
                         + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QDir dir(folder);
    QString path = dir.filePath(stem + u".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + u" (" + QString::number(n) + u").pdf");
    return path;
}

} // namespace Talirex
