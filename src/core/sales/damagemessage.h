#pragma once

#include "core/sales/salesreader.h"

#include <QString>

namespace Talirex {

// The message every program shows for a sales file with a damaged account
// header, naming the file, the position just after the damaged header and
// the closing time of the account before it (30.12.1899 when the very first
// header is damaged, as there is none before it).
QString damagedDataMessage(const QString &fileName, qint64 position, double previousClosedAt);
QString damagedDataMessage(const QString &fileName, const SalesReadOutcome &outcome);

// Captions: the takings and consumption say the data is damaged; the receipt
// archive says it leaves the file out.
QString damagedDataCaption(); // "Poškozená data!"
QString fileNotProcessedCaption(); // "Soubor nebude zpracován"

} // namespace Talirex
