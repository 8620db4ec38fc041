/*
 * Tests the generated sales history: the closing files written by writeDemoClosings and the day's
 * journal written by writeDemoJournal. accountsOf reads a file back as a chain of account headers,
 * each followed by the item records it announces. The tests check that the same pair of numbers
 * gives the same files, and that receipts, tables, times, prices and counts look like a real
 * pub's. They also check that existing files are never replaced and that the journal stops at the
 * moment it is given.
 */
#include "core/files/sharedfile.h"
#include "core/sales/closingslist.h"
#include "core/tables/tablerecords.h"
#include "core/text/datetimeformat.h"
#include "tools/demo/demomenu.h"
#include "tools/demo/demosales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // The placeholder text keeps a missing file from comparing equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Every account of a sales file, or a failure when the file does not end
// with a complete account.
QList<AccountRecord> accountsOf(const QString &path)
{
    const QByteArray bytes = contentOf(path);
    QList<AccountRecord> accounts;
    qsizetype at = 0;
    while (at < bytes.size()) {
        AccountRecord record;
        record.header = AccountHeader::fromBytes(bytes.mid(at, AccountHeader::Size));
        at += AccountHeader::Size;
        // The header's item count tells how many fixed-size item records follow; nothing else
        // separates one account from the next.
        for (int i = 0; i < record.header.itemCount(); ++i, at += ItemRecord::Size)
            record.items.append(ItemRecord::fromBytes(bytes.mid(at, ItemRecord::Size)));
        // An announced item running past the end means the file was cut, so the whole result
        // becomes empty rather than a partial list.
        if (at > bytes.size())
            return {};
        accounts.append(record);
    }
    return accounts;
}

} // namespace

