/*
 * Tests how norm files are read and rewritten. Each block in the file holds a header and a run of
 * NormEntry lines of fixed size, keyed by a dish number or a material code. Helpers build lines
 * and norms from text. Some tests compare the exact bytes from dishNormBytes and
 * materialNormBytes, or read byte arrays through readBytes. Others change real files in a
 * temporary folder through replaceDishNorm and replaceMaterialNorm, whose rewrites keep the other
 * blocks' bytes, drop a block given no lines, and add a new key before any damaged tail.
 */
#include "core/files/sharedfile.h"
#include "core/records/normfile.h"
#include "support/recordfiletest.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Goes through normEntryFromText, so the code is parsed as typed text would be.
NormEntry line(const QString &code, float quantity)
{
    return normEntryFromText(code, quantity);
}

DishNorm dishNorm(quint16 dish, const QList<NormEntry> &lines)
{
    return {dish, lines};
}

MaterialNorm materialNorm(const QString &code, const QList<NormEntry> &lines)
{
    return {MaterialCode::fromText(code), lines};
}

// Collects each line's code text in order, so one QCOMPARE checks a whole block's materials.
QStringList codesOf(const QList<NormEntry> &lines)
{
    QStringList codes;
    for (const NormEntry &l : lines)
        codes.append(l.material.text());
    return codes;
}

// A block as an older writer may have left it: reserved bytes not zero.
QByteArray withDirtyReserved(QByteArray block, int headerSize)
{
    // Marks the header's last reserved byte; the tests below pass 22, the length of a dish block
    // header.
    block[headerSize - 1] = 'h';
    // Starts at the first line's last byte and steps one line at a time, so with a 22-byte header
    // the first mark lands at 22 + NormEntry::Size - 1 and each later line's last byte follows.
    for (qsizetype at = headerSize + NormEntry::Size - 1; at < block.size(); at += NormEntry::Size)
        block[at] = 'l';
    return block;
}

} // namespace

