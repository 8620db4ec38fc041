/*
 * Checks readSales and readSalesFile, which walk a sales file of account records, each a fixed
 * header followed by its items, and pass them to a SalesVisitor as parsed values plus raw bytes.
 * Recorder logs every callback, so the order of events and the exact bytes can both be compared.
 * RepeatingDevice produces large or slowly delivered input, optionally failing at a set position,
 * so block handling, read errors and memory use can be checked without real files. The cases cover
 * period filtering, truncated and damaged data, progress with stopping, message texts, and waiting
 * for a file another handle holds open.
 */
#include "core/files/sharedfile.h"
#include "core/sales/damagemessage.h"
#include "core/sales/salesreader.h"
#include "core/text/cp1250.h"
#include "support/recordfiletest.h"
#include "support/testitems.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <sys/resource.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

// Makes the status enum known to Qt's meta-type system for use in test data.
Q_DECLARE_METATYPE(SalesReadOutcome::Status)

namespace {

using Status = SalesReadOutcome::Status;

// 12.12.2026 at 18:00, 19:00, 20:00 ...
constexpr double evening = 46368.75;
// Times are counted in days, so one hour is a twenty-fourth of a day; damagedDataMessageText shows
// how the day count's zero prints.
constexpr double hour = 1.0 / 24;

// Builds the bytes of one account with a fixed receipt number. From the offsets in threeAccounts,
// a header is 36 bytes and an item 32, so an account with two items takes 100 bytes, one item 68,
// and none 36.
QByteArray account(const QString &table, double closedAt, const QList<ItemRecord> &items)
{
    AccountRecord record;
    record.header.tableName = TableName(table);
    record.header.receiptNumber = 5;
    record.header.closedAt = closedAt;
    record.items = items;
    return record.toBytes();
}

// Three accounts at 18:00, 19:00 and 20:00; offsets 0, 100, 168.
QByteArray threeAccounts()
{
    return account(u"1"_s, evening, {item(7, 45, 2), item(12, 32.5f, 1)})
           + account(u"2"_s, evening + hour, {item(7, 45, 1)}) + account(u"3"_s, evening + 2 * hour, {});
}

// What the visitor saw, as text, and the bytes it was given.
class Recorder : public SalesVisitor
{
public:
    // One entry per callback: "table@offset" for a header, "code x count" for an item, and "." for
    // an account's end.
    QStringList seen;
    // Header and item bytes in the order received. They equal the input only if nothing was
    // skipped, duplicated or reordered.
    QByteArray bytes;
    QByteArray accounts; // as handed over whole at each account's end

    void account(const AccountHeader &header, QByteArrayView raw, qint64 offset) override
    {
        // The table name field is padded with spaces, so it is trimmed for the log.
        seen.append(u"%1@%2"_s.arg(header.tableName.trimmed()).arg(offset));
        bytes += raw.toByteArray();
    }
    void item(const ItemRecord &item, QByteArrayView raw) override
    {
        seen.append(u"%1x%2"_s.arg(item.code).arg(item.count));
        bytes += raw.toByteArray();
    }
    void accountEnd(QByteArrayView whole) override
    {
        seen.append(u"."_s);
        accounts += whole.toByteArray();
    }
};

// QBuffer needs a non-const array, so the input is copied into a buffer that is opened read-only
// for readSales.
SalesReadOutcome readBytesWith(const QByteArray &bytes, SalesVisitor &visitor,
                               const SalesReadOptions &options = {})
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readSales(buffer, visitor, options);
}

