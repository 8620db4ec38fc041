// One account from the first order to the sales journal, on the demo
// workplace, with its real templates: what the kitchen and the guest get
// on paper is read back from the printed PDF files.

#include "registerfixture.h"

#include "tools/demo/demoworkplace.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace Talirex;

namespace {

QString pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_qs, {u"-layout"_qs, path, u"-"_qs});
    pdftotext.waitForFinished(20000);
    // Runs of blanks depend on the font sizes; the words and their order count.
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

} // namespace

class TestRoadOfAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromOrderToJournal()
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed, so printed text cannot be read back");
        RegisterFixture r;
        SettingsStore demoSettings(r.dir.filePath(u"demo/settings.ini"_qs));
        const DemoWorkplace demo = createDemoWorkplace(demoSettings, r.dir.filePath(u"demo"_qs));
        QVERIFY2(demo.ok(), qPrintable(demo.error));
        r.startup = LoadStartupSettings(demoSettings);
        r.startWindow(&demoSettings);

        r.openTable(u"12"_qs);
        r.order(u"0001"_qs, u"2"_qs); // beer, from the bar
        r.order(u"201"_qs, u"1"_qs);  // svíčková, from the kitchen
        r.press(Qt::Key_Escape);
        const QStringList tickets = r.printed(u"Bon"_qs);
        QCOMPARE(tickets.size(), 1);
        const QString ticket = pdfText(r.spool() + u'/' + tickets[0]);
        QVERIFY2(ticket.contains(u"KUCHYNĚ stůl 12"_qs), qPrintable(ticket));
        QVERIFY(ticket.contains(u"1 x Svíčková na smetaně, housk"_qs));
        QVERIFY(!ticket.contains(u"Pilsner"_qs));

        r.openTable(u"12"_qs);
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F5);
        const QStringList receipts = r.printed(u"Účet 12"_qs);
        QCOMPARE(receipts.size(), 1);
        const QString receipt = pdfText(r.spool() + u'/' + receipts[0]);
        for (const QString &expected : {u"Hospoda U Talíře"_qs, u"Účtenka č. 1"_qs, u"Stůl 12"_qs,
                                        u"Pilsner Urquell 12° 21% 2 62,00 124,00"_qs,
                                        u"Svíčková na smetaně, 12% 1 219,00 219,00"_qs,
                                        u"CELKEM Kč"_qs, u"343,00"_qs,
                                        u"12% 195,54 23,46 219,00"_qs,
                                        u"21% 102,48 21,52 124,00"_qs})
            QVERIFY2(receipt.contains(expected), qPrintable(expected + u"\n---\n" + receipt));

        r.window->setPaymentPrompt([](const QString &, long double amount) { return amount == 343.0L; });
        r.messages.answerNext(QMessageBox::Yes);
        r.openTable(u"12"_qs);
        QVERIFY(r.window->tableShown());
        QFile journal(r.startup.filePath(DirectoryRole::Output, u"zavreno.out"_qs));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const AccountRecordsRead paid = readAccountRecords(journal);
        QCOMPARE(paid.accounts.size(), 1);
        QCOMPARE(paid.accounts[0].header.receiptNumber, 1);
        QCOMPARE(paid.accounts[0].total(), 343.0);
        QCOMPARE(readReceiptCounter(demoSettings), 2);
    }
};

QTEST_MAIN(TestRoadOfAccount)
#include "test_roadofaccount.moc"

