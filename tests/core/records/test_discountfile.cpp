/*
 * Checks how single discount records are written and read back: the exact bytes of one record, a
 * round trip through a file on disk, and reads of streams that end in a damaged record. The two
 * helpers build the inputs, with `timeOfDay` giving the validity times as fractions of a day.
 * Every damaged stream begins with one whole record, so the reader must return that record and
 * report where the damage starts.
 */
#include "core/records/discountfile.h"
#include "core/text/datetimeformat.h"
#include "support/recordfiletest.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

double timeOfDay(int hour, int minute)
{
    // A time of day as a fraction of a day: 14:00 gives 840 / 1440 ≈ 0.583, the form the test
    // reads back through `dateTimeFromDouble`.
    return (hour * 60 + minute) / (24.0 * 60);
}

Discount discount(const QString &description, quint16 percent, double from, double to,
                  const QString &mark = u"Ne"_s)
{
    Discount d;
    d.description = description;
    d.percent = percent;
    d.validFrom = from;
    d.validTo = to;
    d.passwordMark = mark;
    return d;
}

} // namespace

class TestDiscountFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void recordLayout()
    {
        // The description has Czech letters, so the record shows how they are encoded and what
        // length is written for them.
        const QByteArray bytes = discountRecordBytes(discount(u"Šťastná"_s, 10, 0.5, 0.75));
        const QByteArray expected = QByteArray::fromHex("07000000")
                                    + "\x8a\x9d"
                                      "astn\xe1"
                                    + QByteArray::fromHex("0A00 000000000000E03F 000000000000E83F 02000000")
                                    + "Ne";
        // Both sides are compared as spaced hex so that a failure shows which byte differs.
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    }

    void discountsReadBack()
    {
        const QString file = m_dir.filePath(u"slevy.nrm"_s);
        // The second record has every field empty or zero, including the mark, so an all-empty
        // record must survive a round trip too.
        QVERIFY(writeDiscounts(file, {discount(u"Happy hour"_s, 10, timeOfDay(14, 0), timeOfDay(16, 0)),
                                      discount(QString(), 0, 0, 0, QString())})
                    .ok());
        const RecordsRead<Discount> read = readDiscounts(file);
        QVERIFY(read.isWhole());
        QCOMPARE(read.records.size(), 2);
        const Discount &first = read.records[0];
        QCOMPARE(first.percent, quint16(10));
        QCOMPARE(dateTimeFromDouble(first.validFrom).time(), QTime(14, 0));
        QCOMPARE(dateTimeFromDouble(first.validTo).time(), QTime(16, 0));
        QCOMPARE(first.passwordMark, u"Ne"_s);
        QCOMPARE(read.records[1].description, QString());
        // A file that does not exist reads as an empty list, not as a failure.
        QVERIFY(readDiscounts(m_dir.filePath(u"none.nrm"_s)).records.isEmpty());
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("tail");
        // Each row is a tail that cannot make a whole record: a cut length, a length beyond the
        // data, a negative length, cut times, or a mark that lacks its last byte.
        QTest::newRow("cut length") << QByteArray("\x05\x00", 2);
        QTest::newRow("length past the end") << QByteArray::fromHex("FFFFFF7F") + "abc";
        QTest::newRow("negative length") << QByteArray::fromHex("FEFFFFFF") + QByteArray(40, 'x');
        QTest::newRow("cut times") << QByteArray::fromHex("00000000 0A00 0000");
        QTest::newRow("mark past the end")
            << discountRecordBytes(discount(u"x"_s, 5, 0, 0, u"Ano"_s)).chopped(1);
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, tail);
        const QByteArray whole = discountRecordBytes(discount(u"Obědy"_s, 15, 0.4, 0.6));
        const RecordsRead<Discount> read = readBytes(whole + tail, readDiscountRecords);
        QCOMPARE(read.records.size(), 1);
        QCOMPARE(read.records[0].description, u"Obědy"_s);
        // `damagedAt` must be the offset where the tail begins, that is, the end of the one good
        // record.
        QCOMPARE(read.damagedAt, qint64(whole.size()));
    }
};

QTEST_GUILESS_MAIN(TestDiscountFile)
#include "test_discountfile.moc"
