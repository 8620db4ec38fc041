#include "core/text/programversion.h"

#include "core/buildversion.h"

namespace Talirex {

QString FileVersionText()
{
    // Each part is shown in decimal, so that version 10 reads "10".
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TALIREX_VERSION_MAJOR)
        .arg(TALIREX_VERSION_MINOR)
        .arg(TALIREX_VERSION_PATCH)
        .arg(TALIREX_VERSION_TWEAK);
}

QString ProgramCaption(const QString &pattern)
{
    const QString caption = QStringLiteral("(Talirex : verze %1)").arg(FileVersionText());
    QString result = pattern;
    return result.replace(QStringLiteral("%s"), caption);
}

} // namespace Talirex