class TestDemoSales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameSeedSameTakings()
    {
        QTemporaryDir a, b, c;
        const QDate first(2026, 3, 1);
        // The second number of the pair is the first receipt number, as closingsLookReal shows
        // with 1001; the third run changes only the first number.
        const DemoSales one = writeDemoClosings(a.path() + u"/", first, 5, {7, 1});
        const DemoSales two = writeDemoClosings(b.path() + u"/", first, 5, {7, 1});
        const DemoSales other = writeDemoClosings(c.path() + u"/", first, 5, {8, 1});
        QVERIFY2(one.ok() && two.ok() && other.ok(), qPrintable(one.error + two.error + other.error));
        QCOMPARE(one.files, two.files);
        for (const QString &name : one.files) {
            QCOMPARE(contentOf(b.filePath(name)), contentOf(a.filePath(name)));
            // Modification times must also match between runs, so they cannot come from the moment
            // the files were written.
            QCOMPARE(QFileInfo(b.filePath(name)).lastModified(), QFileInfo(a.filePath(name)).lastModified());
        }
        QVERIFY(contentOf(c.filePath(u"1.3.2026.out"_s)) != contentOf(a.filePath(u"1.3.2026.out"_s)));
    }

    // Two months of closings read back as the sales programs read them.
    void closingsLookReal()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        const QDate first(2026, 9, 1);
        const int days = 61;
        const DemoSales sales = writeDemoClosings(folder, first, days, {3, 1001});
        QVERIFY2(sales.ok(), qPrintable(sales.error));
        // More files than days means at least one day was closed twice, giving a name with a (n)
        // suffix.
        QVERIFY2(sales.files.size() > days, "no day closed twice");

        QHash<quint16, float> prices;
        for (const Dish &dish : demoDishes())
            prices.insert(dish.code, dish.price);
        const QStringList tables{u"1"_s,  u"2"_s,  u"3"_s,  u"4"_s,  u"5"_s,  u"6"_s,  u"7"_s,
                                 u"8"_s,  u"9"_s,  u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s,
                                 u"15"_s, u"16"_s, u"17"_s, u"18"_s, u"19"_s, u"20"_s, u"BAR"_s,
                                 u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s, u"S1"_s, u"S2"_s};
        const QRegularExpression closingName(u"^(\\d{1,2}\\.\\d{1,2}\\.\\d{4})(\\(\\d+\\))?\\.out$"_s);
        qint32 receipt = 1001;
        qint64 items = 0;
        int corrections = 0;
        for (const QString &name : sales.files) {
            const QRegularExpressionMatch match = closingName.match(name);
            QVERIFY2(match.hasMatch(), qPrintable(name));
            // The file's modification time is the closing moment: its date must match the date in
            // the name, and every account must close before it.
            const QDateTime closedAt = QFileInfo(folder + name).lastModified();
            QCOMPARE(czechShortDate(closedAt.date()), match.captured(1));
            const QList<AccountRecord> accounts = accountsOf(folder + name);
            QVERIFY2(!accounts.isEmpty(), qPrintable(name));
            double previous = 0;
            for (const AccountRecord &account : accounts) {
                const AccountHeader &h = account.header;
                // Receipts continue across files, in the order sales.files lists them, starting at
                // 1001 with no gaps.
                QCOMPARE(h.receiptNumber, receipt++);
                QVERIFY(h.isNumbered());
                QCOMPARE(h.tableName.padded().size(), 5);
                QVERIFY2(tables.contains(h.tableName.trimmed()), qPrintable(h.tableName.padded()));
                // Times are stored as day counts in a double, so raw values such as closedAt and
                // writtenAt can be compared directly, as the lines below do.
                const QDateTime at = dateTimeFromDouble(h.closedAt);
                QVERIFY2(at < closedAt && at.date() == closedAt.date() && at.time() >= QTime(11, 0),
                         qPrintable(name + u" "_s + at.toString()));
                QVERIFY(h.closedAt >= previous);
                previous = h.closedAt;
                QVERIFY(!account.items.isEmpty());
                for (const ItemRecord &item : account.items) {
                    QVERIFY2(prices.contains(item.code), qPrintable(QString::number(item.code)));
                    QCOMPARE(item.price, prices.value(item.code));
                    QVERIFY(item.count >= -1 && item.count <= 6 && item.count != 0);
                    corrections += item.count < 0;
                    // 2.1 / 24 of a day is 126 minutes, so each line was written within that span
                    // before its account closed.
                    QVERIFY(item.writtenAt < h.closedAt && item.writtenAt > h.closedAt - 2.1 / 24);
                    ++items;
                }
            }
        }
        // receipt is now one past the last number checked, and that must be the counter the
        // generator hands on.
        QCOMPARE(sales.nextReceipt, receipt);
        QCOMPARE(sales.accounts, qint64(receipt - 1001));
        QCOMPARE(sales.items, items);
        const double perDay = double(sales.accounts) / days;
        const double perAccount = double(items) / double(sales.accounts);
        qInfo("%.1f accounts a day, %.2f lines an account, %d corrections", perDay, perAccount, corrections);
        // These are bounds on volume: for example, 16,000 accounts over 61 days is about 262 a
        // day, inside 230 to 320.
        QVERIFY(perDay > 230 && perDay < 320);
        QVERIFY(perAccount > 7 && perAccount < 9);
        QVERIFY(corrections > 0);
    }

    void neverOverwrites()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        QFile kept(folder + u"4.5.2026.out"_s);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
        kept.close();
        const DemoSales sales = writeDemoClosings(folder, QDate(2026, 5, 4), 1, {1, 1});
        QVERIFY(sales.ok());
        // An existing closing for the day is left alone, and the new one takes the (1) suffix.
        QVERIFY(sales.files.first().startsWith(u"4.5.2026(1)"_s));
        QCOMPARE(contentOf(folder + u"4.5.2026.out"_s), QByteArray("kept"));

        const DemoSales journal
            = writeDemoJournal(folder, QDate(2026, 5, 5), QDateTime(QDate(2026, 5, 5), QTime(18, 0)));
        QVERIFY(journal.ok());
        const QByteArray written = contentOf(folder + JournalFileName);
        QVERIFY(
            !writeDemoJournal(folder, QDate(2026, 5, 5), QDateTime(QDate(2026, 5, 5), QTime(20, 0))).ok());
        QCOMPARE(contentOf(folder + JournalFileName), written);
    }

    void journalHoldsTheDaySoFar_data()
    {
        QTest::addColumn<QTime>("until");
        QTest::addColumn<bool>("empty");
        // 9:30 is before the earliest close of 11:00 that the loop below requires, so no account
        // is expected.
        QTest::newRow("before opening") << QTime(9, 30) << true;
        QTest::newRow("at lunch") << QTime(12, 40) << false;
        QTest::newRow("evening") << QTime(21, 15, 30) << false;
    }

    void journalHoldsTheDaySoFar()
    {
        QFETCH(QTime, until);
        QFETCH(bool, empty);
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        const QDate day(2026, 12, 11);
        const QDateTime end(day, until);
        const DemoSales journal = writeDemoJournal(folder, day, end, {5, 40});
        QVERIFY2(journal.ok(), qPrintable(journal.error));
        const QList<AccountRecord> accounts = accountsOf(folder + JournalFileName);
        QCOMPARE(accounts.isEmpty(), empty);
        QCOMPARE(qint64(accounts.size()), journal.accounts);
        // With {5, 40} the first receipt is 40, so n accounts leave the counter at 40 + n, and no
        // accounts leave it at 40.
        QCOMPARE(journal.nextReceipt, 40 + accounts.size());
        for (const AccountRecord &account : accounts) {
            const QDateTime at = dateTimeFromDouble(account.header.closedAt);
            QVERIFY2(at.date() == day && at.time() >= QTime(11, 0) && at < end, qPrintable(at.toString()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDemoSales)
#include "test_demosales.moc"
