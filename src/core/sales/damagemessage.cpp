/*
 * Builds the Czech texts shown for a damaged sales file. The message joins its lines with CR LF,
 * and the outcome overload passes on the reader's damage position and the closing time of the last
 * good account.
 */
#include "core/sales/damagemessage.h"

#include "core/text/datetimeformat.h"

using namespace Qt::StringLiterals;

namespace Talirex {

QString damagedDataMessage(const QString &fileName, qint64 position, double previousClosedAt)
{
    return u"Byly zjištěny nesrovnalosti v datech.\r\nKontaktujte dodavatele.\r\nSoubor:"_s + fileName
           + u" ("_s + QString::number(position) + u")"_s + u"\r\n"_s + u"Čas:"_s
           + czechDateTimeText(dateTimeFromDouble(previousClosedAt));
}

QString damagedDataMessage(const QString &fileName, const SalesReadOutcome &outcome)
{
    return damagedDataMessage(fileName, outcome.damagedAt, outcome.lastGoodClosedAt);
}

QString damagedDataCaption()
{
    return u"Poškozená data!"_s;
}

QString fileNotProcessedCaption()
{
    return u"Soubor nebude zpracován"_s;
}

} // namespace Talirex
