// One account from the first order to the sales journal, on the demo
// workplace, with its real templates: what the kitchen and the guest get
// on paper is read back from the printed PDF files.

#include "registerfixture.h"
#include "tools/demo/demoworkplace.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

QString pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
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
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed, so printed text cannot be read back");
        RegisterFixture r;
        SettingsStore demoSettings(r.dir.filePath(u"demo/settings.ini"_s));
        const DemoWorkplace demo = createDemoWorkplace(demoSettings, r.dir.filePath(u"demo"_s));
        QVERIFY2(demo.ok(), qPrintable(demo.error));
        r.startup = loadStartupSettings(demoSettings);
        r.startWindow(&demoSettings);
        // The demo comes with today's takings so far: the account paid
        // here follows them.
        const qint32 receiptNumber = readReceiptCounter(demoSettings);
        QFile journal(r.startup.filePath(DirectoryRole::Output, u"zavreno.out"_s));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const qsizetype paidBefore = readAccountRecords(journal).records.size();
        journal.close();

        r.openTable(u"12"_s);
        r.order(u"0001"_s, u"2"_s); // beer, from the bar
        r.order(u"201"_s, u"1"_s); // svíčková, from the kitchen
        r.press(Qt::Key_Escape);
        const QStringList tickets = r.printed(u"Bon"_s);
        QCOMPARE(tickets.size(), 1);
        const QString ticket = pdfText(r.spool() + u'/' + tickets[0]);
        QVERIFY2(ticket.contains(u"KUCHYNĚ stůl 12"_s), qPrintable(ticket));
        QVERIFY(ticket.contains(u"1 x Svíčková na smetaně, housk"_s));
        QVERIFY(!ticket.contains(u"Pilsner"_s));

        r.openTable(u"12"_s);
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F5);
        const QStringList receipts = r.printed(u"Účet 12"_s);
        QCOMPARE(receipts.size(), 1);
        const QString receipt = pdfText(r.spool() + u'/' + receipts[0]);
        for (const QString &expected :
             {u"Hospoda U Talíře"_s, u"Účtenka č. %1"_s.arg(receiptNumber), u"Stůl 12"_s,
              u"Pilsner Urquell 12° 21% 2 62,00 124,00"_s, u"Svíčková na smetaně, 12% 1 219,00 219,00"_s,
              u"CELKEM Kč"_s, u"343,00"_s, u"12% 195,54 23,46 219,00"_s, u"21% 102,48 21,52 124,00"_s})
            QVERIFY2(receipt.contains(expected), qPrintable(expected + u"\n---\n" + receipt));

        r.window->setPaymentPrompt([](const QString &, long double amount) { return amount == 343.0L; });
        r.messages.answerNext(QMessageBox::Yes);
        r.openTable(u"12"_s);
        QVERIFY(r.window->tableShown());
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const RecordsRead<AccountRecord> paid = readAccountRecords(journal);
        QCOMPARE(paid.records.size(), paidBefore + 1);
        QCOMPARE(paid.records.last().header.tableName.padded(), u"12   "_s);
        QCOMPARE(paid.records.last().header.receiptNumber, receiptNumber);
        QCOMPARE(paid.records.last().total(), 343.0);
        QCOMPARE(readReceiptCounter(demoSettings), receiptNumber + 1);
    }
};

QTEST_MAIN(TestRoadOfAccount)
#include "test_roadofaccount.moc"
