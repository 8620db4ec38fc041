/*
 * Covers splitting a table. expandTable breaks lines into single pieces, and mergeSplitPieces
 * divides the pieces into what stays and what moves. transferSplitPieces writes both files, and
 * recoverInterruptedSplits rolls back a transfer cut short. SplitSession ties these steps to held
 * files for the register. Tests write tables byte for byte with writeTable and compare contents as
 * code-x-count texts.
 */
#include "core/files/sharedfile.h"
#include "core/tables/splitsession.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablesession.h"
#include "core/tables/tablesplit.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// The defaults give every line the same time and price, so lines differ only where a row passes
// its own values.
ItemRecord line(quint16 code, qint32 count, double at = 46368.5, float price = 10)
{
    ItemRecord r;
    r.code = code;
    r.price = price;
    r.count = count;
    r.writtenAt = at;
    return r;
}

// "7x2" for code 7 count 2.
QStringList texts(const QList<ItemRecord> &records)
{
    QStringList out;
    for (const ItemRecord &r : records)
        out << u"%1x%2"_s.arg(r.code).arg(r.count);
    return out;
}

// Writes records back to back with no header, so an empty list leaves an empty file.
void writeTable(const QString &path, const QList<ItemRecord> &records)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const ItemRecord &r : records)
        f.write(r.toBytes());
}

// A missing file reads as no records, so a removed table reads as empty.
QList<ItemRecord> readTable(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return readItemRecords(f).records;
}

} // namespace

// Lets record lists be put into a QTest data column.
Q_DECLARE_METATYPE(QList<ItemRecord>)

