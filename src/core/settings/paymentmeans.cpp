/*
 * Converts the payment-means list to and from the numbered text values of one subkey. Reading goes
 * through the store's section read. Writing uses one replace call, so an entry numbered above the
 * new count disappears in the same write.
 */
#include "core/settings/paymentmeans.h"

using namespace Qt::StringLiterals;

namespace Talirex {

QString paymentMeansSubkey()
{
    return u"Nastaveni\\Platidla"_s;
}

QList<PaymentMean> readPaymentMeans(const SettingsStore &store)
{
    const NameValueList values = store.readSettingsSection(paymentMeansSubkey());
    QList<PaymentMean> means;
    // Numbering must have no gaps: with "0", "1" and "3" present, reading stops after "1" and "3"
    // is never returned.
    for (int i = 0; values.contains(QString::number(i)); ++i) {
        const QString value = values.value(QString::number(i));
        const qsizetype slash = value.indexOf(u'\\');
        if (slash < 0)
            means.append({value, {}});
        else
            means.append({value.left(slash), value.mid(slash + 1)});
    }
    return means;
}

bool writePaymentMeans(SettingsStore &store, const QList<PaymentMean> &means)
{
    NameValueList values;
    for (qsizetype i = 0; i < means.size(); ++i) {
        QString label = means.at(i).label;
        label.replace(u'\\', u'/');
        const QString denomination = means.at(i).denomination.trimmed();
        // A denomination that is only spaces trims to empty, so the entry is written as a bare
        // heading, e.g. {"Mince", " "} becomes "Mince".
        values.append(QString::number(i), denomination.isEmpty() ? label : label + u'\\' + denomination);
    }
    return store.replaceSettingsSection(paymentMeansSubkey(), values);
}

} // namespace Talirex
