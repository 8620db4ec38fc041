/*
 * Tests the takings side of the program: reading sales journals of account records into per-table
 * extracts and per-code totals, the rows and export built from those totals, the table overview,
 * the corrections log overview, and closing the journal. The account() helper builds account bytes
 * in memory, which go to temporary files or QBuffers and then to Takings::readFile or to readSales
 * with a TableExtracts or SalesTotals sink. Each test compares what comes back with exact bytes or
 * formatted text, so the expected strings also fix the comma decimals, padded table names and tab
 * and CRLF layout. Tests that hold a file open through SharedFile check that readers and closers
 * report it as in use and leave it alone.
 */
#include "core/files/sharedfile.h"
#include "core/records/dishlookup.h"
#include "core/records/menufile.h"
#include "core/sales/closingslist.h"
#include "core/sales/correctionsoverview.h"
#include "core/sales/tableoverview.h"
#include "core/sales/takings.h"
#include "core/sales/takingsclosing.h"
#include "core/sales/takingsview.h"
#include "core/tables/correctionrecord.h"
#include "core/text/cp1250.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"
#include "support/testitems.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Measured in days, so an hour is 1/24: overviewRows subtracts 0.5/24 from it and expects an item
// time half an hour earlier.
constexpr double evening = 46368.75; // 12.12.2026 18:00

// Every account built here is closed at the same moment; the receipt number defaults to 42 and the
// mark to NumberedMark, and overviewRows passes a mark of 0 to get an account whose number is
// shown as question marks.
QByteArray account(const QString &table, const QList<ItemRecord> &items, qint32 number = 42,
                   quint8 mark = AccountHeader::NumberedMark)
{
    AccountRecord record;
    record.header.tableName = TableName(table);
    record.header.receiptNumber = number;
    record.header.numberingMark = mark;
    record.header.closedAt = evening;
    record.items = items;
    return record.toBytes();
}

// Every dish gets the same menu price of 10, so prices seen in rows and totals come from the items
// sold, such as 52 for code 7, not from the menu.
Dish dish(quint16 code, const QString &name, quint8 group)
{
    Dish d;
    d.code = code;
    d.name = name;
    d.price = 10;
    d.group = group;
    return d;
}

// Code 7 is in group 0, shown in the export as the bar section, and code 12 in group 1, the
// kitchen section; code 99, used by several tests, is on no menu.
const QList<Dish> dishes{dish(7, u"Pivo"_s, 0), dish(12, u"Polévka"_s, 1)};

// Fails on a short write as well as on a failed open, so a QVERIFY around it catches a file that
// was only partly written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as a marker text rather than as empty, so a check that a
    // file is empty, like the new journal in closing(), cannot pass for a file that is absent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Joins each row's code, name, price, pieces and total with bars so that one QCOMPARE of string
// lists checks both the row order and the text formatting.
QStringList codeTexts(const CodeRows &rows)
{
    QStringList texts;
    for (const CodeRow &r : rows.rows)
        texts.append(u"%1|%2|%3|%4|%5"_s.arg(r.code, r.name, r.price).arg(r.pieces).arg(r.total));
    return texts;
}

} // namespace