class TestTableSplit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // expandTable turns a line of count n into n pieces of count 1, and marked holds 1-based piece
    // numbers: {2} of three moves one piece and leaves 7x2. Pieces of one dish with different
    // times or prices stay separate lines. Interleaved marks split each line in two.
    void merge_data()
    {
        QTest::addColumn<QList<ItemRecord>>("lines");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("target");
        const QList<ItemRecord> three{line(7, 3)};
        QTest::newRow("second of three")
            << three << QList<int>{2} << QStringList{u"7x2"_s} << QStringList{u"7x1"_s};
        QTest::newRow("none marked") << three << QList<int>{} << QStringList{u"7x3"_s} << QStringList{};
        QTest::newRow("all marked") << three << QList<int>{1, 2, 3} << QStringList{} << QStringList{u"7x3"_s};
        QTest::newRow("same dish, two times")
            << QList<ItemRecord>{line(7, 1, 1.0), line(7, 1, 2.0)} << QList<int>{1, 2} << QStringList{}
            << QStringList{u"7x1"_s, u"7x1"_s};
        QTest::newRow("same dish, two prices")
            << QList<ItemRecord>{line(7, 1, 1.0, 10), line(7, 1, 1.0, 12)} << QList<int>{}
            << QStringList{u"7x1"_s, u"7x1"_s} << QStringList{};
        QTest::newRow("interleaved") << QList<ItemRecord>{line(7, 2), line(9, 2)} << QList<int>{1, 3}
                                     << QStringList{u"7x1"_s, u"9x1"_s} << QStringList{u"7x1"_s, u"9x1"_s};
    }
    void merge()
    {
        QFETCH(QList<ItemRecord>, lines);
        QFETCH(QList<int>, marked);
        QFETCH(QStringList, source);
        QFETCH(QStringList, target);
        const QList<ItemRecord> pieces = expandTable(lines);
        const SplitOutputs out = mergeSplitPieces(pieces, QSet<int>(marked.begin(), marked.end()));
        QCOMPARE(texts(out.source), source);
        QCOMPARE(texts(out.target), target);
    }

    // The proposal is the trimmed source name followed by the split number, cut to five
    // characters: "1234" + "12" gives "12341".
    void proposals()
    {
        QCOMPARE(proposedSplitTarget(u"12   "_s, 1), u"121"_s);
        QCOMPARE(proposedSplitTarget(u"12   "_s, 3), u"123"_s);
        QCOMPARE(proposedSplitTarget(u"1234 "_s, 12), u"12341"_s);
    }

    void transfer()
    {
        QTemporaryDir dir;
        const QString tablesFolder = dir.path() + u"/";
        const QString source = tablesFolder + u"12   .stl";
        writeTable(source, {line(7, 3), line(9, 1)});
        const QList<ItemRecord> pieces = expandTable(readTable(source));
        QCOMPARE(pieces.size(), 4);

        writeTable(tablesFolder + u"5    .stl", {});
        QCOMPARE(transferSplitPieces(tablesFolder, u"12"_s, u"5"_s, pieces, {2}), TransferOutcome::TargetTaken);
        QCOMPARE(transferSplitPieces(tablesFolder, u"12"_s, u"12"_s, pieces, {2}), TransferOutcome::TargetTaken);
        QCOMPARE(transferSplitPieces(tablesFolder, u"12"_s, u"     "_s, pieces, {2}),
                 TransferOutcome::InvalidTarget);

        QCOMPARE(transferSplitPieces(tablesFolder, u"12"_s, u"121"_s, pieces, {2, 4}), TransferOutcome::Transferred);
        QCOMPARE(texts(readTable(source)), QStringList({u"7x2"_s}));
        const QList<ItemRecord> moved = readTable(tablesFolder + u"121  .stl");
        QCOMPARE(texts(moved), QStringList({u"7x1"_s, u"9x1"_s}));
        QCOMPARE(moved[0].writtenAt, 46368.5); // the time and price of the line it came from
        QCOMPARE(moved[0].price, 10.0f);
        // A finished transfer leaves no .stt, .sts or .new files behind.
        QCOMPARE(QDir(tablesFolder).entryList({u"*.stt"_s, u"*.sts"_s, u"*.new"_s}), QStringList());

        // Everything left moves: the source loses its file.
        QCOMPARE(transferSplitPieces(tablesFolder, u"12"_s, u"122"_s, expandTable(readTable(source)), {1, 2}),
                 TransferOutcome::Transferred);
        QVERIFY(!QFile::exists(source));
        QCOMPARE(texts(readTable(tablesFolder + u"122  .stl")), QStringList({u"7x2"_s}));
    }

    // recoverInterruptedSplits restores the source from its .stt copy and deletes the target named
    // in the .sts note, along with the unfinished .stl.new. It returns the trimmed names of the
    // tables it restored, and a second call finds nothing.
    void crashMidTransferIsRolledBack()
    {
        QTemporaryDir dir;
        const QString tablesFolder = dir.path() + u"/";
        // The state a power cut leaves: source moved aside, target published,
        // new source not yet written.
        writeTable(tablesFolder + u"12   .stt", {line(7, 3)});
        writeTable(tablesFolder + u"121  .stl", {line(7, 1)});
        QFile note(tablesFolder + u"12   .sts");
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("121  ");
        note.close();
        writeTable(tablesFolder + u"12   .stl.new", {line(7, 2)});

        QCOMPARE(recoverInterruptedSplits(tablesFolder), QStringList({u"12"_s}));
        QCOMPARE(texts(readTable(tablesFolder + u"12   .stl")), QStringList({u"7x3"_s}));
        QVERIFY(!QFile::exists(tablesFolder + u"121  .stl"));
        QCOMPARE(QDir(tablesFolder).entryList(QDir::Files), QStringList({u"12   .stl"_s}));
        QVERIFY(recoverInterruptedSplits(tablesFolder).isEmpty());
    }

    // A split holds the table, so that no register adds a line it would not
    // know of, and its work file, so that no second split of the table
    // starts; both are let go when it ends.
    void splitSessionHoldsItsFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        writeTable(folder + u"12   .stl", {line(7, 2), line(9, 1)});
        {
            SplitSession split(folder);
            // Split number 1 makes the proposed target the source name followed by 1.
            QCOMPARE(split.load(u"12"_s, 1), SplitSession::LoadOutcome::Loaded);
            QCOMPARE(texts(split.pieces()), QStringList({u"7x1"_s, u"7x1"_s, u"9x1"_s}));
            QCOMPARE(split.proposedTarget(), u"121"_s);
            QVERIFY(!TableSession(folder).loadTableFile(u"12"_s));
            {
                SplitSession second(folder);
                // The work file is a .tmp beside the table; a second split cannot take it while
                // the first split keeps it.
                QCOMPARE(second.load(u"12"_s, 1), SplitSession::LoadOutcome::WorkFileFailed);
            }
            QVERIFY(QFile::exists(folder + u"12   .tmp")); // still the first split's
        }
        QVERIFY(!QFile::exists(folder + u"12   .tmp"));
        QVERIFY(TableSession(folder).loadTableFile(u"12"_s));
    }

    void splitSessionLoad_data()
    {
        // A missing or held table is unreadable, and its file is neither created nor removed. An
        // empty file is reported empty and removed. A line with count 0 gives no pieces, and its
        // file is kept.
        QTest::addColumn<QByteArray>("table"); // "-" for no file
        QTest::addColumn<bool>("heldElsewhere");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("fileLeft");
        QTest::newRow("missing") << QByteArray("-") << false
                                 << int(SplitSession::LoadOutcome::TableUnreadable) << false;
        QTest::newRow("held by a register")
            << line(7, 1).toBytes() << true << int(SplitSession::LoadOutcome::TableUnreadable) << true;
        QTest::newRow("empty file") << QByteArray() << false << int(SplitSession::LoadOutcome::TableEmpty)
                                    << false;
        QTest::newRow("no pieces") << line(7, 0).toBytes() << false
                                   << int(SplitSession::LoadOutcome::NothingToSplit) << true;
    }
    void splitSessionLoad()
    {
        QFETCH(QByteArray, table);
        QFETCH(bool, heldElsewhere);
        QFETCH(int, outcome);
        QFETCH(bool, fileLeft);
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        const QString path = folder + u"12   .stl";
        if (table != "-") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(table);
        }
        SharedFile otherRegister(path);
        if (heldElsewhere)
            QCOMPARE(otherRegister.open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead),
                     OpenOutcome::Opened);
        SplitSession split(folder);
        QCOMPARE(int(split.load(u"12"_s, 1)), outcome);
        QCOMPARE(QFile::exists(path), fileLeft);
    }

    // toggleMark takes 0-based piece indices, unlike the 1-based set that mergeSplitPieces takes,
    // and a second toggle unmarks. markedSum adds the prices of the marked pieces: here only the 9
    // at 2.5.
    void splitSessionMovesTheMarkedPieces()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/";
        writeTable(folder + u"12   .stl", {line(7, 2), line(9, 1, 46368.5, 2.5f)});
        writeTable(folder + u"5    .stl", {line(7, 1)});
        SplitSession split(folder);
        QCOMPARE(split.load(u"12"_s, 1), SplitSession::LoadOutcome::Loaded);
        split.toggleMark(0);
        split.toggleMark(2);
        split.toggleMark(0); // marked again: not marked
        QVERIFY(!split.isMarked(0));
        QVERIFY(split.isMarked(2));
        QCOMPARE(split.markedSum(), 2.5f);
        QCOMPARE(split.checkTarget(u"   "_s), SplitSession::TargetCheck::Empty);
        QCOMPARE(split.checkTarget(u"5"_s), SplitSession::TargetCheck::Taken);
        QCOMPARE(split.checkTarget(u"121"_s), SplitSession::TargetCheck::Usable);

        // With pieces left behind, sourceLeft is true, and reloading with the next split number
        // proposes 122. Moving every remaining piece removes the source, and sourceLeft turns
        // false.
        QCOMPARE(split.transfer(u"121"_s), TransferOutcome::Transferred);
        QVERIFY(split.sourceLeft());
        QCOMPARE(texts(readTable(folder + u"121  .stl")), QStringList({u"9x1"_s}));
        QCOMPARE(split.load(split.sourceName(), split.splitNumber() + 1), SplitSession::LoadOutcome::Loaded);
        QCOMPARE(split.proposedTarget(), u"122"_s);
        QCOMPARE(texts(split.pieces()), QStringList({u"7x1"_s, u"7x1"_s}));
        QVERIFY(!split.isMarked(0)); // a new split starts unmarked
        split.toggleMark(0);
        split.toggleMark(1);
        QCOMPARE(split.transfer(u"122"_s), TransferOutcome::Transferred);
        QVERIFY(!split.sourceLeft());
        QCOMPARE(texts(readTable(folder + u"122  .stl")), QStringList({u"7x2"_s}));
    }
};

QTEST_GUILESS_MAIN(TestTableSplit)
#include "test_tablesplit.moc"
