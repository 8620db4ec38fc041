// The receipt's lines as the markup draws them: with VAT on and off, with
// the time it is printed for, drawn again and after its sources are gone.

#include "core/printing/receiptcontent.h"
#include "core/printing/recordingsurface.h"
#include "core/records/dishlookup.h"

#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Builds one account item; code selects the menu entry it is looked up in.
ItemRecord line(quint16 code, float price, qint32 count)
{
    ItemRecord r;
    r.code = code;
    r.price = price;
    r.count = count;
    return r;
}

// The template holds a header, a body drawn per item, a footer and an empty fourth section.
// <%CELKEM> in the body shows the running total.
const DocumentTemplate receiptTemplate{
    u"Účet <%CISLO>/<%UCET> stůl <%STUL>|<P><%PRACOVISTE> <%DATUM> <%CAS><P>"_s,
    u"<%JIDLO> <%JIDLO.POCET> <%JIDLO.CELKEM> <%JIDLO.DPH> = <%CELKEM><P>"_s,
    u"CELKEM <%CELKEM><P>A <%DPHA.TEXT> <%DPHA.ZAKLAD> <%DPHA.DAN><P>B <%DPHB.TEXT> <%DPHB.ZAKLAD> <%DPHB.DAN><P>"_s,
    {}};

const QDateTime closedAt(QDate(2026, 3, 5), QTime(17, 8, 9));

ReceiptContext context(bool useVat)
{
    // Rates 12, 21 and 99 come with a workplace name. The last argument of menuEntryValue picks
    // the rate: the expected lines show 2 giving Plzeň 21% and 1 giving Polévka 12%.
    ReceiptContext result{{}, useVat, {12, 21, 99}, u"Hospůdka"_s};
    result.menu.append(dishCodeText(7), menuEntryValue(u"Plzeň"_s, 52, 0, 2));
    result.menu.append(dishCodeText(102), menuEntryValue(u"Polévka"_s, 65.5f, 1, 1));
    return result;
}

AccountRecord account()
{
    AccountRecord result;
    result.header.tableName = u"12"_s;
    result.header.receiptNumber = 41;
    // Item 999 is on no menu.
    result.items = {line(7, 52, 2), line(102, 65.5f, 1), line(999, 10, 1)};
    return result;
}

QStringList drawnLines(const QList<JobDocument> &documents)
{
    RecordingSurface surface;
    printDocuments(surface, nullptr, receiptTemplate, documents, true);
    QStringList drawn = surface.lines();
    for (QString &text : drawn)
        text = text.trimmed(); // trailing blanks are not drawn
    return drawn;
}

} // namespace

class TestReceiptContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptLines_data()
    {
        QTest::addColumn<bool>("useVat");
        // Class figures come from gross sums. 65,50 / 1,12 = 58,48 with tax 7,02, and 104 / 1,21 =
        // 85,95 with tax 18,05. The 10,00 item is in neither class, and the total is 104 + 65,5 +
        // 10 = 179,5.
        QTest::addColumn<QStringList>("lines");
        // The table name comes out padded to five characters before the bar, and receipt number 41
        // fills both CISLO and UCET.
        const QString header = u"Účet 41/41 stůl 12   |"_s;
        const QString when = u"Hospůdka 5.3.2026 17:08:09"_s;
        // A dish no longer on the menu prints without a name and outside VAT.
        QTest::newRow("VAT on") << true
                                << QStringList{header,
                                               when,
                                               u"Plzeň 2,00 104,00 21% = 104"_s,
                                               u"Polévka 1,00 65,50 12% = 169,5"_s,
                                               u"1,00 10,00  = 179,5"_s,
                                               u"CELKEM 179,5"_s,
                                               u"A 12% 58,48 7,02"_s,
                                               u"B 21% 85,95 18,05"_s};
        // Without VAT the rate column is empty, and the A and B lines keep only their letters once
        // trailing blanks are trimmed.
        QTest::newRow("VAT off") << false
                                 << QStringList{header,
                                                when,
                                                u"Plzeň 2,00 104,00  = 104"_s,
                                                u"Polévka 1,00 65,50  = 169,5"_s,
                                                u"1,00 10,00  = 179,5"_s,
                                                u"CELKEM 179,5"_s,
                                                u"A"_s,
                                                u"B"_s};
    }
    void receiptLines()
    {
        QFETCH(bool, useVat);
        QFETCH(QStringList, lines);
        // The content is built once and drawn both alone and twice in a row.
        const DocumentContent content = receiptContent(context(useVat), account(), closedAt);
        QCOMPARE(drawnLines({{.content = content}}), lines);
        // Drawn again (a preview redraws, a set reprints): the totals start afresh.
        QCOMPARE(drawnLines({{.content = content}, {.content = content}}), lines + lines);
    }

    void unnumberedAccountShowsZeroOnlyInTheArchive()
    {
        AccountRecord unnumbered = account();
        // A numbering mark of 0 makes the account unnumbered.
        unnumbered.header.numberingMark = 0;
        ReceiptContext archive = context(false);
        // Only with zeroUnnumbered does the number print as 0; otherwise the receipt number stays.
        archive.zeroUnnumbered = true;
        QCOMPARE(drawnLines({{.content = receiptContent(archive, unnumbered, closedAt)}}).value(0),
                 u"Účet 0/0 stůl 12   |"_s);
        const QString number = QString::number(unnumbered.header.receiptNumber);
        QCOMPARE(drawnLines({{.content = receiptContent(context(false), unnumbered, closedAt)}}).value(0),
                 u"Účet %1/%1 stůl 12   |"_s.arg(number));
    }

    void contentKeepsItsOwnCopies()
    {
        DocumentContent content;
        {
            ReceiptContext shortLived = context(true);
            AccountRecord shortLivedAccount = account();
            // The menu and items are cleared after building and then go out of scope. The content
            // must still print the dish name and all 8 lines.
            content = receiptContent(shortLived, shortLivedAccount, closedAt);
            shortLived.menu.clear();
            shortLivedAccount.items.clear();
        }
        const QStringList drawn = drawnLines({{.content = content}});
        QCOMPARE(drawn.value(2), u"Plzeň 2,00 104,00 21% = 104"_s);
        QCOMPARE(drawn.size(), 8);
    }
};

QTEST_MAIN(TestReceiptContent)
#include "test_receiptcontent.moc"
