/*
 * Tests closing an open table into a numbered account file, paying that account into a shared
 * journal that keeps a backup, and handing out receipt numbers from a settings counter. Most cases
 * build an open table through TableSession with closeTable and then check the bytes on disk with
 * AccountHeader and readAccountRecords. Payment cases must close before they pay, and they use the
 * journal and backup paths that journal() gives. main also runs as a child process: given
 * "--take", it takes receipt numbers from a settings file and prints them, so two processes can
 * share one counter.
 */
#include "core/files/fileroutines.h"
#include "core/files/sharedfile.h"
#include "core/settings/workplacesettings.h"
#include "core/tables/accountclosing.h"
#include "core/tables/accountpayment.h"
#include "core/tables/closedaccount.h"
#include "core/tables/tablefiles.h"
#include "core/text/datetimeformat.h"
#include "support/testitems.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Reads the whole file. The open result is not checked, so a missing file yields empty bytes, and
// a size comparison on it then fails.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Parses every account record in the file. The result's damagedAt tells whether the file ended in
// a partial record, and -1 means it did not.
RecordsRead<AccountRecord> journalOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return readAccountRecords(f);
}

// Child-process body for the numbering test. It prints one taken number per line for the parent to
// collect, exits with 2 as soon as a number cannot be taken, and exits with 0 after count numbers.
int takeNumbersInChild(const QString &settings, int count)
{
    SettingsStore store(settings);
    for (int i = 0; i < count; ++i) {
        const std::optional<qint32> n = takeReceiptNumber(store);
        if (!n)
            return 2;
        std::printf("%d\n", *n);
    }
    return 0;
}

// Retry callback for payClosedAccount. Returning false ends a blocked payment at once with
// Cancelled instead of waiting again.
const auto giveUp = [] { return false; };

} // namespace

// Each case closes tables in the fixture's temporary folder. tablesFolder ends in a slash because
// file names are appended to it directly.
class TestAccounts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString tablesFolder() const { return m_dir.path() + u"/"; }
    // The journal and its backup are in the same folder as the tables.
    JournalPaths journal() const
    {
        return {tablesFolder() + u"zavreno.out", tablesFolder() + u"zavreno.bkp"};
    }

    // Loads the open table, creating it when absent as the empty-table case shows, then appends
    // the items and closes with the given number. It returns the closed file's path only on
    // CloseOutcome::Closed and an empty string otherwise, so callers detect a refusal by
    // emptiness.
    QString closeTable(const QString &name, const QList<ItemRecord> &items, qint32 number)
    {
        TableSession session(tablesFolder());
        if (!session.loadTableFile(name))
            return {};
        for (const ItemRecord &r : items)
            session.appendItem(r);
        const ClosedAccount closed
            = closeTableAccount(session, tablesFolder(), number, QDateTime::currentDateTime());
        return closed.outcome == CloseOutcome::Closed ? closed.closedFilePath : QString();
    }

