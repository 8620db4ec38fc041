/*
 * Tests the text and file helpers. These cover Windows-1250 conversion, diacritic stripping,
 * number text with the decimal comma and parsing of it, padding and trimming routines, and
 * day-count doubles converted to and from `QDateTime`. They also cover Czech date formats, menu
 * lookup by dish code, counted strings on a stream, file timestamps and extension removal. Most
 * tests are data-driven: the `_data` slot fills rows that the same-named slot fetches and
 * compares.
 */
#include "core/files/fileroutines.h"
#include "core/records/dishlookup.h"
#include "core/text/cp1250.h"
#include "core/text/datetimeformat.h"
#include "core/text/diacritics.h"
#include "core/text/numbertext.h"
#include "core/text/programversion.h"
#include "core/text/textroutines.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestTextFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cp1250RoundTripsEveryByte()
    {
        // Every one of the 256 byte values must map to exactly one character and back, so the code
        // page loses no byte in either direction.
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = fromCp1250(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(toCp1250(text), all);
        QCOMPARE(fromCp1250("\x8a\x9a\xc8\xe8\xd8\xf8\xcc\xec"), u"ŠšČčŘřĚě"_s);
        QCOMPARE(toCp1250(u"€ ů Ů ß"), QByteArray("\x80 \xf9 \xd9 \xdf"));
        // A character outside the code page, here the CJK one, becomes a question mark.
        QCOMPARE(toCp1250(u"ł漢"), QByteArray("\xb3?"));
    }

    void stripDiacritics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("czech") << u"Příliš žluťoučký kůň úpěl ďábelské ódy"_s
                               << u"Prilis zlutoucky kun upel dabelske ody"_s;
        QTest::newRow("capitals") << u"ŘÍZEK ŠŤÁVA ŽĎÁR ČŇÚŮ"_s << u"RIZEK STAVA ZDAR CNUU"_s;
        // ł and Ł have no plain letter in the table and pass through unchanged, as the expected
        // text shows.
        QTest::newRow("other central european")
            << u"ąćęłńśźż ĄĆĘŁŃŚŹŻ őű ŐŰ ĺľ ĹĽ ŕŔ"_s << u"acełnszz ACEŁNSZZ ou OU ll LL rR"_s;
        QTest::newRow("not in the table") << u"ß § × ÷ @"_s << u"ß § × ÷ @"_s;
    }
    void stripDiacritics()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        // Qualifying the call is needed because inside this slot the bare name would find the slot
        // itself.
        QCOMPARE(Talirex::stripDiacritics(text), plain);
    }

    void moneyText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.5") << 1234.5 << "1234,50";
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("negative") << -3.0 << "-3,00";
        // A value that rounds to zero prints with no minus sign.
        QTest::newRow("small negative rounds to zero") << -0.001 << "0,00";
        // 0.125 is exact in binary, so this is a true tie, and it rounds away from zero to 0,13.
        QTest::newRow("tie rounds away from zero") << 0.125 << "0,13";
        QTest::newRow("negative tie") << -0.125 << "-0,13";
        QTest::newRow("carry") << 9.995000001 << "10,00";
        // `45.9f` widened to double is slightly above 45.9 but still prints as 45,90.
        QTest::newRow("float price") << double(45.9f) << "45,90";
        QTest::newRow("eight integer digits") << 12345678.0 << "12345678,00";
        // Past eight integer digits the text switches to exponent form: 123456789 becomes
        // 1,2345679E8, with eight significant digits.
        QTest::newRow("nine integer digits") << 123456789.0 << "1,2345679E8";
        QTest::newRow("tiny") << 0.004 << "0,00";
        QTest::newRow("half cent") << 0.005 << "0,01";
    }
    void moneyText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Talirex::moneyText(value), text);
    }

    // The money text computed from whole hundredths is the digit rounding's:
    // ties, carries, the edge of eight integer digits and any double.
    void moneyTextOfAnyAmount()
    {
        // Hand-picked edges: ties at the cent, values just below and at the eight-digit edge, the
        // smallest subnormal, and negative zero.
        QList<double> values{0.005,          -0.005,      0.015,        2.675, 1.005,  9999999.995,
                             9999999.994999, 1e7 - 0.001, -9999999.995, 0.125, 5e-324, -0.0};
        // Cent amounts stepped by 13 go through float division and are then tripled, which leaves
        // float rounding noise to test against.
        for (int cents = 0; cents < 100000; cents += 13)
            values.append(double(float(cents) / 100.0f) * 3);
        // Repeating a 64-bit linear congruential step and reinterpreting the bits as a double
        // covers NaNs, infinities, subnormals and huge magnitudes.
        quint64 bits = 0x3ff0000000000000ULL;
        for (int i = 0; i < 20000; ++i) {
            bits = bits * 6364136223846793005ULL + 1442695040888963407ULL;
            double d;
            std::memcpy(&d, &bits, sizeof d);
            values.append(d);
            values.append(std::fmod(d, 1e8)); // most of them in the money range
        }
        for (double value : values) {
            // The general fixed formatter with two decimals and 8 as its third argument is the
            // reference that `moneyText` must match exactly.
            const QString slow = Talirex::fixedNumberText(value, 2, 8);
            // On a mismatch the value is printed with 17 significant digits, which is enough to
            // identify the exact double.
            if (Talirex::moneyText(value) != slow)
                QFAIL(qPrintable(
                    u"%1: %2 against %3"_s.arg(value, 0, 'g', 17).arg(Talirex::moneyText(value), slow)));
        }
    }

    void generalNumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("running total") << 123.5 << 15 << "123,5";
        QTest::newRow("integer") << 22.0 << 15 << "22";
        QTest::newRow("zero") << 0.0 << 15 << "0";
        QTest::newRow("negative") << -0.25 << 15 << "-0,25";
        // `0.1f` widened to double shows its float error once 15 significant digits are printed.
        QTest::newRow("widened float") << double(0.1f) << 15 << "0,100000001490116";
        QTest::newRow("float 0.15 at 6 digits") << double(0.15f) << 6 << "0,15";
        QTest::newRow("large") << 1e20 << 15 << "1E20";
        QTest::newRow("fifteen digits") << 123456789012345.0 << 15 << "123456789012345";
        // Sixteen integer digits exceed 15 significant digits, so the value goes to exponent form,
        // rounded to 1,23456789012346.
        QTest::newRow("sixteen digits") << 1234567890123456.0 << 15 << "1,23456789012346E15";
        QTest::newRow("small fixed") << 0.0001 << 15 << "0,0001";
        // 0.0001 still prints fixed, but 0.000015 switches to exponent form.
        QTest::newRow("small exponent") << 0.000015 << 15 << "1,5E-5";
    }
    void generalNumberText()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(Talirex::generalNumberText(value, digits), text);
    }

    void fixedNumberText()
    {
        // 12.5 rounds away from zero to 13, and 1e16 is too large for fixed form.
        QCOMPARE(Talirex::fixedNumberText(12.5, 0), u"13"_s);
        QCOMPARE(Talirex::fixedNumberText(-1.0 / 3, 3), u"-0,333"_s);
        QCOMPARE(Talirex::fixedNumberText(7, 4), u"7,0000"_s);
        QCOMPARE(Talirex::fixedNumberText(1e16, 2), u"1E16"_s);
        QCOMPARE(Talirex::moneyText(std::numeric_limits<double>::quiet_NaN()), u"NAN"_s);
    }

    void parseDecimal()
    {
        // The `::` qualifier skips the slot of the same name. A using-directive still makes the
        // `Talirex` function visible there.
        QCOMPARE(::parseDecimal(u"21,5"_s), std::optional<double>(21.5));
        QCOMPARE(::parseDecimal(u" 21.5 "_s), std::optional<double>(21.5));
        QCOMPARE(::parseDecimal(u"1,5E3"_s), std::optional<double>(1500));
        QVERIFY(!::parseDecimal(u"abc"_s));
        QVERIFY(!::parseDecimal(u""_s));
        // A comma or a point both work as the decimal mark, and surrounding blanks are allowed,
        // but a blank inside the number is rejected.
        QVERIFY(!::parseDecimal(u"1 000"_s));
        QVERIFY(!::parseDecimal(u"nan"_s));
    }

    void textRoutines_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("output");
        QTest::newRow("trim leading") << "TrimLeadingSpaces"
                                      << "  a b " << 0 << "a b ";
        // Only spaces are trimmed, so a leading tab stops the trim.
        QTest::newRow("trim leading keeps tabs") << "TrimLeadingSpaces"
                                                 << "\t a" << 0 << "\t a";
        QTest::newRow("trim trailing") << "TrimTrailingSpaces"
                                       << " a b  " << 0 << " a b";
        QTest::newRow("remove spaces") << "RemoveSpaces"
                                       << " 1 2\t3 " << 0 << "12\t3";
        QTest::newRow("pad zeros") << "PadZeros"
                                   << "7" << 4 << "0007";
        QTest::newRow("pad zeros longer") << "PadZeros"
                                          << "12345" << 4 << "12345";
        QTest::newRow("pad left") << "PadLeft"
                                  << "ab" << 5 << "   ab";
        QTest::newRow("pad right") << "PadRight"
                                   << "12" << 5 << "12   ";
        QTest::newRow("strip zeros") << "StripLeadingZeros"
                                     << "0012" << 0 << "12";
        QTest::newRow("strip all zeros") << "StripLeadingZeros"
                                         << "000" << 0 << "0";
        // Stripping leaves at least one zero, even for empty input.
        QTest::newRow("strip empty") << "StripLeadingZeros"
                                     << "" << 0 << "0";
    }
    void textRoutines()
    {
        QFETCH(QString, routine);
        QFETCH(QString, input);
        QFETCH(int, width);
        QFETCH(QString, output);
        // Each lambda captures the fetched row by reference; width matters only for the pad
        // routines.
        const QHash<QString, std::function<QString()>> routines = {
            {u"TrimLeadingSpaces"_s, [&] { return trimLeadingSpaces(input); }},
            {u"TrimTrailingSpaces"_s, [&] { return trimTrailingSpaces(input); }},
            {u"RemoveSpaces"_s, [&] { return removeSpaces(input); }},
            {u"PadZeros"_s, [&] { return padZeros(input, width); }},
            {u"PadLeft"_s, [&] { return padLeft(input, width); }},
            {u"PadRight"_s, [&] { return padRight(input, width); }},
            {u"StripLeadingZeros"_s, [&] { return stripLeadingZeros(input); }},
        };
        QCOMPARE(routines.value(routine)(), output);
    }

    void dateTimeDoubles_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QDateTime>("dateTime");
        QTest::newRow("epoch") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        // Days count from 1899-12-30 midnight, and the fraction is the time of day: 2.25 is two
        // days on at 06:00.
        QTest::newRow("quarter past") << 2.25 << QDateTime(QDate(1900, 1, 1), QTime(6, 0));
        // -1.25 gives day -1 (29 December) plus 0.25 forward to 06:00, not the floor of the value.
        QTest::newRow("before epoch") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
        // 0.7709375 × 86400 = 66609 s, which is 18:30:09.
        QTest::newRow("evening") << 46368.77093750 << QDateTime(QDate(2026, 12, 12), QTime(18, 30, 9));
    }
    void dateTimeDoubles()
    {
        QFETCH(double, days);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(dateTimeFromDouble(days), dateTime);
        // 1e-8 days is under a millisecond, so the round trip must be exact to well within a
        // second.
        QVERIFY(qAbs(dateTimeToDouble(dateTime) - days) < 1e-8);
    }

    void dateTimeGarbageIsInvalid()
    {
        QVERIFY(!dateTimeFromDouble(std::numeric_limits<double>::quiet_NaN()).isValid());
        // Values far outside any date range give an invalid result instead of a wrapped date.
        QVERIFY(!dateTimeFromDouble(1e300).isValid());
        QVERIFY(!dateTimeFromDouble(-1e300).isValid());
    }

    void czechFormats()
    {
        const QDateTime evening(QDate(2026, 12, 5), QTime(8, 3, 9));
        QCOMPARE(czechShortDate(evening.date()), u"5.12.2026"_s);
        QCOMPARE(czechLongTime(evening.time()), u"8:03:09"_s);
        QCOMPARE(czechShortTime(evening.time()), u"8:03"_s);
        QCOMPARE(czechDateTimeText(evening), u"5.12.2026 8:03:09"_s);
        // At exactly midnight the text is the date alone, and parsing accepts both forms.
        QCOMPARE(czechDateTimeText(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), u"2.1.2026"_s);
        QCOMPARE(parseCzechDateTime(u"5.12.2026 8:03:09"_s), std::optional<QDateTime>(evening));
        QCOMPARE(parseCzechDateTime(u"2.1.2026"_s),
                 std::optional<QDateTime>(QDateTime(QDate(2026, 1, 2), QTime(0, 0))));
        QVERIFY(!parseCzechDateTime(u"včera"_s));
        // Day numbers run 1 = Monday to 7 = Sunday.
        QCOMPARE(czechDayName(1), u"pondělí"_s);
        QCOMPARE(czechDayName(7), u"neděle"_s);
        QCOMPARE(czechMonthName(1), u"leden"_s);
        QCOMPARE(czechMonthName(12), u"prosinec"_s);
        QCOMPARE(czechMonthNameGenitive(12), u"prosince"_s);
    }

    void lookupDish()
    {
        NameValueList menu;
        menu.append(dishCodeText(7), menuEntryValue(u"Plzeň 12°"_s, 45.9f, 0, 2));
        // The value's fields are separated by NUL characters. An unparsable price field leaves the
        // price, group and VAT class at zero while the name still reads.
        menu.append(u"0012"_s, u"Guláš"_s + QChar(0) + u"abc" + QChar(0) + u"x");
        menu.append(u"0007"_s, menuEntryValue(u"later duplicate"_s, 1, 1, 1));

        const DishInfo beer = Talirex::lookupDish(menu, 7);
        QCOMPARE(beer.name, u"Plzeň 12°"_s);
        // Comparing as float matches the float price that was stored.
        QCOMPARE(float(beer.price), 45.9f);
        QCOMPARE(beer.group, 0);
        QCOMPARE(beer.vatClass, 2);

        const DishInfo broken = Talirex::lookupDish(menu, 12);
        QCOMPARE(broken.name, u"Guláš"_s);
        QCOMPARE(broken.price, 0.0);
        QCOMPARE(broken.group, 0);
        QCOMPARE(broken.vatClass, 0);

        // An unknown code gives an empty name and a zero price, not a failure.
        const DishInfo missing = Talirex::lookupDish(menu, 13);
        QVERIFY(missing.name.isEmpty());
        QCOMPARE(missing.price, 0.0);
    }

    void programCaption()
    {
        const QString version = fileVersionText();
        QCOMPARE(version.split(u'.').size(), 4);
        // The `%s` in the template is replaced by the program name and its four-part version in
        // parentheses.
        QCOMPARE(Talirex::programCaption(u"Pokladna %s"_s), u"Pokladna (Talirex : verze "_s + version + u")");
    }

    void countedStrings()
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QVERIFY(writeCountedString(buffer, u"Řízek"_s));
        QVERIFY(writeCountedString(buffer, QString()));
        // Each string is written as a four-byte count followed by its code-page bytes.
        QCOMPARE(buffer.data().left(9), QByteArray("\x05\x00\x00\x00\xd8\xed"
                                                   "zek",
                                                   9));
        buffer.seek(0);
        QCOMPARE(readCountedString(buffer).text, std::optional<QString>(u"Řízek"_s));
        // An empty string reads back as an empty string, not as a failed read.
        QCOMPARE(readCountedString(buffer).text, std::optional<QString>(QString()));
        // Reading past the data gives no text and the error message shown.
        const CountedStringRead end = readCountedString(buffer);
        QVERIFY(!end.text);
        QCOMPARE(end.error, u"Error by reading!"_s);

        QBuffer lying;
        lying.setData(QByteArray("\xff\xff\xff\x7f"
                                 "abc",
                                 7)); // announces 2 GB
        lying.open(QIODevice::ReadOnly);
        // The count announces far more than the seven bytes present, so the read must fail.
        QVERIFY(!readCountedString(lying).text);
    }

    void setFileDateTime_data()
    {
        QTest::addColumn<QDateTime>("time");
        // The milliseconds must survive the round trip through the file system.
        QTest::newRow("evening") << QDateTime(QDate(2026, 12, 12), QTime(18, 30, 5, 250));
        // A time before 1970 checks that times earlier than the Unix epoch are also set exactly.
        QTest::newRow("before 1970") << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 58, 500));
    }
    void setFileDateTime()
    {
        QFETCH(QDateTime, time);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"12   .stl"_s);
        QVERIFY(ensureFileExists(path));
        QVERIFY(Talirex::setFileDateTime(path, time));
        QCOMPARE(QFileInfo(path).lastModified(), time);
    }

    void fileNameWithoutExt()
    {
        QCOMPARE(Talirex::fileNameWithoutExt(u"/data/Output/12.12.2026.out"_s), u"/data/Output/12.12.2026"_s);
        // Only a dot in the last path part marks an extension; the dot in v1.2 is left alone.
        QCOMPARE(Talirex::fileNameWithoutExt(u"/data/v1.2/zavreno"_s), u"/data/v1.2/zavreno"_s);
        QCOMPARE(Talirex::fileNameWithoutExt(u"12   .stl"_s), u"12   "_s);
    }
};

// The tests run under a `QCoreApplication`, with no GUI.
QTEST_GUILESS_MAIN(TestTextFormats)
#include "test_textformats.moc"
