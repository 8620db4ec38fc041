// The receipt's lines as the markup draws them, with VAT on and off.

#include "apps/pokladna/registerprinting.h"
#include "core/printing/documenttemplate.h"
#include "core/printing/recordingsurface.h"
#include "core/records/dishlookup.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

ItemRecord line(quint16 code, float price, qint32 count)
{
    ItemRecord r;
    r.code = code;
    r.price = price;
    r.count = count;
    return r;
}

const DocumentTemplate receiptTemplate{
    u"Účet <%CISLO> stůl <%STUL><P>"_s,
    u"<%JIDLO> <%JIDLO.POCET> <%JIDLO.CELKEM> <%JIDLO.DPH> = <%CELKEM><P>"_s,
    u"CELKEM <%CELKEM><P>A <%DPHA.TEXT> <%DPHA.ZAKLAD> <%DPHA.DAN><P>B <%DPHB.TEXT> <%DPHB.ZAKLAD> <%DPHB.DAN><P>"_s,
    {}};

} // namespace

class TestReceipt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptLines_data()
    {
        QTest::addColumn<bool>("useVat");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("VAT on") << true
                                << QStringList{u"Účet 41 stůl 12"_s,
                                               u"Plzeň 2,00 104,00 21% = 104"_s,
                                               u"Polévka 1,00 65,50 12% = 169,5"_s,
                                               u"CELKEM 169,5"_s,
                                               u"A 12% 58,48 7,02"_s,
                                               u"B 21% 85,95 18,05"_s};
        QTest::newRow("VAT off") << false
                                 << QStringList{u"Účet 41 stůl 12"_s,
                                                u"Plzeň 2,00 104,00  = 104"_s,
                                                u"Polévka 1,00 65,50  = 169,5"_s,
                                                u"CELKEM 169,5"_s,
                                                u"A"_s,
                                                u"B"_s};
    }
    void receiptLines()
    {
        QFETCH(bool, useVat);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"settings.ini"_s));
        NameValueList menu;
        menu.append(dishCodeText(7), menuEntryValue(u"Plzeň"_s, 52, 0, 2));
        menu.append(dishCodeText(102), menuEntryValue(u"Polévka"_s, 65.5f, 1, 1));
        const RegisterPrintContext context{store, menu, useVat, {12, 21, 99}};
        AccountRecord account;
        account.header.tableName = u"12"_s;
        account.header.receiptNumber = 41;
        account.items = {line(7, 52, 2), line(102, 65.5f, 1)};

        RecordingSurface surface;
        printDocument(surface, nullptr, receiptTemplate,
                      receiptContent(context, account, QDateTime::currentDateTime()), true);
        QStringList drawn = surface.lines();
        for (QString &text : drawn)
            text = text.trimmed(); // trailing blanks are not drawn
        QCOMPARE(drawn, lines);
    }
};

QTEST_MAIN(TestReceipt)
#include "test_receipt.moc"
