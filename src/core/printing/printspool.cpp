/*
 * Builds the spool folder and a PDF file name for a print job. The title is first turned into
 * something usable as a file name, and a counter is added when a file of that name already exists.
 */
#include "core/printing/printspool.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

QString fileNameSafe(const QString &title)
{
    static const QString forbidden = u"/\\:*?\"<>|"_s;
    QString safe = title.simplified();
    for (QChar &c : safe)
        if (c.unicode() < 32 || forbidden.contains(c))
            c = u'_';
    // Cutting to 100 characters can leave a trailing blank, so the name is trimmed again. Leading
    // dots are also dropped, so a title of "..." ends up empty and becomes "tisk".
    safe = safe.left(100).trimmed();
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.isEmpty() ? u"tisk"_s : safe;
}

} // namespace

QString spoolFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("TALIREX_SPOOL");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/talirex/tisk"_s;
}

QString spoolFilePath(const QString &folder, const QString &jobTitle, const QDateTime &when)
{
    const QString stem = fileNameSafe(jobTitle) + u' ' + when.toString(u"yyyy-MM-dd HH-mm-ss"_s);
    const QDir dir(folder);
    QString path = dir.filePath(stem + u".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + u" (" + QString::number(n) + u").pdf");
    return path;
}

} // namespace Talirex