// Returns a copy with one byte replaced, planting damage at a known offset.
QByteArray withByte(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

// A device made up as it is read: a pattern of bytes repeated up to a size,
// so that a large file needs no memory of its own; optionally a few hundred
// bytes per call, as a network mount may hand them over, and without
// seeking, as a pipe.
class RepeatingDevice : public QIODevice
{
public:
    // perCall caps each readData call and is unlimited by default. sequential makes the device
    // report itself as a pipe.
    RepeatingDevice(QByteArray pattern, qint64 size, qint64 perCall = std::numeric_limits<qint64>::max(),
                    bool sequential = false)
        : m_pattern(std::move(pattern)),
          m_size(size),
          m_perCall(perCall),
          m_sequential(sequential)
    {
    }
    qint64 size() const override { return m_size; }
    bool isSequential() const override { return m_sequential; }
    void failFrom(qint64 position) { m_failFrom = position; }

    // Keeps the generator's position in step with QIODevice's own whenever the reader seeks.
    bool seek(qint64 position) override
    {
        m_at = position;
        return QIODevice::seek(position);
    }

protected:
    // Bytes are taken from the pattern at the position modulo its length, so a one-account pattern
    // stays aligned to records. n is the smallest of the request, the per-call cap, the bytes left
    // and the distance to failFrom. At the end n is 0, which reads as end of data; at or past
    // failFrom the call returns -1.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_at >= m_failFrom)
            return -1;
        const qint64 n = std::min({maxSize, m_perCall, m_size - m_at, m_failFrom - m_at});
        for (qint64 i = 0; i < n; ++i)
            data[i] = m_pattern.at((m_at + i) % m_pattern.size());
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pattern;
    qint64 m_size;
    qint64 m_perCall;
    bool m_sequential;
    qint64 m_at = 0;
    // No failure happens unless failFrom is called.
    qint64 m_failFrom = std::numeric_limits<qint64>::max();
};

// Peak resident set size of this process so far, which Linux's getrusage reports in kilobytes.
long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestSalesReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Offsets 0, 100 and 168 are the header starts. The concatenated header and item bytes, and
    // the concatenated whole-account slices, each rebuild the 204-byte input. problemAt -1 means
    // nothing went wrong.
    void visitsEveryAccountParsedAndRaw()
    {
        const QByteArray file = threeAccounts();
        Recorder seen;
        const SalesReadOutcome outcome = readBytesWith(file, seen);
        QCOMPARE(outcome.status, Status::Read);
        QCOMPARE(seen.seen, (QStringList{u"1@0"_s, u"7x2"_s, u"12x1"_s, u"."_s, u"2@100"_s, u"7x1"_s, u"."_s,
                                         u"3@168"_s, u"."_s}));
        QCOMPARE(seen.bytes, file); // byte for byte, in file order
        QCOMPARE(seen.accounts, file);
        QCOMPARE(outcome.accountsVisited, 3);
        QCOMPARE(outcome.problemAt, -1);
    }

    // Accounts outside the period are skipped with their items; a skipped
    // account cut short ends the file.
    void period_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("visited");
        const double inf = std::numeric_limits<double>::infinity();
        const QByteArray three = threeAccounts();
        QTest::newRow("no bounds") << 0.0 << inf << three << QStringList{u"1@0"_s, u"2@100"_s, u"3@168"_s};
        // Both bounds equal to the second account's time still include it, so from and to are
        // inclusive.
        QTest::newRow("bounds inclusive")
            << evening + hour << evening + hour << three << QStringList{u"2@100"_s};
        QTest::newRow("from only") << evening + hour / 2 << inf << three
                                   << QStringList{u"2@100"_s, u"3@168"_s};
        QTest::newRow("to only") << 0.0 << evening + hour / 2 << three << QStringList{u"1@0"_s};
        // from 0 acts as no lower bound, so an account closed at -5 days is still visited.
        QTest::newRow("from 0 keeps times before 1899")
            << 0.0 << inf << account(u"9"_s, -5, {}) << QStringList{u"9@0"_s};
        // The first 150 bytes end inside the second account, which spans bytes 100 to 168. That
        // account lies before from, so skipping runs out of data, and the read ends as Read with
        // no account visited.
        QTest::newRow("skipped account cut short ends the file")
            << evening + 2 * hour << inf << three.left(150) << QStringList{};
    }
    void period()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, visited);
        Recorder seen;
        SalesReadOptions options;
        options.from = from;
        options.to = to;
        QCOMPARE(readBytesWith(file, seen, options).status, Status::Read);
        QStringList accounts = seen.seen.filter(u"@"_s);
        QCOMPARE(accounts, visited);
    }

    // The data ending inside a record is no damage for the sales programs
    // (the last account keeps the items it has); the tool learns where.
    void shortData_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<qint64>("problemAt");
        QTest::addColumn<QString>("reason");
        // 168 bytes stop exactly at the third account's start, a clean end. 160 ends inside the
        // second account's only item (bytes 136 to 168), so the account is visited with no items
        // and the reason quotes both counts. 120 ends inside its header (bytes 100 to 136). In
        // both short cases, problemAt is that account's start.
        QTest::newRow("whole") << 168 << QStringList{u"1@0"_s,   u"7x2"_s, u"12x1"_s, u"."_s,
                                                     u"2@100"_s, u"7x1"_s, u"."_s}
                               << qint64(-1) << QString();
        QTest::newRow("inside an item")
            << 160 << QStringList{u"1@0"_s, u"7x2"_s, u"12x1"_s, u"."_s, u"2@100"_s, u"."_s} << qint64(100)
            << u"account announces 1 items, file holds 0"_s;
        QTest::newRow("inside a header") << 120 << QStringList{u"1@0"_s, u"7x2"_s, u"12x1"_s, u"."_s}
                                         << qint64(100) << u"incomplete account header"_s;
    }
    void shortData()
    {
        QFETCH(int, keep);
        QFETCH(QStringList, seen);
        QFETCH(qint64, problemAt);
        QFETCH(QString, reason);
        Recorder recorder;
        const SalesReadOutcome outcome = readBytesWith(threeAccounts().left(keep), recorder);
        QCOMPARE(outcome.status, Status::Read);
        QCOMPARE(recorder.seen, seen);
        QCOMPARE(outcome.problemAt, problemAt);
        QCOMPARE(outcome.reason, reason);
    }

    void damage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<qint64>("damagedAt");
        QTest::addColumn<double>("lastGood");
        QTest::addColumn<QStringList>("visited");
        const QByteArray three = threeAccounts();
        // Byte 104 lies in the second header. The damage is reported at that header's end, 136,
        // and the last good time is the first account's.
        QTest::newRow("control byte in the middle") << withByte(three, 100 + 4, '\x1f') << 0.0 << false
                                                    << qint64(136) << evening << QStringList{u"1@0"_s};
        // With the first header bad there is no previous time, so lastGood stays 0 and damagedAt
        // is that header's end, 36.
        QTest::newRow("first header damaged")
            << withByte(three, 0, '\0') << 0.0 << false << qint64(36) << 0.0 << QStringList{};
        // Zeroing the two bytes at offset 32 of the third header gives damage at 204, with the
        // second account's time as the last good one.
        QTest::newRow("line count 0") << withByte(withByte(three, 168 + 32, 0), 168 + 33, 0) << 0.0 << false
                                      << qint64(204) << evening + hour << QStringList{u"1@0"_s, u"2@100"_s};
        // strictTableNames rejects a table name that is unsafe as a file name. The second account
        // is reported at 72, its header's end.
        QTest::newRow("strict: a path in the name")
            << account(u"1"_s, evening, {}) + account(u"../x"_s, evening + hour, {}) << 0.0 << true
            << qint64(72) << evening << QStringList{u"1@0"_s};
        // Without the strict check, the same name is visited at offset 36 and the read counts as
        // undamaged.
        QTest::newRow("lenient: a path in the name passes")
            << account(u"1"_s, evening, {}) + account(u"../x"_s, evening + hour, {}) << 0.0 << false
            << qint64(-1) << 0.0 << QStringList{u"1@0"_s, u"../x@36"_s};
        // The previous header counts even when it lay outside the period.
        QTest::newRow("damage after a skipped account")
            << withByte(three, 168, '\n') << evening + 1.5 * hour << false << qint64(204) << evening + hour
            << QStringList{};
    }
    void damage()
    {
        QFETCH(QByteArray, file);
        QFETCH(double, from);
        QFETCH(bool, strict);
        QFETCH(qint64, damagedAt);
        QFETCH(double, lastGood);
        QFETCH(QStringList, visited);
        Recorder seen;
        SalesReadOptions options;
        options.from = from;
        options.strictTableNames = strict;
        const SalesReadOutcome outcome = readBytesWith(file, seen, options);
        // A negative damagedAt marks a row that expects an undamaged read.
        QCOMPARE(outcome.status, damagedAt < 0 ? Status::Read : Status::Damaged);
        QCOMPARE(outcome.damagedAt, damagedAt);
        QCOMPARE(outcome.lastGoodClosedAt, lastGood);
        QCOMPARE(seen.seen.filter(u"@"_s), visited);
        // For damage, problemAt is the damaged header's start, one header size before damagedAt.
        if (damagedAt >= 0)
            QCOMPARE(outcome.problemAt, damagedAt - AccountHeader::Size);
    }

    void safeFileNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("safe");
        // Each name is the five-byte table field. cp1250 letters and all spaces pass; a dot,
        // either slash, a control byte, or a byte with no cp1250 character fail.
        QTest::newRow("digits") << QByteArray("12   ") << true;
        QTest::newRow("Czech letters") << toCp1250(u"Šéf 1") << true;
        QTest::newRow("all spaces") << QByteArray("     ") << true;
        QTest::newRow("parent folder") << QByteArray("../ab") << false;
        QTest::newRow("separator") << QByteArray("a/b  ") << false;
        QTest::newRow("dot") << QByteArray("a.b  ") << false;
        QTest::newRow("backslash") << QByteArray("a\\b  ") << false;
        QTest::newRow("control byte") << QByteArray("a\tb  ") << false;
        QTest::newRow("undefined code point") << QByteArray("a\x81  ") << false;
    }
    void safeFileNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, safe);
        QCOMPARE(isSafeTableFileName(name), safe);
    }

    // Progress comes at 0, then at each later account's start as a whole percent of 204 bytes
    // (100*100/204 = 49, 168*100/204 = 82), and finally at 100.
    void progressAndStop()
    {
        const QByteArray file = threeAccounts(); // 204 bytes
        QList<int> percents;
        SalesReadOptions options;
        options.progress = [&](int percent) {
            percents.append(percent);
            return true;
        };
        Recorder all;
        QCOMPARE(readBytesWith(file, all, options).status, Status::Read);
        QCOMPARE(percents, (QList<int>{0, 100 * 100 / 204, 168 * 100 / 204, 100}));

        percents.clear();
        // Returning false on the second call, at the second account's start, stops the read after
        // only the first account was visited.
        options.progress = [&](int percent) {
            percents.append(percent);
            return percents.size() < 2;
        };
        Recorder some;
        const SalesReadOutcome stopped = readBytesWith(file, some, options);
        QCOMPARE(stopped.status, Status::Stopped);
        QCOMPARE(some.seen.filter(u"@"_s), QStringList{u"1@0"_s});
    }

    // Half an hour past the first account's time shows with seconds.
    void damagedDataMessageText()
    {
        QCOMPARE(damagedDataMessage(u"/data/Output/zavreno.out"_s, 136, evening + hour / 2),
                 u"Byly zjištěny nesrovnalosti v datech.\r\nKontaktujte dodavatele.\r\n"
                 u"Soubor:/data/Output/zavreno.out (136)\r\nČas:12.12.2026 18:30:00"_s);
        SalesReadOutcome first;
        first.damagedAt = 36;
        // A default outcome with damagedAt 36 has a last good time of 0, which prints as a date
        // without a time. Taking the text from its third line on keeps only the file and time
        // lines.
        QCOMPARE(damagedDataMessage(u"x.out"_s, first).section(u"\r\n"_s, 2),
                 u"Soubor:x.out (36)\r\nČas:30.12.1899"_s);
        QCOMPARE(damagedDataCaption(), u"Poškozená data!"_s);
        QCOMPARE(fileNotProcessedCaption(), u"Soubor nebude zpracován"_s);
    }

    void fileMissingHeldOrUnreadable()
    {
        QTemporaryDir dir;
        Recorder seen;
        // A missing file gives Missing, and the read does not create it.
        QCOMPARE(readSalesFile(dir.filePath(u"zavreno.out"_s), seen).status, Status::Missing);
        QVERIFY(!QFile::exists(dir.filePath(u"zavreno.out"_s))); // never created by a reader

        // A folder cannot be opened as a file, so the result is Failed, with a message and no
        // callbacks.
        const SalesReadOutcome folder = readSalesFile(dir.path(), seen);
        QCOMPARE(folder.status, Status::Failed);
        QVERIFY2(folder.message.startsWith(u"Soubor nelze otevřít:"_s), qPrintable(folder.message));
        QVERIFY(seen.seen.isEmpty());

        const QString journal = dir.filePath(u"zavreno.out"_s);
        writeFile(journal, threeAccounts());
        // Held with sharing that makes the reader's open fail, as the Abandoned result below
        // shows, so readSalesFile has to wait.
        auto appending = std::make_unique<SharedFile>(journal); // a register appending a payment
        QCOMPARE(appending->open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyWrite),
                 OpenOutcome::Opened);

        int waits = 0;
        SalesReadOptions options;
        // keepWaiting is asked after each refused open. The counter makes it return true, true,
        // then false, so the read gives up on the third call without visiting anything.
        options.keepWaiting = [&] { return ++waits < 3; }; // Esc on the third round
        QCOMPARE(readSalesFile(journal, seen, options).status, Status::Abandoned);
        QCOMPARE(waits, 3);
        QVERIFY(seen.seen.isEmpty());

        // Releasing the holder inside the callback lets the next attempt open the file and read
        // every byte.
        options.keepWaiting = [&] {
            appending.reset(); // the register is done
            return true;
        };
        QCOMPARE(readSalesFile(journal, seen, options).status, Status::Read);
        QCOMPARE(seen.bytes, threeAccounts());

        // Nothing stays open: a closing can take the journal at once.
        SharedFile closing(journal);
        // The exclusive open succeeds only if every reader handle has been closed.
        QCOMPARE(closing.open(FileAccess::Read, FileSharing::Exclusive), OpenOutcome::Opened);
    }

    // Accounts lie across every block boundary, one is longer than a block,
    // and the device gives a few bytes per call: each account still comes
    // whole and in file order, skipped ones included.
    void blockBoundaries_data()
    {
        QTest::addColumn<bool>("sequential");
        QTest::addColumn<double>("from");
        QTest::newRow("file") << false << 0.0;
        QTest::newRow("pipe") << true << 0.0;
        QTest::newRow("file, first half skipped") << false << evening + 1500 * hour;
        QTest::newRow("pipe, first half skipped") << true << evening + 1500 * hour;
    }
    void blockBoundaries()
    {
        QFETCH(bool, sequential);
        QFETCH(double, from);
        QByteArray file, expected;
        int expectedAccounts = 0;
        // 3000 accounts with 0 to 12 items each, except account 1700 with 9000 items, which is
        // 288000 bytes and more than 256 KiB. Table names cycle over 50 values, and expected
        // collects the bytes of accounts at or after from.
        for (int i = 0; i < 3000; ++i) {
            QList<ItemRecord> items;
            for (int n = 0; n < (i == 1700 ? 9000 : i % 13); ++n)
                items.append(item(quint16(n + 1), 10, i));
            const QByteArray bytes = account(QString::number(i % 50), evening + i * hour, items);
            file += bytes;
            if (evening + i * hour >= from)
                expected += bytes, ++expectedAccounts;
        }
        QVERIFY(file.size() > 3 * 256 * 1024);
        // 777 is a multiple of neither 36 nor 32, so the call ends keep drifting across record
        // boundaries.
        RepeatingDevice device(file, file.size(), 777, sequential);
        // Unbuffered, so every read reaches readData with its cap instead of being served from
        // QIODevice's buffer.
        QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        Recorder seen;
        SalesReadOptions options;
        options.from = from;
        const SalesReadOutcome outcome = readSales(device, seen, options);
        QCOMPARE(outcome.status, Status::Read);
        QCOMPARE(outcome.accountsVisited, expectedAccounts);
        QVERIFY(seen.bytes == expected);
        QVERIFY(seen.accounts == expected);
    }

    // A read that fails partway fails the file with the device's error,
    // after the accounts read whole before it.
    void readErrorFailsTheFile()
    {
        // Each record is 100 bytes, a header plus two items. Failing at 70050 falls inside the
        // 701st account, after 700 whole ones.
        const QByteArray record = account(u"7"_s, evening, {item(7, 45, 1), item(8, 30, 2)});
        RepeatingDevice device(record, 1000 * record.size(), 777);
        device.failFrom(700 * record.size() + 50);
        QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        Recorder seen;
        const SalesReadOutcome outcome = readSales(device, seen);
        QCOMPARE(outcome.status, Status::Failed);
        QVERIFY(outcome.message.startsWith(u"Chyba při čtení souboru: "_s));
        // Accounts read whole before the failure stay visited.
        QCOMPARE(outcome.accountsVisited, 700);
    }

    // A 100 MB journal goes through a fixed buffer.
    void largeFileNeedsNoMemory()
    {
        constexpr qint64 size = 100LL * 1000 * 1000;
        // Each repeated account is 36 + 3 * 32 = 132 bytes.
        RepeatingDevice device(account(u"7"_s, evening, {item(7, 45, 1), item(8, 30, 2), item(9, 12, 1)}),
                               size);
        QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        struct Counter : SalesVisitor {
            qint64 items = 0;
            void account(const AccountHeader &, QByteArrayView, qint64) override { }
            void item(const ItemRecord &, QByteArrayView) override { ++items; }
        } counter;
        const long before = peakResidentKb();
        const SalesReadOutcome outcome = readSales(device, counter);
        const long grownKb = peakResidentKb() - before;
        QCOMPARE(outcome.status, Status::Read);
        constexpr qint64 perAccount = AccountHeader::Size + 3 * ItemRecord::Size;
        // The last account is cut short: it keeps the items that fit.
        QCOMPARE(counter.items,
                 size / perAccount * 3 + (size % perAccount - AccountHeader::Size) / ItemRecord::Size);
        // ru_maxrss only grows, so the difference bounds what this read added. Staying under 20 MB
        // shows the file was never held whole.
        QVERIFY2(grownKb < 20 * 1024, qPrintable(u"peak memory grew by %1 kB"_s.arg(grownKb)));
    }
};

QTEST_GUILESS_MAIN(TestSalesReader)
#include "test_salesreader.moc"
