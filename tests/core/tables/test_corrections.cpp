/*
 * Tests the correction record's fixed byte layout and how the log reads it back, that only one
 * holder at a time can open the correction log, and rewriting and removing open-table lines in
 * place through TableSession.
 */
#include "core/tables/correctionlog.h"
#include "core/tables/tablesession.h"
#include "support/testitems.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Codes of the table's current lines, in file order.
QList<quint16> codesOf(TableSession &session)
{
    QList<quint16> codes;
    for (const ItemRecord &r : session.readItems().records)
        codes << r.code;
    return codes;
}

} // namespace

class TestCorrections : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // A record is 92 bytes: a 28-byte head, then the before and after lines of 32 bytes each.
    void recordLayout()
    {
        CorrectionRecord r;
        r.tableName = u"12"_s;
        r.corrector = u'A';
        r.correctedAt = 2.25;
        r.kind = CorrectionRecord::Changed;
        r.before = item(7, 52, 3);
        r.after = item(7, 52, 1);
        const QByteArray bytes = r.toBytes();
        QCOMPARE(bytes.size(), 92);
        QCOMPARE(
            bytes.left(28).toHex(' '),
            QByteArray::fromHex("3132202020 0000000000 4100 00000000 0000000000000240 01 000000").toHex(' '));
        QCOMPARE(bytes.mid(28, 32), r.before.toBytes());
        QCOMPARE(bytes.mid(60, 32), r.after.toBytes());
        // Changing count 3 to 1 at price 52 gives (1 - 3) * 52 = -104. A deletion zeroes the after
        // line and gives -3 * 52 = -156.
        QCOMPARE(r.moneyEffect(), -104.0);

        CorrectionRecord deleted = r;
        deleted.kind = CorrectionRecord::Deleted;
        QCOMPARE(deleted.toBytes().mid(60), QByteArray(32, '\0'));
        QCOMPARE(deleted.moneyEffect(), -156.0);

        QBuffer log;
        // The 91 trailing bytes are one short of a record, so reading stops after 2 records with
        // damagedAt 2 * 92 = 184.
        log.setData(bytes + deleted.toBytes() + QByteArray(91, '\1'));
        log.open(QIODevice::ReadOnly);
        const RecordsRead<CorrectionRecord> read = readCorrectionRecords(log);
        QCOMPARE(read.records.size(), 2);
        QCOMPARE(read.damagedAt, 184);
        QCOMPARE(read.records[0].tableName.padded(), u"12   "_s);
        QCOMPARE(read.records[0].corrector, QChar(u'A'));
        QCOMPARE(read.records[0].after.count, 1);
        QCOMPARE(read.records[1].kind, quint8(CorrectionRecord::Deleted));
    }

    // A second CorrectionLog on the same path cannot open while the first holds it. Two appends
    // give 184 bytes, and after close the second opens.
    void logIsHeldByOneRegister()
    {
        const QString path = m_dir.filePath(u"opravy.rec"_s);
        CorrectionLog first(path), second(path);
        QVERIFY(first.open());
        QVERIFY(!second.open());
        CorrectionRecord r;
        r.tableName = u"1"_s;
        QVERIFY(first.append(r));
        QVERIFY(first.append(r));
        first.close();
        QCOMPARE(QFileInfo(path).size(), 184);
        QVERIFY(second.open());
    }

    // Line numbers start at 1. Index 0 reads nothing, and removing a line moves the later lines up
    // by one.
    void linesAreRewrittenInPlace()
    {
        TableSession session(m_dir.path() + u"/");
        QVERIFY(session.loadTableFile(u"K"_s));
        for (quint16 code : {1, 2, 3, 4})
            QVERIFY(session.appendItem(item(code, 10, 1)));

        ItemRecord changed = *session.readItemAt(2);
        changed.count = 5;
        QVERIFY(session.writeItemAt(2, changed));
        QCOMPARE(session.readItemAt(2)->count, 5);
        QVERIFY(!session.writeItemAt(5, changed)); // no line 5: nothing appended
        QVERIFY(!session.readItemAt(0));

        QVERIFY(session.removeItemAt(2));
        QCOMPARE(codesOf(session), QList<quint16>({1, 3, 4}));
        QVERIFY(session.removeItemAt(3));
        QVERIFY(session.removeItemAt(1));
        QCOMPARE(codesOf(session), QList<quint16>({3}));
        QVERIFY(session.removeItemAt(1));
        QVERIFY(!session.removeItemAt(1));
        QCOMPARE(QFileInfo(session.filePath()).size(), 0); // the only line deleted: empty file stays
    }
};

QTEST_GUILESS_MAIN(TestCorrections)
#include "test_corrections.moc"
