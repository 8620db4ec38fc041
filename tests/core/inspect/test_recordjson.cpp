/*
 * Tests the JSON text helpers used to dump data files, and the data file inspection. It covers
 * float, string and date-time formatting, recognizing a data file's kind from its name, and where
 * a journal dump stops at damage. Floats must print in a form that reads back to the same float;
 * non-finite values and out-of-range dates become null.
 */
#include "core/inspect/datafilecheck.h"
#include "core/inspect/recordjson.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Talirex;
using namespace Qt::StringLiterals;

// Lets a data column carry an optional kind, empty for names that match no kind.
Q_DECLARE_METATYPE(std::optional<DataFileKind>)

class TestRecordJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void floats_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QByteArray>("json");
        // Whole values print without a decimal point, the largest float uses exponent form, and
        // NaN and infinity, which JSON cannot hold, become null.
        QTest::newRow("0.15") << 0.15f << QByteArray("0.15");
        QTest::newRow("whole") << 45.0f << QByteArray("45");
        QTest::newRow("negative") << -3.5f << QByteArray("-3.5");
        QTest::newRow("zero") << 0.0f << QByteArray("0");
        QTest::newRow("largest") << std::numeric_limits<float>::max() << QByteArray("3.4028235e+38");
        QTest::newRow("tiny") << 1e-7f << QByteArray("1e-07");
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << QByteArray("null");
        QTest::newRow("infinite") << -std::numeric_limits<float>::infinity() << QByteArray("null");
    }
    void floats()
    {
        QFETCH(float, value);
        QFETCH(QByteArray, json);
        QCOMPARE(jsonFloat(value), json);
        // For finite values, strtof of the text must give back the exact float.
        if (std::isfinite(value))
            QCOMPARE(std::strtof(json.constData(), nullptr), value);
    }

    void everyFloatTextReadsBack()
    {
        // Checks about 28,572 bit patterns, stepping 7 over a range of 200000 and reinterpreting
        // each as a float; each one's text must read back to that float.
        for (quint32 bits = 0x3C000000; bits < 0x3C000000 + 200000; bits += 7) {
            float value;
            std::memcpy(&value, &bits, 4);
            QCOMPARE(std::strtof(jsonFloat(value).constData(), nullptr), value);
        }
    }

    void strings()
    {
        QCOMPARE(jsonString(u"Řízek \"XXL\" \\ 1/2"_s), QByteArray("\"Řízek \\\"XXL\\\" \\\\ 1/2\""));
        QCOMPARE(jsonString(u"a"_s + QChar(0) + QChar(1) + u"\r\n\t"_s + QChar(0x1f)),
                 QByteArray("\"a\\u0000\\u0001\\r\\n\\t\\u001f\""));
    }

    void dateTimes()
    {
        // Day numbers carry the time as their fraction: 0.771 of a day is 66614.4 s, plus 0.3 s
        // gives 66614.7 s, printed as 18:30:14, so parts of a second are dropped, not rounded.
        // jsonTimeOfDay takes the fraction alone, so 14/24 gives 14:00:00.
        QCOMPARE(jsonDateTime(46368.771 + 0.3 / 86400), QByteArray("\"2026-12-12T18:30:14\""));
        QCOMPARE(jsonDateTime(0), QByteArray("\"1899-12-30T00:00:00\""));
        QCOMPARE(jsonTimeOfDay(14.0 / 24), QByteArray("\"14:00:00\""));
        // NaN, huge values, and day numbers just past the last or before the first representable
        // day give null.
        QCOMPARE(jsonDateTime(std::numeric_limits<double>::quiet_NaN()), QByteArray("null"));
        QCOMPARE(jsonDateTime(1e300), QByteArray("null"));
        // Years 1 to 9999 only: no date of the suite lies outside them.
        QCOMPARE(jsonDateTime(2958465.5), QByteArray("\"9999-12-31T12:00:00\""));
        QCOMPARE(jsonDateTime(2958466), QByteArray("null"));
        QCOMPARE(jsonDateTime(-693593), QByteArray("\"0001-01-01T00:00:00\""));
        QCOMPARE(jsonDateTime(-693594), QByteArray("null"));
    }

    void kindOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<DataFileKind>>("kind");
        // Only the last path part counts and case is ignored, so a folder named like a data file
        // gives no kind; names matching no known pattern give an empty optional.
        QTest::newRow("menu") << u"/d/Normy/jidla.nrm"_s << std::optional(DataFileKind::Dishes);
        QTest::newRow("menu backup") << u"JIDLA.BKP"_s << std::optional(DataFileKind::Dishes);
        QTest::newRow("materials") << u"suroviny.nrm"_s << std::optional(DataFileKind::Materials);
        QTest::newRow("dish norms") << u"njidla.nrm"_s << std::optional(DataFileKind::DishNorms);
        QTest::newRow("material norms") << u"nsurov.nrm"_s << std::optional(DataFileKind::MaterialNorms);
        QTest::newRow("selection") << u"obědy.szn"_s << std::optional(DataFileKind::Selection);
        QTest::newRow("staff") << u"personal.nrm"_s << std::optional(DataFileKind::Staff);
        QTest::newRow("discounts") << u"slevy.nrm"_s << std::optional(DataFileKind::Discounts);
        QTest::newRow("open table") << u"12   .stl"_s << std::optional(DataFileKind::Items);
        QTest::newRow("unpaid") << u"12   .stc"_s << std::optional(DataFileKind::ClosedAccount);
        QTest::newRow("split work file") << u"12   .TMP"_s << std::optional(DataFileKind::Items);
        QTest::newRow("journal") << u"zavreno.out"_s << std::optional(DataFileKind::Accounts);
        QTest::newRow("journal backup") << u"zavreno.bkp"_s << std::optional(DataFileKind::Accounts);
        QTest::newRow("closing") << u"12.12.2026(1).out"_s << std::optional(DataFileKind::Accounts);
        QTest::newRow("other backup") << u"temp.bkp"_s << std::optional<DataFileKind>();
        QTest::newRow("norm copy") << u"temp.tmp"_s << std::optional<DataFileKind>();
        QTest::newRow("folder named like a file") << u"/d/jidla.nrm/x"_s << std::optional<DataFileKind>();
    }
    void kindOfName()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<DataFileKind>, kind);
        QCOMPARE(dataFileKindOfName(name), kind);
    }

    // Journals: what the sales programs refuse as damage, the tool reports at
    // the header's start, after the accounts before it.
    void accountDumpDamage_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("reason");
        // The second header starts as a valid one and is damaged in one place: a control byte in
        // the table name, a zero at offset 32, or a cut to 20 bytes.
        AccountHeader header;
        header.tableName = TableName(u"12"_s);
        const QByteArray good = header.toBytes();
        QByteArray control = good, noLines = good;
        control[2] = '\x1f';
        noLines[32] = 0;
        QTest::newRow("whole") << good << QByteArray();
        QTest::newRow("control byte in the table name")
            << control << QByteArray("table name holds a control byte");
        QTest::newRow("line count 0") << noLines << QByteArray("account has line count 0");
        QTest::newRow("cut header") << good.left(20) << QByteArray("incomplete account header");
    }
    void accountDumpDamage()
    {
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, reason);
        AccountHeader header;
        header.tableName = TableName(u"1"_s);
        // A valid account for table "1" comes first, so the dump holds one good record before any
        // damage.
        QByteArray bytes = header.toBytes() + second;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const DataFileDump dump = dumpDataFile(buffer, DataFileKind::Accounts);
        QCOMPARE(dump.records.size(), reason.isEmpty() ? 2 : 1);
        // The table name shows padded to five characters.
        QVERIFY(dump.records.first().startsWith(R"({"table":"1    ")"));
        // damagedAt is -1 for an undamaged file and otherwise 36, where the second header begins;
        // the damage is reported at that header's start, and the account before it is kept.
        QCOMPARE(dump.damagedAt, qint64(reason.isEmpty() ? -1 : 36));
        QCOMPARE(dump.reason.toUtf8(), reason);
    }
};

QTEST_GUILESS_MAIN(TestRecordJson)
#include "test_recordjson.moc"
