#pragma once

#include "core/text/namevaluelist.h"

#include <QIODevice>
#include <QList>
#include <QStringList>

namespace Talirex {

// The rows of the table overview from a table's extract, six texts each
// ("Čas", "Kód", "Název", "Cena", "Počet", "Celkem"): per account an
// opening row "== ÚČET 00000042 OTEVŘEN ==" (or "????????" when the account
// has no valid number) before its first item, one row per item, the closing
// row "== ÚČET UZAVŘEN ==" with the account's total and an empty row; at the
// end "CELKEM" with the sum of all accounts. Line, account and grand totals
// are single precision, as the receipts showed them. Times read "5.12. 18:30".
QList<QStringList> tableOverviewRows(QIODevice &extract, const NameValueList &menu);

// "5.12. 18:30"
QString overviewTimeText(double dateTime);

} // namespace Talirex
