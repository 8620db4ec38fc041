/*
 * Exercises TableSession, which holds one table file while a register works on it. Also covered
 * are the parsing and money helpers used in order entry and the menu picker filter. Tests write
 * into a shared QTemporaryDir and re-read files with fileBytes to see what another process would
 * see. The calls come in order: loadTableFile holds the file, appendItem writes to it at once, and
 * leave lets it go, deleting it when it holds no lines.
 */
#include "core/files/sharedfile.h"
#include "core/records/dishlookup.h"
#include "core/records/menufilter.h"
#include "core/tables/orderentry.h"
#include "core/tables/tablesession.h"
#include "core/text/numbertext.h"
#include "support/testitems.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <limits>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// A small menu keyed by zero-padded dish code text. Codes 1205 and 1250 share the prefix 12, and
// prices 25 and 250 share the prefix 25, which the picker rows rely on.
NameValueList pubMenu()
{
    NameValueList menu;
    menu.append(dishCodeText(7), menuEntryValue(u"Plzeň 12° 0,5 l"_s, 52, 0, 2));
    menu.append(dishCodeText(12), menuEntryValue(u"Gulášová polévka"_s, 65, 1, 1));
    menu.append(dishCodeText(1205), menuEntryValue(u"Sekaná na paprice s knedlíkem"_s, 189, 1, 1));
    menu.append(dishCodeText(1250), menuEntryValue(u"Svíčková"_s, 25, 1, 1));
    menu.append(dishCodeText(2500), menuEntryValue(u"Stolní víno 2 dl"_s, 250, 0, 2));
    menu.append(dishCodeText(3150), menuEntryValue(u"Kofola"_s, 35.5f, 0, 2));
    return menu;
}

// Gives an empty array when the file cannot be opened, since readAll on an unopened file reads
// nothing.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestTableSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString tablesFolder() const { return m_dir.path() + u"/"; }

