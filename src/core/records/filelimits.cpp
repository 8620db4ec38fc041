/*
 * Formats the Czech messages for a data file refused for its size or unopenable; the path fills
 * %1.
 */
#include "core/records/filelimits.h"

using namespace Qt::StringLiterals;

namespace Talirex {

QString oversizedFileText(const QString &path)
{
    return u"Soubor %1 je mnohem větší, než může být, a nebyl načten. Je poškozený nebo to není soubor dat."_s
        .arg(path);
}

QString unreadableFileText(const QString &path)
{
    return u"Soubor %1 používá jiný program nebo jej nelze číst."_s.arg(path);
}

} // namespace Talirex
