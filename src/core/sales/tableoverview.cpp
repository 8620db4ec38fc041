/*
 * Turns a table's extract back into the six-column rows of the table overview. readSales drives an
 * OverviewRows visitor: its account call resets the per-account state, the first item of each
 * account adds the opening row, and accountEnd adds the closing row with the account's total and
 * an empty row. finish must come after reading, since it adds the grand total row.
 */
#include "core/sales/tableoverview.h"

#include "core/records/dishlookup.h"
#include "core/sales/salesreader.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

class OverviewRows : public SalesVisitor
{
public:
    explicit OverviewRows(const NameValueList &menu)
        : m_menu(menu)
    {
    }

    // Only resets state. The opening row waits for the first item, so an account without items
    // gets a closing row with a total of 0 and no opening row.
    void account(const AccountHeader &header, QByteArrayView, qint64) override
    {
        m_header = header;
        m_accountTotal = 0;
        m_firstItem = true;
    }

    void item(const ItemRecord &item, QByteArrayView) override
    {
        if (m_firstItem) {
            // A numbered account shows its receipt number zero-padded to eight digits, so 42 gives
            // 00000042.
            const QString number = m_header.isNumbered()
                                       ? u"%1"_s.arg(quint32(m_header.receiptNumber), 8, 10, QChar(u'0'))
                                       : u"????????"_s;
            rows.append({overviewTimeText(item.writtenAt), u"===="_s,
                         u"== ÚČET "_s + number + u" OTEVŘEN =="_s, u"====="_s,
                         QString::number(m_header.itemCount()) + u" pol"_s, QString()});
            m_firstItem = false;
        }
        // The product is taken in double and rounded once to float, so 3 at 12.5 gives 37.5. The
        // account and grand totals then add these up in float.
        const float lineTotal = float(double(item.count) * double(item.price));
        m_accountTotal += lineTotal;
        rows.append({overviewTimeText(item.writtenAt), dishCodeText(item.code),
                     lookupDish(m_menu, item.code).name, moneyText(double(item.price)),
                     QString::number(item.count) + u'x', moneyText(lineTotal)});
    }

    void accountEnd(QByteArrayView) override
    {
        rows.append({overviewTimeText(m_header.closedAt), u"===="_s, u"== ÚČET UZAVŘEN =="_s, u"====="_s,
                     u"===="_s, moneyText(m_accountTotal)});
        rows.append(QStringList(6));
        m_grandTotal += m_accountTotal;
    }

    void finish()
    {
        rows.append({u"CELKEM"_s, u"===="_s, u"=================="_s, u"====="_s, u"===="_s,
                     moneyText(m_grandTotal)});
    }

    QList<QStringList> rows;

private:
    // Held by reference, so the menu must outlive the visitor, as it does within
    // tableOverviewRows.
    const NameValueList &m_menu;
    AccountHeader m_header;
    float m_accountTotal = 0;
    float m_grandTotal = 0;
    bool m_firstItem = true;
};

} // namespace

QString overviewTimeText(double dateTime)
{
    const QDateTime when = dateTimeFromDouble(dateTime);
    // Day and month carry no leading zero, so the 5th of December reads 5.12.
    return u"%1.%2. %3"_s.arg(when.date().day()).arg(when.date().month()).arg(czechShortTime(when.time()));
}

QList<QStringList> tableOverviewRows(QIODevice &extract, const NameValueList &menu)
{
    OverviewRows visitor(menu);
    readSales(extract, visitor);
    visitor.finish();
    return visitor.rows;
}

} // namespace Talirex