private Q_SLOTS:
    // appendItem writes the 32-byte record straight to the file, so the size is checked before
    // leave.
    void orderedLinesAreOnDiskAtOnce()
    {
        TableSession session(tablesFolder());
        QVERIFY(session.loadTableFile(u"12"_s));
        QCOMPARE(session.filePath(), tablesFolder() + u"12   .stl");
        QVERIFY(session.appendItem(item(7, 52, 2)));
        // Another process sees the line while the table is still held.
        const QByteArray bytes = fileBytes(session.filePath());
        QCOMPARE(bytes.size(), 32);
        QCOMPARE(ItemRecord::fromBytes(bytes).count, 2);
        session.leave();

        TableSession again(tablesFolder());
        QVERIFY(again.loadTableFile(u"12   "_s)); // "12" and "12   " are one table
        QCOMPARE(again.readItems().records.size(), 1);
        QVERIFY(again.appendItem(item(12, 65, 1)));
        QCOMPARE(again.readItems().records.size(), 2);
    }

    // Loading creates the file at once, and leaving with no lines deletes it, so an unused table
    // leaves nothing on disk.
    void emptyTableLeavesNoFile()
    {
        TableSession session(tablesFolder());
        QVERIFY(session.loadTableFile(u"7"_s));
        QVERIFY(QFile::exists(tablesFolder() + u"7    .stl"));
        session.leave();
        QVERIFY(!QFile::exists(tablesFolder() + u"7    .stl"));
    }

    // A second session on a held table fails to load, is not held and cannot append. Its leave
    // must not delete the first session's file, which keeps its one 32-byte line.
    void tableHeldElsewhere()
    {
        TableSession first(tablesFolder()), second(tablesFolder());
        QVERIFY(first.loadTableFile(u"A1"_s));
        QVERIFY(first.appendItem(item(7, 52, 1)));
        QVERIFY(!second.loadTableFile(u"A1"_s));
        QVERIFY(!second.isHeld());
        QVERIFY(!second.appendItem(item(7, 52, 1))); // "Chyba zapisu"
        second.leave();
        QCOMPARE(fileBytes(tablesFolder() + u"A1   .stl").size(), 32);
    }

    // One good record plus 13 stray bytes, so reading reports damage at 32. Appending first drops
    // the stray tail. The new record then lands at offset 32, and the file reads clean, with
    // damagedAt -1.
    void damagedFileIsRepairedBeforeAppending()
    {
        const QString path = tablesFolder() + u"D    .stl";
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(item(7, 52, 1).toBytes() + QByteArray(13, '\x7f'));
        }
        TableSession session(tablesFolder());
        QVERIFY(session.loadTableFile(u"D"_s));
        const RecordsRead<ItemRecord> read = session.readItems();
        QCOMPARE(read.records.size(), 1);
        QCOMPARE(read.damagedAt, 32);
        QVERIFY(session.appendItem(item(12, 65, 3)));
        const RecordsRead<ItemRecord> after = session.readItems();
        QCOMPARE(after.records.size(), 2);
        QCOMPARE(after.records[1].count, 3);
        QCOMPARE(after.damagedAt, -1);
    }

    // Blank names, names with path characters and names over five characters are refused, and
    // loading fails.
    void unusableNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << u"     "_s;
        QTest::newRow("slash") << u"../x"_s;
        QTest::newRow("too long") << u"123456"_s;
    }
    void unusableNamesAreRefused()
    {
        QFETCH(QString, name);
        TableSession session(tablesFolder());
        QVERIFY(!session.loadTableFile(name));
    }

    // Table 6 stays on disk after release, and table 8 exists only as a closed .stc file; both
    // names count as taken. Renaming to the same name, or to a blank one, is Unchanged.
    void renaming()
    {
        const QString path = tablesFolder();
        TableSession session(path);
        QVERIFY(session.loadTableFile(u"5"_s));
        QVERIFY(session.appendItem(item(7, 52, 1)));
        TableSession other(path);
        QVERIFY(other.loadTableFile(u"6"_s));
        QVERIFY(other.appendItem(item(7, 52, 1)));
        other.release();
        QFile closed(path + u"8    .stc");
        QVERIFY(closed.open(QIODevice::WriteOnly));
        closed.close();

        QCOMPARE(session.renameTo(u"5"_s), TableSession::RenameOutcome::Unchanged);
        QCOMPARE(session.renameTo(u"     "_s), TableSession::RenameOutcome::Unchanged);
        QCOMPARE(session.renameTo(u"6"_s), TableSession::RenameOutcome::NameTaken);
        QCOMPARE(session.renameTo(u"8"_s), TableSession::RenameOutcome::NameTaken);

        // A foreign open handle on the source makes the move fail. Once it is closed, the rename
        // succeeds, the session carries the new name and the old file is gone.
        SharedFile intruder(path + u"5    .stl");
        QCOMPARE(intruder.open(FileAccess::Read, FileSharing::OthersMayReadAndWrite), OpenOutcome::Opened);
        QCOMPARE(session.renameTo(u"9"_s), TableSession::RenameOutcome::MoveFailed);
        intruder.close();

        QCOMPARE(session.renameTo(u"9"_s), TableSession::RenameOutcome::Renamed);
        QCOMPARE(session.tableName().padded(), u"9    "_s);
        QVERIFY(!QFile::exists(path + u"5    .stl"));
        QVERIFY(session.loadTableFile(session.tableName().padded()));
        QCOMPARE(session.readItems().records.size(), 1);
    }

    // Dish codes accept leading zeros and trailing spaces, but not blanks or a sign, and counts
    // must be positive. ordersTotal sums price × count: 65 × 2 + 35.5 × 3 = 236.5. lineTotal
    // multiplies in float, so 0.1f × 3 keeps float rounding.
    void orderEntryTexts()
    {
        QCOMPARE(parseDishCode(u"0012"_s), std::optional<int>(12));
        QCOMPARE(parseDishCode(u"12"_s), std::optional<int>(12));
        QCOMPARE(parseDishCode(u"12  "_s), std::optional<int>(12));
        QVERIFY(!parseDishCode(u"    "_s));
        QVERIFY(!parseDishCode(u"-1"_s));
        QCOMPARE(parseOrderCount(u"3  "_s), std::optional<qint32>(3));
        QVERIFY(!parseOrderCount(u"0"_s));
        QVERIFY(!parseOrderCount(QString()));
        QVERIFY(!parseOrderCount(u"-2"_s));

        QCOMPARE(ordersTotal({item(12, 65, 2), item(3150, 35.5f, 3)}), 236.5f);
        QCOMPARE(lineTotal(0.1f, 3), 0.1f * 3.0f);
    }

    // A line's amount as shown is the value of its money text, whichever
    // way it is computed: ties, large amounts, prices times counts, and a
    // spread of arbitrary single-precision values.
    void shownMoneyIsTheTextsValue()
    {
        // Edge values: signed zeros, halfway cents, amounts near ten million, a tiny value, a
        // large one and NaN.
        QList<long double> values{
            0.0L,    -0.0L,      0.005L,       0.125f,
            -0.125f, 2.675f,     1.005f,       -0.005f,
            0.015f,  9999999.5f, 9999999.995L, 12345678.9f,
            1e9f,    1e-30f,     35.5L * 3,    std::numeric_limits<long double>::quiet_NaN()};
        // Every seventh cent amount below 200,00, times four counts, computed through lineTotal as
        // an order line would be.
        for (int cents = 0; cents < 20000; cents += 7)
            for (int count : {1, 3, 7, 1000})
                values.append(lineTotal(float(cents) / 100.0f, count));
        quint32 bits = 0x3f800000;
        for (int i = 0; i < 20000; ++i) {
            // A linear congruential step that wraps modulo 2^32. Copying its bits into a float
            // reaches NaNs, infinities and subnormals as well as ordinary values.
            bits = bits * 1664525u + 1013904223u; // any float, any sign, any exponent
            float f;
            std::memcpy(&f, &bits, sizeof f);
            values.append(f);
        }
        for (long double value : values) {
            // The money text is parsed back and narrowed to float, and shownMoney must equal it
            // exactly.
            const float viaText = float(parseDecimalOr(moneyText(value), 0));
            if (shownMoney(value) != viaText)
                QFAIL(qPrintable(u"%1: %2 against the text's %3"_s.arg(double(value), 0, 'g', 17)
                                     .arg(double(shownMoney(value)), 0, 'g', 9)
                                     .arg(double(viaText), 0, 'g', 9)));
        }
    }

    // Counts run from 1 to 9999, with trailing spaces allowed. Zero is not a count, and a decimal
    // separator, even alone, gives NotWhole. A number too large for an int still gives TooLarge
    // rather than NotACount.
    void orderCountCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("problem");
        const int none = int(OrderCountProblem::None), notCount = int(OrderCountProblem::NotACount),
                  notWhole = int(OrderCountProblem::NotWhole), tooLarge = int(OrderCountProblem::TooLarge);
        QTest::newRow("one") << u"1"_s << none;
        QTest::newRow("largest, padded") << u"9999  "_s << none;
        QTest::newRow("empty") << QString() << notCount;
        QTest::newRow("zero") << u"0"_s << notCount;
        QTest::newRow("zeros") << u"00000"_s << notCount;
        QTest::newRow("comma") << u"1,5"_s << notWhole;
        QTest::newRow("point") << u"1.5"_s << notWhole;
        QTest::newRow("comma alone") << u","_s << notWhole;
        QTest::newRow("above the largest") << u"10000"_s << tooLarge;
        QTest::newRow("beyond an int") << u"99999999999"_s << tooLarge;
    }
    void orderCountCheck()
    {
        QFETCH(QString, typed);
        QFETCH(int, problem);
        QCOMPARE(int(checkOrderCount(typed)), problem);
    }

    // A leading slash matches code digits from the left, with ? and . each matching one digit; a
    // pattern longer than the four-digit code can still match. A leading plus matches the start of
    // the price, and plain text matches names ignoring case, Czech capitals included. Results keep
    // menu order, and an empty search or a bare slash lists everything.
    void pickerFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("everything") << QString() << QStringList{u"0007"_s, u"0012"_s, u"1205"_s,
                                                                u"1250"_s, u"2500"_s, u"3150"_s};
        QTest::newRow("slash alone") << u"/"_s << QStringList{u"0007"_s, u"0012"_s, u"1205"_s,
                                                              u"1250"_s, u"2500"_s, u"3150"_s};
        QTest::newRow("code prefix") << u"/12"_s << QStringList{u"1205"_s, u"1250"_s};
        QTest::newRow("second digit") << u"/?5"_s << QStringList{u"2500"_s};
        QTest::newRow("dot wildcard, long pattern") << u"/..5.99"_s << QStringList{u"1250"_s, u"3150"_s};
        QTest::newRow("price prefix") << u"+25"_s << QStringList{u"1250"_s, u"2500"_s};
        QTest::newRow("plus alone") << u"+"_s << QStringList{};
        QTest::newRow("name ignoring case") << u"knedl"_s << QStringList{u"1205"_s};
        QTest::newRow("czech capitals") << u"GULÁŠ"_s << QStringList{u"0012"_s};
        QTest::newRow("no match") << u"pizza"_s << QStringList{};
    }
    void pickerFilter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        QStringList found;
        for (const MenuRow &row : filterMenu(pubMenu(), search))
            found << row.code;
        QCOMPARE(found, codes);
    }
};

QTEST_GUILESS_MAIN(TestTableSession)
#include "test_tablesession.moc"
