/*
 * Drives the talirex-data takings command over account files written by the test and compares its
 * JSON-lines output byte for byte. runTool starts the command with the given options, waits up to
 * a minute and returns the exit code, or -1 on timeout or abnormal exit, with both output streams.
 * item, account and dish build records: account serializes an AccountRecord with a table name and
 * closing time, writeFile stores the bytes, and saveDishes writes the menu that supplies names and
 * groups. totalsAsJsonLines checks totals for whole files and for a period, and problems checks
 * the exit codes for a damaged record, an unreadable file and bad arguments.
 */
#include "core/records/menufile.h"
#include "core/tables/tablerecords.h"
#include "core/text/datetimeformat.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

// talirex-data takings run as a script runs it.

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(TOOLS_BIN_DIR "/talirex-data"), QStringList{u"takings"_s} + arguments);
    // On timeout the default ToolRun is returned, exit code -1 and empty streams, so every
    // exit-code comparison below fails.
    if (!tool.waitForFinished(60000))
        return {};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardOutput(),
            tool.readAllStandardError()};
}

ItemRecord item(quint16 code, float price, qint32 count)
{
    ItemRecord r;
    r.code = code;
    r.price = price;
    r.count = count;
    return r;
}

QByteArray account(const QString &table, const QList<ItemRecord> &items, const QDateTime &closed)
{
    AccountRecord record;
    record.header.tableName = TableName(table);
    record.header.closedAt = dateTimeToDouble(closed);
    record.items = items;
    return record.toBytes();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

Dish dish(quint16 code, const QString &name, quint8 group)
{
    Dish d;
    d.code = code;
    d.name = name;
    // The menu price is always 1, yet the expected lines show each item's own price, such as
    // 52,00, so prices come from the account records and the menu gives only name and group.
    d.price = 1;
    d.group = group;
    return d;
}

// Noon lies outside the period row's 20:00 to midnight window and 22:30 lies inside it, so that
// row keeps only the T1 account.
const QDateTime noon(QDate(2026, 12, 12), QTime(12, 0));
const QDateTime night(QDate(2026, 12, 12), QTime(22, 30));

} // namespace

class TestTakingsCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totalsAsJsonLines_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        // Prefix of the first summary line, shared by both rows; each row appends its own total.
        const QByteArray sums0 = "{\"kind\":\"sum\",\"view\":\"code\",\"group\":0,\"total\":\"";
        // Code 7 at 52,00 has 2 pieces in the first file and 1 in the journal, so 3 pieces and
        // 156,00. Code 99 is not in the menu and appears with an empty name and group 255, 2 ×
        // 9,50 = 19,00, but it is counted neither in table 12's 104,00 = 2 × 52 nor in the group 0
        // sum of 50 + 156 = 206,00.
        QTest::newRow("whole files")
            << QStringList{}
            << QByteArray(
                   "{\"kind\":\"code\",\"code\":\"0007\",\"name\":\"Plzeň\",\"group\":0,\"price\":\"50,00\","
                   "\"pieces\":1,\"total\":\"50,00\"}\n"
                   "{\"kind\":\"code\",\"code\":\"0007\",\"name\":\"Plzeň\",\"group\":0,\"price\":\"52,00\","
                   "\"pieces\":3,\"total\":\"156,00\"}\n"
                   "{\"kind\":\"code\",\"code\":\"0012\",\"name\":\"Polévka\",\"group\":1,\"price\":\"65,"
                   "00\","
                   "\"pieces\":1,\"total\":\"65,00\"}\n"
                   "{\"kind\":\"code\",\"code\":\"0099\",\"name\":\"\",\"group\":255,\"price\":\"9,50\","
                   "\"pieces\":2,\"total\":\"19,00\"}\n"
                   "{\"kind\":\"table\",\"table\":\"12   \",\"group\":0,\"money\":\"104,00\"}\n"
                   "{\"kind\":\"table\",\"table\":\"T1   \",\"group\":0,\"money\":\"102,00\"}\n"
                   "{\"kind\":\"table\",\"table\":\"12   \",\"group\":1,\"money\":\"65,00\"}\n")
                   + sums0 + "206,00\"}\n"
                   + "{\"kind\":\"sum\",\"view\":\"table\",\"group\":0,\"total\":\"206,00\"}\n"
                     "{\"kind\":\"sum\",\"view\":\"code\",\"group\":1,\"total\":\"65,00\"}\n"
                     "{\"kind\":\"sum\",\"view\":\"table\",\"group\":1,\"total\":\"65,00\"}\n";
        // Only the 22:30 account is in the period, so code 7 has one piece at each price; group 1
        // still gets its sum lines, as 0,00.
        QTest::newRow("a period")
            << QStringList{u"--from"_s, u"12.12.2026 20:00"_s, u"--to"_s, u"13.12.2026 0:00"_s}
            << QByteArray(
                   "{\"kind\":\"code\",\"code\":\"0007\",\"name\":\"Plzeň\",\"group\":0,\"price\":\"50,00\","
                   "\"pieces\":1,\"total\":\"50,00\"}\n"
                   "{\"kind\":\"code\",\"code\":\"0007\",\"name\":\"Plzeň\",\"group\":0,\"price\":\"52,00\","
                   "\"pieces\":1,\"total\":\"52,00\"}\n"
                   "{\"kind\":\"table\",\"table\":\"T1   \",\"group\":0,\"money\":\"102,00\"}\n")
                   + sums0 + "102,00\"}\n"
                   + "{\"kind\":\"sum\",\"view\":\"table\",\"group\":0,\"total\":\"102,00\"}\n"
                     "{\"kind\":\"sum\",\"view\":\"code\",\"group\":1,\"total\":\"0,00\"}\n"
                     "{\"kind\":\"sum\",\"view\":\"table\",\"group\":1,\"total\":\"0,00\"}\n";
    }
    void totalsAsJsonLines()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString menu = dir.filePath(u"jidla.nrm"_s);
        QVERIFY(saveDishes(menu, {dish(7, u"Plzeň"_s, 0), dish(12, u"Polévka"_s, 1)}).ok());
        const QString first = dir.filePath(u"12.12.2026.out"_s);
        const QString journal = dir.filePath(u"zavreno.out"_s);
        QVERIFY(
            writeFile(first, account(u"12"_s, {item(7, 52, 2), item(12, 65, 1), item(99, 9.5f, 2)}, noon)));
        QVERIFY(writeFile(journal, account(u"T1"_s, {item(7, 52, 1), item(7, 50, 1)}, night)));

        const ToolRun run = runTool(options + QStringList{u"--menu"_s, menu, first, journal});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected);
    }

    void problems()
    {
        QTemporaryDir dir;
        const QString sales = dir.filePath(u"1.out"_s);
        QByteArray damaged = account(u"2"_s, {item(7, 52, 1)}, noon);
        // The second record's first byte is overwritten so the tool finds it damaged while the
        // intact first record before it is still counted.
        damaged[0] = '\x02';
        QVERIFY(writeFile(sales, account(u"1"_s, {item(7, 52, 1)}, noon) + damaged));

        ToolRun run = runTool({sales});
        // The test expects 1 when a damaged record sits beside readable data, 3 when the file
        // cannot be read and 2 for an unreadable date or no files at all.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains("\"pieces\":1,"), run.out.constData());
        // The damage line names the file as given on the command line and the byte offset 68
        // within it.
        QVERIFY2(run.out.contains(
                     QByteArray("{\"kind\":\"damage\",\"file\":\"" + sales.toUtf8() + "\",\"offset\":68,")),
                 run.out.constData());

        run = runTool({dir.filePath(u"none.out"_s)});
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.out.contains("\"kind\":\"unread\""));

        // The period row gives dates as day.month.year hour:minute; a word is refused as an
        // argument error.
        QCOMPARE(runTool({u"--from"_s, u"včera"_s, sales}).exitCode, 2);
        QCOMPARE(runTool({}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestTakingsCommand)
#include "test_takingscommand.moc"
