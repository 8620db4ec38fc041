// The register prints the receipt of a closed account on slot 1, even when
// the slot is switched off, with the slot's template and diacritics switch.

#include "apps/pokladna/registerprinting.h"
#include "core/printing/recordingsurface.h"
#include "core/records/dishlookup.h"
#include "core/settings/workplacesettings.h"
#include "support/pdftext.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestReceipt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs the receipt test twice, once with the slot's diacritics switch on and once with it off.
    void receiptPrintsOnSlotOne_data()
    {
        QTest::addColumn<bool>("diacritic");
        QTest::newRow("with diacritics") << true;
        QTest::newRow("without diacritics") << false;
    }
    void receiptPrintsOnSlotOne()
    {
        QFETCH(bool, diacritic);
        // The printed PDF is read back through pdftotext, so without that program the test has
        // nothing to compare.
        if (pdftotextProgram().isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; packaging/setup.sh installs it");
        QTemporaryDir dir;
        const QString spool = dir.filePath(u"spool"_s);
        // The spool path is inside the temporary directory. The variable is unset again at the end
        // so later tests do not inherit it.
        qputenv("TALIREX_SPOOL", spool.toUtf8());
        SettingsStore store(dir.filePath(u"settings.ini"_s));
        QVERIFY(store.writeWorkplaceName(u"Hospůdka U Žíravého šneka"_s));
        const DocumentTemplate receiptTemplate{
            u"<%PRACOVISTE><P>Účet <%CISLO> stůl <%STUL><P>"_s,
            u"<FT-12_<%JIDLO>> <FN<%JIDLO.CELKEM>_-9_2> <%JIDLO.DPH><P>"_s,
            u"Celkem <FN<%CELKEM>_-9_2><P>DPH <%DPHA.TEXT> <%DPHA.DAN><P>"_s,
            {}};
        QVERIFY(saveDocumentTemplate(store, 1, receiptTemplate));
        PrinterSlotValues slot;
        slot.diacritic = diacritic;
        slot.used = false;
        QVERIFY(writePrinterSlotValues(store, 1, slot));

        NameValueList menu;
        menu.append(dishCodeText(7), menuEntryValue(u"Plzeň"_s, 52, 0, 2));
        const RegisterPrintContext context{store, menu, true, {12, 21, 99}};
        AccountRecord account;
        account.header.tableName = u"12"_s;
        account.header.receiptNumber = 41;
        ItemRecord beer;
        beer.code = 7;
        beer.price = 52;
        beer.count = 3;
        // One line of 3 beers at 52 gives a line total of 3 × 52 = 156,00, as checked below.
        account.items = {beer};

        const SlotPrintResult result = printReceipt(context, account);
        QCOMPARE(result.status, SlotPrintResult::Status::Printed);
        QVERIFY2(QFileInfo(result.outputFile).fileName().startsWith(u"Účet 12 20"_s),
                 qPrintable(result.outputFile));

        // The same template and content are drawn onto a RecordingSurface and compared with the
        // PDF text. The template prints no date or time, so the fresh timestamp cannot make the
        // two differ.
        RecordingSurface recording;
        printDocument(recording, nullptr, receiptTemplate,
                      receiptContent(receiptContext(context), account, QDateTime::currentDateTime()),
                      diacritic);
        const QStringList printed = compactLines(pdfText(result.outputFile));
        QCOMPARE(printed, compactLines(recording.lines()));
        QCOMPARE(printed.value(0), diacritic ? u"HospůdkaUŽíravéhošneka"_s : u"HospudkaUZiravehosneka"_s);
        QCOMPARE(printed.value(2), diacritic ? u"Plzeň156,0021%"_s : u"Plzen156,0021%"_s);
        // Leaves the environment as it was for any test that runs afterwards.
        qunsetenv("TALIREX_SPOOL");
    }
};

QTEST_MAIN(TestReceipt)
#include "test_receipt.moc"