private Q_SLOTS:
    // The name "12" is padded to five characters in both file names. The size is a 36-byte header
    // plus 32 bytes per line: 36 + 2 * 32 = 100. lineCount is 3 because the header counts as a
    // line, and the total is 2 * 52 + 189 = 293.
    void closingFreezesTheLines()
    {
        const QString stc = closeTable(u"12"_s, {item(7, 52, 2), item(301, 189, 1)}, 41);
        QCOMPARE(stc, tablesFolder() + u"12   .stc");
        QVERIFY(!QFile::exists(tablesFolder() + u"12   .stl"));
        const QByteArray bytes = fileBytes(stc);
        QCOMPARE(bytes.size(), 36 + 2 * 32);
        const AccountHeader header = AccountHeader::fromBytes(bytes);
        QCOMPARE(header.tableName.padded(), u"12   "_s);
        QCOMPARE(header.receiptNumber, 41);
        QCOMPARE(header.lineCount, quint16(3));
        QVERIFY(header.isNumbered());
        QCOMPARE(accountTotal(stc, true), 2 * 52.0 + 189);
        // No *.new file may be left once the closing has finished.
        QVERIFY(QDir(tablesFolder()).entryList({u"*.new"_s}).isEmpty());
    }

    // With no lines, the file is just the 36-byte header, and lineCount still reads 1.
    void emptyTableClosesToHeaderOnly()
    {
        const QString stc = closeTable(u"E"_s, {}, 1);
        QCOMPARE(fileBytes(stc).size(), 36);
        QCOMPARE(AccountHeader::fromBytes(fileBytes(stc)).lineCount, quint16(1));
    }

    // The first closing removed U's open file, so this load starts a fresh one. The second closing
    // is refused because an unpaid account exists, the old account keeps number 5, and the new
    // open table keeps its single 32-byte line.
    void closingNeverOverwritesAnUnpaidAccount()
    {
        QVERIFY(!closeTable(u"U"_s, {item(7, 52, 1)}, 5).isEmpty());
        TableSession session(tablesFolder());
        QVERIFY(session.loadTableFile(u"U"_s)); // e.g. created by a split
        session.appendItem(item(7, 52, 3));
        const ClosedAccount second
            = closeTableAccount(session, tablesFolder(), 6, QDateTime::currentDateTime());
        QCOMPARE(second.outcome, CloseOutcome::AccountExists);
        QCOMPARE(AccountHeader::fromBytes(fileBytes(tablesFolder() + u"U    .stc")).receiptNumber, 5);
        QCOMPARE(fileBytes(tablesFolder() + u"U    .stl").size(), 32);
    }

    void staleOpenTableAfterACrash()
    {
        // The crash struck after the account got its name, before the open
        // table was deleted.
        const QString stc = closeTable(u"S"_s, {item(7, 52, 2)}, 9);
        // closedAt is stored in the header as a double and is converted back here to compare file
        // times.
        const QDateTime closedAt = dateTimeFromDouble(AccountHeader::fromBytes(fileBytes(stc)).closedAt);
        // Rewrites S's open table as a single line and sets its modification time, so each case
        // controls both the content and the age.
        const auto writeOpenTable = [&](const ItemRecord &line, const QDateTime &lastWritten) {
            QFile open(tablesFolder() + u"S    .stl");
            QVERIFY(open.open(QIODevice::WriteOnly | QIODevice::Truncate));
            open.write(line.toBytes());
            open.close();
            QVERIFY(setFileDateTime(open.fileName(), lastWritten));
        };
        writeOpenTable(item(7, 52, 2), closedAt.addSecs(-60));
        // The lines match the account and the file is older than the closing, so the file is
        // removed.
        QVERIFY(removeStaleOpenTable(tablesFolder(), u"S"_s));
        QVERIFY(!QFile::exists(tablesFolder() + u"S    .stl"));

        // The same lines written after the closing come from a split, and
        // different lines are real orders: both stay.
        writeOpenTable(item(7, 52, 2), closedAt.addSecs(60));
        QVERIFY(!removeStaleOpenTable(tablesFolder(), u"S"_s));
        writeOpenTable(item(7, 52, 1), closedAt.addSecs(-60));
        QVERIFY(!removeStaleOpenTable(tablesFolder(), u"S"_s));
        QVERIFY(QFile::exists(tablesFolder() + u"S    .stl"));
    }

    // Each payment deletes the account file and appends its exact bytes to the journal. Before the
    // second append, the journal is copied to the backup.
    void paymentAppendsOnceAndKeepsBackup()
    {
        const QString first = closeTable(u"1"_s, {item(7, 52, 2)}, 100);
        const QString second = closeTable(u"2"_s, {item(301, 189, 1)}, 101);
        QCOMPARE(payClosedAccount(first, journal(), giveUp), PaymentOutcome::Paid);
        QVERIFY(!QFile::exists(first));
        const QByteArray afterFirst = fileBytes(journal().journal);

        const QByteArray secondBytes = fileBytes(second);
        QCOMPARE(payClosedAccount(second, journal(), giveUp), PaymentOutcome::Paid);
        QCOMPARE(fileBytes(journal().backup), afterFirst); // the journal without that account
        QCOMPARE(fileBytes(journal().journal), afterFirst + secondBytes);

        // A crash after the append left the closed account behind.
        QFile again(second);
        QVERIFY(again.open(QIODevice::WriteOnly));
        again.write(secondBytes);
        again.close();
        // When the account is already in the journal, the payment only deletes the leftover file,
        // so the journal still holds 2 records rather than 3.
        QCOMPARE(payClosedAccount(second, journal(), giveUp), PaymentOutcome::AlreadyInJournal);
        QVERIFY(!QFile::exists(second));
        QCOMPARE(journalOf(journal().journal).records.size(), 2);
    }

    // The journal holds one whole record and then 50 bytes of the next, which is the 36-byte
    // header plus 14 bytes of a line. The payment replaces that partial tail with the whole
    // account, so reading finds no damage, exactly 2 records, and number 7 second.
    void tornAppendIsReplaced()
    {
        QTemporaryDir dir;
        const JournalPaths paths{dir.path() + u"/zavreno.out", dir.path() + u"/zavreno.bkp"};
        const QString stc = closeTable(u"T"_s, {item(7, 52, 2), item(8, 10, 1)}, 7);
        const QByteArray account = fileBytes(stc);
        AccountRecord earlier;
        earlier.header.tableName = u"X"_s;
        earlier.items = {item(1, 1, 1)};
        QFile j(paths.journal);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write(earlier.toBytes() + account.left(50)); // power cut mid-append
        j.close();

        QCOMPARE(payClosedAccount(stc, paths, giveUp), PaymentOutcome::Paid);
        const RecordsRead<AccountRecord> read = journalOf(paths.journal);
        QCOMPARE(read.damagedAt, -1);
        QCOMPARE(read.records.size(), 2);
        QCOMPARE(read.records[1].header.receiptNumber, 7);
    }

    // A reader that holds the journal and lets others only read blocks the append. With giveUp,
    // the payment is Cancelled and the account file stays.
    void paymentWaitsForTheJournal()
    {
        const QString stc = closeTable(u"W"_s, {item(7, 52, 1)}, 3);
        SharedFile reader(journal().journal);
        QCOMPARE(reader.open(FileAccess::Read, FileSharing::OthersMayOnlyRead, FileCreation::OpenOrCreate),
                 OpenOutcome::Opened);
        QCOMPARE(payClosedAccount(stc, journal(), giveUp), PaymentOutcome::Cancelled);
        QVERIFY(QFile::exists(stc));

        // The callback runs on each blocked try. On the second call it releases the reader and
        // returns true, so the next try succeeds.
        int tries = 0;
        QCOMPARE(payClosedAccount(stc, journal(),
                                  [&] {
                                      if (++tries == 2)
                                          reader.close();
                                      return true;
                                  }),
                 PaymentOutcome::Paid);

        const QString held = closeTable(u"H"_s, {item(7, 52, 1)}, 4);
        SharedFile printing(held);
        // An exclusive hold on the account file itself makes the payment fail as
        // AccountUnreadable, and the account stays in place.
        QCOMPARE(printing.open(FileAccess::Read, FileSharing::Exclusive), OpenOutcome::Opened);
        QCOMPARE(payClosedAccount(held, journal(), giveUp), PaymentOutcome::AccountUnreadable);
        QVERIFY(QFile::exists(held));
    }

    // Payment and reprint read a closed account exclusively and hold it while
    // they use it: nobody pays an account while it prints.
    void closedAccountIsHeldWhileRead()
    {
        // The total is 2 * 52 + 65 = 169.
        const QString stc = closeTable(u"R"_s, {item(7, 52, 2), item(12, 65, 1)}, 9);
        {
            // The account stays held while read is alive, so within this block both payment and a
            // second read fail.
            const ClosedAccountRead read = readClosedAccount(stc);
            QCOMPARE(read.outcome, ClosedAccountRead::Outcome::Read);
            QCOMPARE(read.account->header.receiptNumber, 9);
            QCOMPARE(read.account->total(), 169.0);
            QCOMPARE(payClosedAccount(stc, journal(), giveUp), PaymentOutcome::AccountUnreadable);
            QCOMPARE(readClosedAccount(stc).outcome, ClosedAccountRead::Outcome::NotOpened);
        }
        // Leaving the block released the hold.
        QCOMPARE(readClosedAccount(stc).outcome, ClosedAccountRead::Outcome::Read);

        QFile cut(stc);
        // Cutting the file below the header size gives Damaged, while a missing file gives
        // NotOpened.
        QVERIFY(cut.resize(AccountHeader::Size - 1));
        QCOMPARE(readClosedAccount(stc).outcome, ClosedAccountRead::Outcome::Damaged);
        QCOMPARE(readClosedAccount(tablesFolder() + u"none .stc").outcome,
                 ClosedAccountRead::Outcome::NotOpened);
    }

    // The counter as a crash or a refusal left it, the accounts already
    // numbered, and the number the next closing gives.
    void closingTakesTheNextFreeNumber_data()
    {
        QTest::addColumn<int>("counter"); // 0: missing
        QTest::addColumn<int>("unpaid"); // number of an unpaid account, 0: none
        QTest::addColumn<int>("inJournal"); // number of a paid account, 0: none
        QTest::addColumn<bool>("refusedFirst"); // a closing refused before
        QTest::addColumn<int>("expected");
        // The expected numbers match the greatest of the counter (a missing counter reads as 1),
        // the unpaid number + 1 and the paid number + 1. For example, "counter behind the journal"
        // gives max(2, 8) = 8. A refused closing advances nothing.
        QTest::newRow("fresh workplace") << 0 << 0 << 0 << false << 1;
        QTest::newRow("counter in step") << 4 << 3 << 0 << false << 4;
        QTest::newRow("counter behind an unpaid account") << 3 << 3 << 0 << false << 4;
        QTest::newRow("counter behind the journal") << 2 << 0 << 7 << false << 8;
        QTest::newRow("a refused closing uses no number") << 5 << 0 << 0 << true << 5;
    }
    void closingTakesTheNextFreeNumber()
    {
        QFETCH(int, counter);
        QFETCH(int, unpaid);
        QFETCH(int, inJournal);
        QFETCH(bool, refusedFirst);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString tables = dir.path() + u"/"_s;
        SettingsStore store(dir.filePath(u"s.ini"_s));
        // Only rows with a counter write the key, so 0 leaves the counter missing.
        if (counter)
            QVERIFY(store.writeInteger({}, u"chksm"_s, counter));
        // Closes the named table with the next number from store, using the test folder for every
        // folder argument.
        const auto closeWithNext = [&](const QString &name, int lines) {
            TableSession session(tables);
            session.loadTableFile(name);
            for (int i = 0; i < lines; ++i)
                session.appendItem(item(7, 52, 1));
            return closeTableWithNextNumber(session, {store, tables, tables}, QDateTime::currentDateTime());
        };
        // The unpaid account is made by setting the counter to its number and closing U, and then
        // the row's counter is put back, possibly behind that account.
        if (unpaid) {
            QVERIFY(store.writeInteger({}, u"chksm"_s, unpaid));
            QCOMPARE(closeWithNext(u"U"_s, 1).receiptNumber, unpaid);
            QVERIFY(store.writeInteger({}, u"chksm"_s, counter));
        }
        // A paid account with that number is written straight into the journal, in the same folder
        // the closing is given.
        if (inJournal) {
            AccountRecord paid;
            paid.header.tableName = TableName(u"P"_s);
            paid.header.receiptNumber = inJournal;
            QFile journalFile(tables + u"zavreno.out"_s);
            QVERIFY(journalFile.open(QIODevice::WriteOnly));
            journalFile.write(paid.toBytes());
        }
        // R is first closed with number 4 directly, so the next closing of R is refused, and that
        // refusal must not use up a number.
        if (refusedFirst) {
            TableSession earlier(tables); // an unpaid account of R
            QVERIFY(earlier.loadTableFile(u"R"_s));
            QCOMPARE(closeTableAccount(earlier, tables, 4, QDateTime::currentDateTime()).outcome,
                     CloseOutcome::Closed);
            QCOMPARE(closeWithNext(u"R"_s, 1).outcome, CloseOutcome::AccountExists);
        }
        const ClosedAccount closed = closeWithNext(u"N"_s, 2);
        QCOMPARE(closed.outcome, CloseOutcome::Closed);
        QCOMPARE(AccountHeader::fromBytes(fileBytes(closed.closedFilePath)).receiptNumber, expected);
        // Taking a number leaves the counter one past it.
        QCOMPARE(readReceiptCounter(store), expected + 1);
    }

    // A payment dialog pays the account it showed, and nothing else.
    void paymentPaysOnlyTheShownAccount()
    {
        QTemporaryDir dir;
        const QString tables = dir.path() + u"/"_s;
        const JournalPaths paths{tables + u"zavreno.out"_s, tables + u"zavreno.bkp"_s};
        // Closes table 9 with the given number and one line of code 7 holding count pieces. It
        // returns the account path, which is the same for every closing of table 9.
        const auto closeNine = [&](qint32 number, qint32 count) {
            TableSession session(tables);
            session.loadTableFile(u"9"_s);
            session.appendItem(item(7, 62, count));
            return closeTableAccount(session, tables, number, QDateTime::currentDateTime()).closedFilePath;
        };
        const QString stc = closeNine(1, 1);
        const AccountHeader shown = AccountHeader::fromBytes(fileBytes(stc));
        // Another register pays it and the table is closed anew.
        QCOMPARE(payClosedAccount(stc, paths, giveUp, &shown), PaymentOutcome::Paid);
        QCOMPARE(payClosedAccount(stc, paths, giveUp, &shown), PaymentOutcome::AlreadyPaid);
        closeNine(2, 7);
        const QByteArray journalBefore = fileBytes(paths.journal);
        // The new account at the same path has number 2 and differs from the shown header. The
        // payment is refused and the journal is left byte-for-byte unchanged.
        QCOMPARE(payClosedAccount(stc, paths, giveUp, &shown), PaymentOutcome::AccountChanged);
        QCOMPARE(fileBytes(paths.journal), journalBefore);
        QCOMPARE(AccountHeader::fromBytes(fileBytes(stc)).receiptNumber, 2);

        // Settling before the dialog removes only an account the journal holds.
        QCOMPARE(settleUnpaidAccount(stc, paths), PaymentOutcome::WriteFailed);
        QVERIFY(QFile::exists(stc));
        const QByteArray secondBytes = fileBytes(stc);
        QCOMPARE(payClosedAccount(stc, paths, giveUp), PaymentOutcome::Paid);
        QFile left(stc); // a crash after the append
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(secondBytes);
        left.close();
        // This time the journal already holds these bytes, so settling only removes the file.
        QCOMPARE(settleUnpaidAccount(stc, paths), PaymentOutcome::AlreadyInJournal);
        QVERIFY(!QFile::exists(stc));
        QCOMPARE(journalOf(paths.journal).records.size(), 2);
    }

    // The first take from a missing counter gives 1 and stores 2. Then the parent and the child
    // each take 40 numbers at the same time. All 80 must differ, and the counter must end at 2 +
    // 80 = 82.
    void receiptNumbersAreNeverHandedOutTwice()
    {
        const QString settings = m_dir.filePath(u"counter.ini"_s);
        {
            SettingsStore store(settings);
            QCOMPARE(takeReceiptNumber(store), std::optional<qint32>(1)); // missing reads as 1
            QCOMPARE(readReceiptCounter(store), 2);
        }
        const int each = 40;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"--take"_s, settings, QString::number(each)});
        QVERIFY(child.waitForStarted());
        QSet<qint32> numbers;
        SettingsStore store(settings);
        for (int i = 0; i < each; ++i)
            numbers.insert(*takeReceiptNumber(store));
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        // The output ends with a newline, so the empty last piece is skipped.
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines)
            if (!line.isEmpty())
                numbers.insert(line.toInt());
        QCOMPARE(numbers.size(), 2 * each);
        QCOMPARE(readReceiptCounter(store), 2 + 2 * each);
    }
};

// With exactly "--take <settings> <count>", the program runs as the child and returns the take's
// exit code without starting the tests. Otherwise it runs the tests.
int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--take")
        return takeNumbersInChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    QCoreApplication app(argc, argv);
    TestAccounts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_accounts.moc"
