#pragma once

#include "core/settings/settingsstore.h"

#include <QList>
#include <QString>

namespace Talirex {

// The means of payment the stock mirror counts the cash in, subkey
// "Nastaveni\Platidla": text values "0", "1", ... in order, each a label, a
// backslash and a denomination ("500 Kč\500"), or a heading without one.
struct PaymentMean {
    QString label;
    QString denomination; // empty for a heading

    friend bool operator==(const PaymentMean &, const PaymentMean &) = default;
};

QString paymentMeansSubkey();
// Read in order until the first missing name.
QList<PaymentMean> readPaymentMeans(const SettingsStore &store);
// Replaces the whole list in one write; a backslash in a label becomes "/"
// so that it cannot be taken for the separator.
bool writePaymentMeans(SettingsStore &store, const QList<PaymentMean> &means);

} // namespace Talirex
