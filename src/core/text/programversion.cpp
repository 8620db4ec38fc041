#include "core/text/programversion.h"

#include "core/buildversion.h"

using namespace Qt::StringLiterals;

namespace Talirex {

QString fileVersionText()
{
    // Each part is shown in decimal, so that version 10 reads "10".
    return u"%1.%2.%3.%4"_s.arg(TALIREX_VERSION_MAJOR)
        .arg(TALIREX_VERSION_MINOR)
        .arg(TALIREX_VERSION_PATCH)
        .arg(TALIREX_VERSION_TWEAK);
}

QString programCaption(const QString &pattern)
{
    const QString caption = u"(Talirex : verze %1)"_s.arg(fileVersionText());
    QString result = pattern;
    return result.replace(u"%s"_s, caption);
}

} // namespace Talirex