// Each slot builds its own input in a QTemporaryDir or QBuffer, so the tests share no files and
// can run in any order.
class TestTakings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Extracts copy each table's accounts byte for byte into this program's
    // folder; a damaged header keeps what came before it.
    void extractsAndDamage()
    {
        QTemporaryDir dir;
        const QString sales = dir.filePath(u"zavreno.out"_s);
        const QByteArray first = account(u"12"_s, {item(7, 52, 2), item(12, 65, 1)});
        const QByteArray second = account(u"T1"_s, {item(7, 52, 1)});
        QByteArray damaged = account(u"5"_s, {item(7, 52, 9)});
        // Overwriting one byte of the third account's header makes the reader reject that header;
        // the fourth account, which follows the damage, is never read.
        damaged[1] = '\x05';
        const QByteArray third = account(u"12"_s, {item(7, 52, 1)});
        QVERIFY(writeFile(sales, first + second + damaged + third));

        const MenuGroups groups(dishes);
        const QString folder = dir.filePath(u"mine"_s);
        QVERIFY(QDir().mkpath(folder));
        Takings takings(groups, folder);
        const SalesReadOutcome outcome = takings.readFile(sales);
        QCOMPARE(outcome.status, SalesReadOutcome::Status::Damaged);
        // The reported offset lies just past the damaged header: the sizes of the two good
        // accounts plus one header size.
        QCOMPARE(outcome.damagedAt, first.size() + second.size() + AccountHeader::Size);
        // Table 12 holds only the first account: its second account comes after the damage and is
        // not part of the extract.
        QCOMPARE(takings.extractOf(u"12"_s), first);
        // A name padded with spaces to five characters finds the same extract as the short name,
        // since table names are matched in their padded form.
        QCOMPARE(takings.extractOf(u"T1   "_s), second);
        // The damaged account's table gets no extract at all, not an empty one.
        QCOMPARE(takings.extractOf(u"5"_s), std::nullopt);
        // Group 0 shows only code 7: 2 pieces from table 12 plus 1 from table T1 make 3, and 3 ×
        // 52 = 156; the 9 pieces in the damaged account are not counted.
        QCOMPARE(codeTexts(codeRows(takings.totals(), menuList(dishes), 0)),
                 QStringList{u"0007|Pivo|52,00|3|156,00"_s});

        // Loading again (after clear) gives the same totals and extracts.
        takings.clear();
        // After clear an extract that was there before is gone, so the reload below starts from
        // nothing.
        QCOMPARE(takings.extractOf(u"12"_s), std::nullopt);
        takings.readFile(sales);
        QCOMPARE(takings.extractOf(u"12"_s), first);
        // Reading the same file again after clear still gives 3 pieces, not 6.
        QCOMPARE(codeRows(takings.totals(), menuList(dishes), 0).rows.first().pieces, 3);
    }

    // Files are read whole up to a limit and streamed beyond it: either way
    // each table's extract holds its accounts in the order they were read.
    void extractsKeepTheOrderOfReading()
    {
        QTemporaryDir dir;
        const QByteArray small12 = account(u"12"_s, {item(7, 52, 1)});
        const QByteArray small7 = account(u"7"_s, {item(12, 65, 2)});
        QByteArray big;
        QByteArray big12;
        // The loop stops once the file is larger than SalesWholeReadLimit, so this file takes the
        // streamed path while the small ones are read whole; odd-numbered accounts go to table 12
        // and are also collected in big12, even-numbered ones go to table 9.
        for (int i = 0; big.size() <= SalesWholeReadLimit; ++i) {
            // Sixty items per account make each account large enough for the loop to pass the
            // limit in a modest number of steps.
            const QByteArray bytes = account(i % 2 ? u"12"_s : u"9"_s, QList<ItemRecord>(60, item(7, 52, i)));
            big += bytes;
            if (i % 2)
                big12 += bytes;
        }
        // The big file sits between small ones, so table 12's extract must join whole-read and
        // streamed parts in reading order.
        const QList<QByteArray> files{small12 + small7, big, small7 + small12, small12};
        QStringList paths;
        for (int i = 0; i < files.size(); ++i) {
            paths.append(dir.filePath(u"%1.out"_s.arg(i)));
            QVERIFY(writeFile(paths.last(), files[i]));
        }

        const MenuGroups groups(dishes);
        Takings takings(groups, dir.filePath(u"mine"_s));
        // Two rounds with clear between them show that clear also resets whatever keeps the order
        // of appended accounts.
        for (int load = 0; load < 2; ++load) {
            takings.clear();
            for (const QString &path : paths)
                QCOMPARE(takings.readFile(path).status, SalesReadOutcome::Status::Read);
            // Expected order for table 12: file 0's account, the big file's odd accounts, then the
            // accounts from files 2 and 3.
            QVERIFY(takings.extractOf(u"12"_s) == small12 + big12 + small12 + small12);
            QCOMPARE(takings.extractOf(u"7"_s), small7 + small7);
            // Table 9 receives every even-numbered account of the big file, which is exactly the
            // big file minus big12.
            QCOMPARE(takings.extractOf(u"9"_s)->size(), big.size() - big12.size());
        }
    }

    // Beyond their bound in memory the extracts go on to files of their own
    // folder, and still read back whole and in order; a clear deletes those
    // files and no other program's.
    void extractsBeyondTheBound()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"mine"_s);
        const QString other = dir.filePath(u"other"_s);
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(other));
        // Another folder holds a file with the very name this test's extracts will use, so a clear
        // that reached outside its own folder would show.
        QVERIFY(writeFile(other + u"/12   .stx"_s, "theirs"));
        QByteArray sales;
        QHash<QString, QByteArray> expected;
        // Table 7 gets every third account and table 12 the rest; the item count cycles from 0 to
        // 16, so account sizes vary and some accounts have no items.
        for (int i = 0; i < 2000; ++i) {
            const QString table = QString::number(i % 3 ? 12 : 7);
            QList<ItemRecord> items;
            for (int n = 0; n < i % 17; ++n)
                items.append(item(quint16(n + 1), 10, i));
            const QByteArray bytes = account(table, items);
            sales += bytes;
            expected[table] += bytes;
        }
        // With more than three chunks of sales and a bound of two chunks, at least one extract has
        // to go on to a file.
        QVERIFY(sales.size() > 3 * TableExtracts::ChunkSize);

        TableExtracts extracts(folder, 2 * TableExtracts::ChunkSize);
        for (int load = 0; load < 2; ++load) {
            extracts.clear();
            QBuffer buffer(&sales);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QCOMPARE(readSales(buffer, extracts).status, SalesReadOutcome::Status::Read);
            QVERIFY(extracts.bytesOf(u"12"_s) == expected[u"12"_s]);
            QVERIFY(extracts.bytesOf(u"7"_s) == expected[u"7"_s]);
            // Each table that goes on to a file gets one file, named after its table padded to
            // five characters, with .stx added.
            QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{u"12   .stx"_s, u"7    .stx"_s}));
        }
        extracts.clear();
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
        // The other folder's file with the same name is left as it was.
        QCOMPARE(readFile(other + u"/12   .stx"_s), QByteArray("theirs"));

        // Where the folder cannot be written, an extract is lost as a whole,
        // never shown shifted by the part that did not reach the file.
        TableExtracts unwritable(dir.filePath(u"missing/folder"_s), 2 * TableExtracts::ChunkSize);
        QBuffer buffer(&sales);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // A lost extract does not make the sales damaged: the read still counts as Read.
        QCOMPARE(readSales(buffer, unwritable).status, SalesReadOutcome::Status::Read);
        QCOMPARE(unwritable.bytesOf(u"12"_s), std::nullopt);
        QCOMPARE(unwritable.bytesOf(u"7"_s), std::nullopt);
    }

    void unsafeTableNameIsDamage()
    {
        QTemporaryDir dir;
        const QString sales = dir.filePath(u"1.out"_s);
        QByteArray bad = account(u"x"_s, {item(7, 52, 1)});
        // Replaces the start of the second account, where this record keeps its table name, with a
        // name that climbs out of the folder.
        bad.replace(0, 5, "../a ");
        QVERIFY(writeFile(sales, account(u"1"_s, {item(7, 52, 1)}) + bad));
        const MenuGroups groups(dishes);
        Takings takings(groups, dir.filePath(u"x"_s));
        QVERIFY(QDir().mkpath(dir.filePath(u"x"_s)));
        // Takings::readFile treats such a name as damage, like a broken header.
        QCOMPARE(takings.readFile(sales).status, SalesReadOutcome::Status::Damaged);
        // The account read before the bad name is still extracted in full.
        QCOMPARE(takings.extractOf(u"1"_s), account(u"1"_s, {item(7, 52, 1)}));

        // Read without the strict check, such a name still never becomes a
        // path, even when the extracts go on to files.
        TableExtracts extracts(dir.filePath(u"x"_s), TableExtracts::ChunkSize);
        QByteArray bytes = account(u"1"_s, QList<ItemRecord>(3000, item(7, 52, 1)))
                           + account(u"x"_s, QList<ItemRecord>(3000, item(7, 52, 1)));
        // Both accounts have the same size, so half the bytes is where the second account, and its
        // table name, begins.
        bytes.replace(bytes.size() / 2, 5, "../a ");
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // readSales on a bare TableExtracts does not treat the name as damage.
        QCOMPARE(readSales(buffer, extracts).status, SalesReadOutcome::Status::Read);
        QCOMPARE(extracts.bytesOf(u"../a"_s), std::nullopt);
        // No file appears one level up, where the name would have led.
        QVERIFY(!QFile::exists(dir.filePath(u"a .stx"_s)));
        // Only table 1 has a file, so the bad name became no file at all.
        QCOMPARE(QDir(dir.filePath(u"x"_s)).entryList(QDir::Files), QStringList{u"1    .stx"_s});
    }

    // Rows sorted by code then price, codes not on the menu in no group,
    // sums of what the rows show.
    void viewRows()
    {
        const MenuGroups groups(dishes);
        SalesTotals totals(groups);
        // Table 2 sells code 7 at two prices, kitchen code 12, and off-menu code 99; table 1 sells
        // one code 7 and takes it back, so its pieces sum to zero.
        QByteArray bytes = account(u"2"_s, {item(12, 65, 1), item(7, 52, 2), item(99, 5, 1), item(7, 50, 1)})
                           + account(u"1"_s, {item(7, 52, 1), item(7, 52, -1)});
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        readSales(buffer, totals);
        const NameValueList menu = menuList(dishes);

        const CodeRows bar = codeRows(totals, menu, 0);
        // The 50 price sorts before the 52 price; the 52 row has 2 pieces because table 1's +1 and
        // −1 cancel; 50 + 104 = 154.
        QCOMPARE(codeTexts(bar), (QStringList{u"0007|Pivo|50,00|1|50,00"_s, u"0007|Pivo|52,00|2|104,00"_s}));
        QCOMPARE(bar.sum, 154.0);
        // The kitchen group holds only code 12: 1 × 65.
        QCOMPARE(codeRows(totals, menu, 1).sum, 65.0);
        // With every group included the rows are 7 at 50, 7 at 52, 12 and 99, the code off the
        // menu last by code order.
        QCOMPARE(codeRows(totals, menu, AllGroups).rows.size(), 4); // 0099 with an empty name
        QCOMPARE(codeRows(totals, menu, AllGroups).rows.last().name, QString());

        // Table 1's bar share is 0: no row.
        const TableRows tables = tableRows(totals, 0);
        QCOMPARE(tables.rows.size(), 1);
        // Table names in rows keep their padding to five characters.
        QCOMPARE(tables.rows[0].table, u"2    "_s);
        QCOMPARE(tables.rows[0].money, u"154,00"_s);
    }

    void exportLines_data()
    {
        QTest::addColumn<QByteArray>("sales");
        QTest::addColumn<QString>("expected");
        // With nothing loaded the export still lists every group in both the by-code and the
        // by-table parts, each with a total of 0,00; fields are split by tabs and lines end in
        // CRLF.
        QTest::newRow("nothing loaded") << QByteArray()
                                        << u"Export - Tržby\tAktuální tržba\r\n\r\n"
                                           "Dle kódů\tPracoviště:Výčep\r\nCelkem:\t\t\t\t0,00\r\n\r\n"
                                           "Dle kódů\tPracoviště:Kuchyně\r\nCelkem:\t\t\t\t0,00\r\n\r\n\r\n"
                                           "Dle stolů\tPracoviště:Výčep\r\nCelkem:\t0,00\r\n\r\n"
                                           "Dle stolů\tPracoviště:Kuchyně\r\nCelkem:\t0,00\r\n\r\n"_s;
        // Code 99 appears in neither group, and its 1,00 is in no group's total or table line.
        QTest::newRow("one account, a code off the menu left out")
            << account(u"12"_s, {item(7, 52, 2), item(12, 65, 1), item(99, 1, 1)})
            << u"Export - Tržby\tAktuální tržba\r\n\r\n"
               "Dle kódů\tPracoviště:Výčep\r\n0007\tPivo\t52,00\t2\t104,00\r\nCelkem:\t\t\t\t104,00\r\n\r\n"
               "Dle "
               "kódů\tPracoviště:Kuchyně\r\n0012\tPolévka\t65,00\t1\t65,00\r\nCelkem:\t\t\t\t65,"
               "00\r\n\r\n\r\n"
               "Dle stolů\tPracoviště:Výčep\r\n12   \t104,00\r\nCelkem:\t104,00\r\n\r\n"
               "Dle stolů\tPracoviště:Kuchyně\r\n12   \t65,00\r\nCelkem:\t65,00\r\n\r\n"_s;
    }
    void exportLines()
    {
        QFETCH(QByteArray, sales);
        QFETCH(QString, expected);
        const MenuGroups groups(dishes);
        SalesTotals totals(groups);
        QBuffer buffer(&sales);
        buffer.open(QIODevice::ReadOnly);
        readSales(buffer, totals);
        // The export is encoded in CP1250, so it is decoded before comparing with the expected
        // text.
        QCOMPARE(fromCp1250(takingsExport(totals, menuList(dishes), u"Aktuální tržba"_s).bytes()), expected);
    }

    void overviewRows()
    {
        // The first account has number 42 and an item sold half an hour before closing; the second
        // has number 7 but mark 0; the third has no items.
        QByteArray bytes = account(u"12"_s, {item(7, 52, 2, evening - 0.5 / 24)}, 42)
                           + account(u"12"_s, {item(99, 10, 1)}, 7, 0) + account(u"12"_s, {}, 8);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const QList<QStringList> rows = tableOverviewRows(buffer, menuList(dishes));
        // Each account shows an opening row with its number and item count, its item rows, a
        // closing row with its sum, and an empty six-column row; the final row sums the accounts,
        // 104 + 10 + 0 = 114.
        const QList<QStringList> expected{
            {u"12.12. 17:30"_s, u"===="_s, u"== ÚČET 00000042 OTEVŘEN =="_s, u"====="_s, u"1 pol"_s, {}},
            {u"12.12. 17:30"_s, u"0007"_s, u"Pivo"_s, u"52,00"_s, u"2x"_s, u"104,00"_s},
            {u"12.12. 18:00"_s, u"===="_s, u"== ÚČET UZAVŘEN =="_s, u"====="_s, u"===="_s, u"104,00"_s},
            QStringList(6),
            {u"12.12. 18:00"_s, u"===="_s, u"== ÚČET ???????? OTEVŘEN =="_s, u"====="_s, u"1 pol"_s, {}},
            {u"12.12. 18:00"_s, u"0099"_s, {}, u"10,00"_s, u"1x"_s, u"10,00"_s},
            {u"12.12. 18:00"_s, u"===="_s, u"== ÚČET UZAVŘEN =="_s, u"====="_s, u"===="_s, u"10,00"_s},
            QStringList(6),
            // An account without items has only its closing row.
            {u"12.12. 18:00"_s, u"===="_s, u"== ÚČET UZAVŘEN =="_s, u"====="_s, u"===="_s, u"0,00"_s},
            QStringList(6),
            {u"CELKEM"_s, u"===="_s, u"=================="_s, u"====="_s, u"===="_s, u"114,00"_s},
        };
        QCOMPARE(rows, expected);
    }

    void correctionsOverview()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        // The deleted record removes 2 pieces at 25, which counts as −50.
        CorrectionRecord deleted;
        deleted.tableName = TableName(u"5"_s);
        deleted.corrector = u'A';
        deleted.correctedAt = evening;
        deleted.kind = CorrectionRecord::Deleted;
        deleted.before = item(7, 25, 2);
        // The changed record replaces 1 piece at 25 with 3 at 30, which counts as 90 − 25 = 65;
        // with the deletion the total is 15.
        CorrectionRecord changed = deleted;
        changed.kind = CorrectionRecord::Changed;
        changed.corrector = u'Z';
        changed.before = item(7, 25, 1);
        changed.after = item(12, 30, 3);
        QVERIFY(writeFile(folder + CorrectionsLogName, deleted.toBytes() + changed.toBytes()));
        StaffList staff;
        // Only corrector A is known to the staff list, so corrector Z is shown as unknown.
        staff.put({u"Adam"_s, {}, u'A', {}, 0});

        const CorrectionsOverview overview
            = readCorrectionsOverview(folder + CorrectionsLogName, menuList(dishes), staff);
        QCOMPARE(overview.status, CorrectionsOverview::Status::Read);
        QCOMPARE(moneyText(overview.deleted), u"-50,00"_s);
        QCOMPARE(moneyText(overview.changed), u"65,00"_s);
        QCOMPARE(moneyText(overview.total()), u"15,00"_s);
        // Each record gives two rows: one with time, table, code, name, pieces and corrector, and
        // one naming the kind of change.
        QCOMPARE(overview.rows.size(), 4);
        QCOMPARE(overview.rows[0],
                 (QStringList{u"12.12.2026 18:00"_s, u"5    "_s, u"7"_s, u"Pivo"_s, u"2"_s, u"Adam"_s}));
        QCOMPARE(overview.rows[1].first(), u"  smazáno"_s);
        QCOMPARE(overview.rows[2].last(), u"Neznámý"_s);
        // The change row shows the item after the change, code 12 with 3 pieces.
        QCOMPARE(overview.rows[3], (QStringList{u"  změna"_s, {}, u"12"_s, u"Polévka"_s, u"3"_s, {}}));

        // A register in correction mode holds the log: in use, not empty.
        SharedFile held(folder + CorrectionsLogName);
        // The log is opened for reading and writing while others may only read, as a register
        // correcting would hold it.
        QCOMPARE(held.open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        QCOMPARE(readCorrectionsOverview(folder + CorrectionsLogName, {}, staff).status,
                 CorrectionsOverview::Status::InUse);
        // Putting the log aside is refused on the same grounds, so a held log is never moved.
        QCOMPARE(putCorrectionsLogAside(folder, QDate(2026, 12, 12)).status, LogPutAside::Status::InUse);
        held.close();

        // A log that does not exist reads as Missing, not as an empty overview.
        QCOMPARE(readCorrectionsOverview(folder + u"none.rec"_s, {}, staff).status,
                 CorrectionsOverview::Status::Missing);

        // Put aside twice on one day.
        const QDate day(2026, 12, 12);
        // The first log put aside on a day is named after that day.
        QCOMPARE(putCorrectionsLogAside(folder, day).path, folder + u"12.12.2026.rec"_s);
        QVERIFY(writeFile(folder + CorrectionsLogName, deleted.toBytes()));
        // A second one on the same day gets (1) after the date, so the first is kept.
        QCOMPARE(putCorrectionsLogAside(folder, day).path, folder + u"12.12.2026(1).rec"_s);
        QCOMPARE(readFile(folder + u"12.12.2026(1).rec"_s), deleted.toBytes());
        // Putting aside moves the log, so right after it there is no log left to put aside.
        QCOMPARE(putCorrectionsLogAside(folder, day).status, LogPutAside::Status::Missing);
    }

    void closing()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        const QDateTime now(QDate(2026, 12, 12), QTime(23, 10));
        const QByteArray sold = account(u"1"_s, {item(7, 52, 1)});
        // A closing for this day already exists, so the new one must take the next free name.
        QVERIFY(writeFile(folder + u"12.12.2026.out"_s, "earlier"));
        QVERIFY(writeFile(folder + JournalFileName, sold));

        // The existing closing is never replaced.
        const TakingsClosing first = closeTakings(folder, now);
        QCOMPARE(first.status, TakingsClosing::Status::Closed);
        QCOMPARE(first.closingPath, folder + u"12.12.2026(1).out"_s);
        QCOMPARE(readFile(folder + u"12.12.2026.out"_s), QByteArray("earlier"));
        QCOMPARE(readFile(first.closingPath), sold);
        // The closing file's modification time is set to the closing moment passed in, not the
        // time the file was written.
        QCOMPARE(QFileInfo(first.closingPath).lastModified(), now);
        QCOMPARE(readFile(folder + JournalFileName), QByteArray()); // a new empty journal

        // An empty journal is closed as well.
        const TakingsClosing second = closeTakings(folder, now);
        QCOMPARE(second.closingPath, folder + u"12.12.2026(2).out"_s);
        // The second closing copies the empty journal left by the first, so it is an empty file.
        QCOMPARE(QFileInfo(second.closingPath).size(), 0);

        // A register appending holds the journal: nothing is closed.
        SharedFile held(folder + JournalFileName);
        // Held open for writing while others may only read, as a register appending to the journal
        // would hold it.
        QCOMPARE(held.open(FileAccess::Write, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        const TakingsClosing refused = closeTakings(folder, now);
        QCOMPARE(refused.status, TakingsClosing::Status::JournalInUse);
        QVERIFY(refused.closingPath.isEmpty());
        QVERIFY(!refused.message.isEmpty());
        // A refused closing creates no closing file.
        QVERIFY(!QFile::exists(folder + u"12.12.2026(3).out"_s));
        held.close();

        QVERIFY(QFile::remove(folder + JournalFileName));
        // Without a journal there is nothing to close, and this is its own status rather than an
        // error.
        QCOMPARE(closeTakings(folder, now).status, TakingsClosing::Status::NoJournal);
    }
};

// The tests need no GUI, only an event loop and QtTest's runner.
QTEST_GUILESS_MAIN(TestTakings)
#include "test_takings.moc"