// m_dir lives as long as the test object, so every test function shares one folder.
class TestNormFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Runs before every test function; without it a file left by one test would be found by the
    // next, as in the no file yet step of removingAndAppendingBlocks.
    void init() { removeFilesIn(m_dir.path()); }

    void blockLayouts()
    {
        // The expected bytes are spelled out in full, so any change in a field's width, order or
        // byte order fails; comparing spaced hex shows which byte differs.
        const QByteArray dishBlock = dishNormBytes(dishNorm(7, {line(u"MA012"_s, 0.5f)}));
        QCOMPARE(dishBlock.toHex(' '),
                 QByteArray::fromHex("0700 01000000 00000000000000000000000000000000"
                                     "4D41 0C000000 0000003F 00000000000000000000000000000000")
                     .toHex(' '));
        QVERIFY(dishNormBytes(dishNorm(7, {})).isEmpty()); // no lines, no block
        const QByteArray materialBlock = materialNormBytes(materialNorm(u"SA1"_s, {line(u"MA2"_s, 2)}));
        QCOMPARE(materialBlock.toHex(' '),
                 QByteArray::fromHex("5341 01000000 01000000 00000000000000000000000000000000"
                                     "4D41 02000000 00000040 00000000000000000000000000000000")
                     .toHex(' '));
    }

    void readsBlocksInFileOrder()
    {
        const QByteArray file = dishNormBytes(dishNorm(12, {line(u"MA1"_s, 0.15f), line(u"ZE3"_s, 1)}))
                                + dishNormBytes(dishNorm(5, {line(u"MA1"_s, 2)}));
        // Blocks come back in file order, not sorted by dish: dish 12 before dish 5.
        const RecordsRead<DishNorm> norms = readBytes(file, readDishNorms);
        QVERIFY(norms.isWhole());
        QCOMPARE(norms.records.size(), 2);
        QCOMPARE(norms.records[0].dish, quint16(12));
        QCOMPARE(codesOf(norms.records[0].lines), (QStringList{u"MA1"_s, u"ZE3"_s}));
        // Compared with 0.15f, the single-precision value the line stores.
        QCOMPARE(norms.records[0].lines[0].quantity, 0.15f);
        QCOMPARE(norms.records[1].dish, quint16(5));
    }

    void damagedFiles_data()
    {
        // Each row gives bytes appended after one whole block and the reason text expected for
        // them.
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("reason");
        // A 22-byte dish header with a zero count; the count is the four bytes from offset 2, read
        // as a signed little-endian integer, as the huge and negative rows show.
        const QByteArray header = QByteArray::fromHex("0900") + QByteArray(20, '\0');
        QByteArray announcing = header;
        announcing[2] = 3; // three lines, one held
        // Ten of the 22 header bytes are too few to read a header.
        QTest::newRow("cut header") << header.left(10) << u"incomplete norm header"_s;
        // One line's worth of bytes follows a header announcing three, and the mismatch is
        // reported whatever the line holds.
        QTest::newRow("more lines than held")
            << announcing + QByteArray(NormEntry::Size, 'x') << u"block announces 3 lines, file holds 1"_s;
        QByteArray huge = header;
        huge.replace(2, 4, QByteArray::fromHex("FFFFFF7F"));
        QTest::newRow("huge count") << huge << u"block announces 2147483647 lines, file holds 0"_s;
        QByteArray negative = header;
        negative.replace(2, 4, QByteArray::fromHex("FFFFFFFF"));
        // All four bytes set reads as -1, so the count is signed.
        QTest::newRow("negative count") << negative << u"block announces -1 lines, file holds 0"_s;
    }
    // Records before the damage are kept, and damagedAt is the start of the damaged block, here
    // just past the one whole block.
    void damagedFiles()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QString, reason);
        const QByteArray whole = dishNormBytes(dishNorm(1, {line(u"MA1"_s, 1)}));
        const RecordsRead<DishNorm> norms = readBytes(whole + tail, readDishNorms);
        QCOMPARE(norms.records.size(), 1);
        QCOMPARE(norms.damagedAt, qint64(whole.size()));
        QCOMPARE(norms.reason, reason);
    }

    void replacingAMiddleBlockKeepsTheOthers()
    {
        // The neighbours carry nonzero reserved bytes, so the comparison shows the rewrite keeps
        // them as they were.
        const QByteArray before
            = withDirtyReserved(dishNormBytes(dishNorm(1, {line(u"MA1"_s, 1), line(u"MA2"_s, 2)})), 22);
        const QByteArray middle = dishNormBytes(dishNorm(2, {line(u"MA3"_s, 3)}));
        const QByteArray after = withDirtyReserved(dishNormBytes(dishNorm(3, {line(u"MA4"_s, 4)})), 22);
        const QString file = path(u"njidla.nrm"_s);
        writeFile(file, before + middle + after);

        // Two lines replace one, so the block after it must move.
        const DishNorm changed = dishNorm(2, {line(u"SU1"_s, 0.25f), line(u"SU2"_s, 0.5f)});
        QVERIFY(replaceDishNorm(file, changed).ok());
        QCOMPARE(fileContent(file), before + dishNormBytes(changed) + after);
        QCOMPARE(codesOf(findDishNorm(file, 2).value()), (QStringList{u"SU1"_s, u"SU2"_s}));
        // A rewrite leaves no extra file in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"njidla.nrm"_s});
    }

    void removingAndAppendingBlocks()
    {
        const QString file = path(u"njidla.nrm"_s);
        const QByteArray first = dishNormBytes(dishNorm(1, {line(u"MA1"_s, 1)}));
        const QByteArray second = dishNormBytes(dishNorm(2, {line(u"MA2"_s, 2)}));

        // Replacing into a missing file creates it.
        QVERIFY(replaceDishNorm(file, dishNorm(1, {line(u"MA1"_s, 1)})).ok()); // no file yet
        // An unknown dish is appended after the existing blocks.
        QVERIFY(replaceDishNorm(file, dishNorm(2, {line(u"MA2"_s, 2)})).ok());
        QCOMPARE(fileContent(file), first + second);

        // A norm with no lines removes its block.
        QVERIFY(replaceDishNorm(file, dishNorm(1, {})).ok());
        QCOMPARE(fileContent(file), second);
        QVERIFY(!findDishNorm(file, 1));
        // Removing an absent dish succeeds and leaves the file as it was.
        QVERIFY(replaceDishNorm(file, dishNorm(3, {})).ok()); // nothing to remove
        QCOMPARE(fileContent(file), second);
    }

    // Letters match case-sensitively and the number by its value, so MA005 replaces MA5 while ma5
    // becomes a block of its own.
    void materialKeysCompareLettersAndNumber()
    {
        const QString file = path(u"nsurov.nrm"_s);
        QVERIFY(replaceMaterialNorm(file, materialNorm(u"MA5"_s, {line(u"AA1"_s, 1)})).ok());
        QVERIFY(replaceMaterialNorm(file, materialNorm(u"MB5"_s, {line(u"BB1"_s, 1)})).ok());
        QVERIFY(replaceMaterialNorm(file, materialNorm(u"ma5"_s, {line(u"CC1"_s, 1)})).ok());
        QVERIFY(replaceMaterialNorm(file, materialNorm(u"MA005"_s, {line(u"DD1"_s, 1)})).ok());

        const RecordsRead<MaterialNorm> norms = enumerateMaterialNorms(file);
        QStringList keys;
        for (const MaterialNorm &n : norms.records)
            keys.append(n.material.text() + u':' + codesOf(n.lines).join(u','));
        // The MA5 block keeps its place and its key text but takes the DD1 line.
        QCOMPARE(keys, (QStringList{u"MA5:DD1"_s, u"MB5:BB1"_s, u"ma5:CC1"_s}));
        QVERIFY(!findMaterialNorm(file, MaterialCode::fromText(u"MC5"_s)));
        QVERIFY(!findMaterialNorm(file, MaterialCode::fromText(u"MA6"_s)));
    }

    // An item added to a file with a damaged tail must stay readable, and the
    // tail's bytes are not thrown away.
    void appendingBeforeADamagedTail()
    {
        const QString file = path(u"njidla.nrm"_s);
        const QByteArray whole = dishNormBytes(dishNorm(1, {line(u"MA1"_s, 1)}));
        // A dish header announcing five lines with none following.
        const QByteArray tail = QByteArray::fromHex("0200 05000000") + QByteArray(16, '\0');
        writeFile(file, whole + tail);

        const DishNorm added = dishNorm(3, {line(u"MA3"_s, 3)});
        QVERIFY(replaceDishNorm(file, added).ok());
        // The new block goes between the last whole block and the damaged tail, whose bytes follow
        // unchanged.
        QCOMPARE(fileContent(file), whole + dishNormBytes(added) + tail);
        const RecordsRead<DishNorm> norms = enumerateDishNorms(file);
        QCOMPARE(norms.records.size(), 2);
        QCOMPARE(norms.records[1].dish, quint16(3));
        // The damage is now found later, shifted by the size of the added block.
        QCOMPARE(norms.damagedAt, qint64(whole.size() + dishNormBytes(added).size()));
    }

    void findTakesTheFirstBlockAndMissingFilesHaveNone()
    {
        // A missing file gives no norm and an empty list rather than a failure.
        QVERIFY(!findDishNorm(path(u"njidla.nrm"_s), 1));
        QVERIFY(enumerateDishNorms(path(u"njidla.nrm"_s)).records.isEmpty());
        const QString file = path(u"njidla.nrm"_s);
        writeFile(file, dishNormBytes(dishNorm(4, {line(u"MA1"_s, 1)}))
                            + dishNormBytes(dishNorm(4, {line(u"MA2"_s, 2)})));
        // With two blocks for dish 4, find returns the first one's lines.
        QCOMPARE(codesOf(findDishNorm(file, 4).value()), QStringList{u"MA1"_s});
    }

    void replacementIsRefusedWhileTheFileIsRead()
    {
        const QString file = path(u"njidla.nrm"_s);
        QVERIFY(replaceDishNorm(file, dishNorm(1, {line(u"MA1"_s, 1)})).ok());
        const QByteArray before = fileContent(file);
        SharedFile reader(file);
        // This handle lets others only read, so a replace cannot write while it is open.
        QCOMPARE(reader.open(FileAccess::Read, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        // The refusal is reported as InUse and the file keeps its bytes.
        QCOMPARE(replaceDishNorm(file, dishNorm(1, {})).outcome, FileWriteResult::Outcome::InUse);
        QCOMPARE(fileContent(file), before);
    }
};

QTEST_GUILESS_MAIN(TestNormFile)
#include "test_normfile.moc"
