#include "core/text/cp1250.h"
#include "core/text/datetimeformat.h"
#include "core/text/diacritics.h"
#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"
#include "core/text/programversion.h"
#include "core/text/textroutines.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "core/files/fileroutines.h"

using namespace Talirex;

class TestTextFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cp1250RoundTripsEveryByte()
    {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = fromCp1250(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(toCp1250(text), all);
        QCOMPARE(fromCp1250("\x8a\x9a\xc8\xe8\xd8\xf8\xcc\xec"), QStringLiteral("ŠšČčŘřĚě"));
        QCOMPARE(toCp1250(u"€ ů Ů ß"), QByteArray("\x80 \xf9 \xd9 \xdf"));
        QCOMPARE(toCp1250(u"ł漢"), QByteArray("\xb3?"));
    }

    void stripDiacritics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("czech") << u"Příliš žluťoučký kůň úpěl ďábelské ódy"_qs
                               << u"Prilis zlutoucky kun upel dabelske ody"_qs;
        QTest::newRow("capitals") << u"ŘÍZEK ŠŤÁVA ŽĎÁR ČŇÚŮ"_qs << u"RIZEK STAVA ZDAR CNUU"_qs;
        QTest::newRow("other central european") << u"ąćęłńśźż ĄĆĘŁŃŚŹŻ őű ŐŰ ĺľ ĹĽ ŕŔ"_qs
                                                << u"acełnszz ACEŁNSZZ ou OU ll LL rR"_qs;
        QTest::newRow("not in the table") << u"ß § × ÷ @"_qs << u"ß § × ÷ @"_qs;
    }
    void stripDiacritics()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(StripDiacritics(text), plain);
    }

    void moneyText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.5") << 1234.5 << "1234,50";
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("negative") << -3.0 << "-3,00";
        QTest::newRow("small negative rounds to zero") << -0.001 << "0,00";
        QTest::newRow("tie rounds away from zero") << 0.125 << "0,13";
        QTest::newRow("negative tie") << -0.125 << "-0,13";
        QTest::newRow("carry") << 9.995000001 << "10,00";
        QTest::newRow("float price") << double(45.9f) << "45,90";
        QTest::newRow("eight integer digits") << 12345678.0 << "12345678,00";
        QTest::newRow("nine integer digits") << 123456789.0 << "1,2345679E8";
        QTest::newRow("tiny") << 0.004 << "0,00";
        QTest::newRow("half cent") << 0.005 << "0,01";
    }
    void moneyText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(MoneyText(value), text);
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
        QTest::newRow("widened float") << double(0.1f) << 15 << "0,100000001490116";
        QTest::newRow("float 0.15 at 6 digits") << double(0.15f) << 6 << "0,15";
        QTest::newRow("large") << 1e20 << 15 << "1E20";
        QTest::newRow("fifteen digits") << 123456789012345.0 << 15 << "123456789012345";
        QTest::newRow("sixteen digits") << 1234567890123456.0 << 15 << "1,23456789012346E15";
        QTest::newRow("small fixed") << 0.0001 << 15 << "0,0001";
        QTest::newRow("small exponent") << 0.000015 << 15 << "1,5E-5";
    }
    void generalNumberText()
    {
        QFETCH(double, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(GeneralNumberText(value, digits), text);
    }

    void fixedNumberText()
    {
        QCOMPARE(FixedNumberText(12.5, 0), u"13"_qs);
        QCOMPARE(FixedNumberText(-1.0 / 3, 3), u"-0,333"_qs);
        QCOMPARE(FixedNumberText(7, 4), u"7,0000"_qs);
        QCOMPARE(FixedNumberText(1e16, 2), u"1E16"_qs);
        QCOMPARE(MoneyText(std::numeric_limits<double>::quiet_NaN()), u"NAN"_qs);
    }

    void parseDecimal()
    {
        QCOMPARE(::parseDecimal(u"21,5"_qs), std::optional<double>(21.5));
        QCOMPARE(::parseDecimal(u" 21.5 "_qs), std::optional<double>(21.5));
        QCOMPARE(::parseDecimal(u"1,5E3"_qs), std::optional<double>(1500));
        QVERIFY(!::parseDecimal(u"abc"_qs));
        QVERIFY(!::parseDecimal(u""_qs));
        QVERIFY(!::parseDecimal(u"1 000"_qs));
        QVERIFY(!::parseDecimal(u"nan"_qs));
    }

    void textRoutines_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("output");
        QTest::newRow("trim leading") << "TrimLeadingSpaces" << "  a b " << 0 << "a b ";
        QTest::newRow("trim leading keeps tabs") << "TrimLeadingSpaces" << "\t a" << 0 << "\t a";
        QTest::newRow("trim trailing") << "TrimTrailingSpaces" << " a b  " << 0 << " a b";
        QTest::newRow("remove spaces") << "RemoveSpaces" << " 1 2\t3 " << 0 << "12\t3";
        QTest::newRow("pad zeros") << "PadZeros" << "7" << 4 << "0007";
        QTest::newRow("pad zeros longer") << "PadZeros" << "12345" << 4 << "12345";
        QTest::newRow("pad left") << "PadLeft" << "ab" << 5 << "   ab";
        QTest::newRow("pad right") << "PadRight" << "12" << 5 << "12   ";
        QTest::newRow("strip zeros") << "StripLeadingZeros" << "0012" << 0 << "12";
        QTest::newRow("strip all zeros") << "StripLeadingZeros" << "000" << 0 << "0";
        QTest::newRow("strip empty") << "StripLeadingZeros" << "" << 0 << "0";
    }
    void textRoutines()
    {
        QFETCH(QString, routine);
        QFETCH(QString, input);
        QFETCH(int, width);
        QFETCH(QString, output);
        const QHash<QString, std::function<QString()>> routines = {
            {u"TrimLeadingSpaces"_qs, [&] { return TrimLeadingSpaces(input); }},
            {u"TrimTrailingSpaces"_qs, [&] { return TrimTrailingSpaces(input); }},
            {u"RemoveSpaces"_qs, [&] { return RemoveSpaces(input); }},
            {u"PadZeros"_qs, [&] { return PadZeros(input, width); }},
            {u"PadLeft"_qs, [&] { return PadLeft(input, width); }},
            {u"PadRight"_qs, [&] { return PadRight(input, width); }},
            {u"StripLeadingZeros"_qs, [&] { return StripLeadingZeros(input); }},
        };
        QCOMPARE(routines.value(routine)(), output);
    }

    void dateTimeDoubles_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QDateTime>("dateTime");
        QTest::newRow("epoch") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("quarter past") << 2.25 << QDateTime(QDate(1900, 1, 1), QTime(6, 0));
        QTest::newRow("before epoch") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
        QTest::newRow("evening") << 46368.77093750 << QDateTime(QDate(2026, 12, 12), QTime(18, 30, 9));
    }
    void dateTimeDoubles()
    {
        QFETCH(double, days);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(dateTimeFromDouble(days), dateTime);
        QVERIFY(qAbs(dateTimeToDouble(dateTime) - days) < 1e-8);
    }

    void dateTimeGarbageIsInvalid()
    {
        QVERIFY(!dateTimeFromDouble(std::numeric_limits<double>::quiet_NaN()).isValid());
        QVERIFY(!dateTimeFromDouble(1e300).isValid());
        QVERIFY(!dateTimeFromDouble(-1e300).isValid());
    }

    void czechFormats()
    {
        const QDateTime evening(QDate(2026, 12, 5), QTime(8, 3, 9));
        QCOMPARE(CzechShortDate(evening.date()), u"5.12.2026"_qs);
        QCOMPARE(CzechLongTime(evening.time()), u"8:03:09"_qs);
        QCOMPARE(CzechShortTime(evening.time()), u"8:03"_qs);
        QCOMPARE(CzechDateTimeText(evening), u"5.12.2026 8:03:09"_qs);
        QCOMPARE(CzechDateTimeText(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), u"2.1.2026"_qs);
        QCOMPARE(parseCzechDateTime(u"5.12.2026 8:03:09"_qs), std::optional<QDateTime>(evening));
        QCOMPARE(parseCzechDateTime(u"2.1.2026"_qs),
                 std::optional<QDateTime>(QDateTime(QDate(2026, 1, 2), QTime(0, 0))));
        QVERIFY(!parseCzechDateTime(u"včera"_qs));
        QCOMPARE(CzechDayName(1), u"pondělí"_qs);
        QCOMPARE(CzechDayName(7), u"neděle"_qs);
        QCOMPARE(CzechMonthName(1), u"leden"_qs);
        QCOMPARE(CzechMonthName(12), u"prosinec"_qs);
        QCOMPARE(CzechMonthNameGenitive(12), u"prosince"_qs);
    }

    void lookupDish()
    {
        NameValueList menu;
        menu.append(DishCodeText(7), MenuEntryValue(u"Plzeň 12°"_qs, 45.9f, 0, 2));
        menu.append(u"0012"_qs, QStringLiteral("Guláš") + QChar(0) + u"abc" + QChar(0) + u"x");
        menu.append(u"0007"_qs, MenuEntryValue(u"later duplicate"_qs, 1, 1, 1));

        const DishInfo beer = LookupDish(menu, 7);
        QCOMPARE(beer.name, u"Plzeň 12°"_qs);
        QCOMPARE(float(beer.price), 45.9f);
        QCOMPARE(beer.group, 0);
        QCOMPARE(beer.vatClass, 2);

        const DishInfo broken = LookupDish(menu, 12);
        QCOMPARE(broken.name, u"Guláš"_qs);
        QCOMPARE(broken.price, 0.0);
        QCOMPARE(broken.group, 0);
        QCOMPARE(broken.vatClass, 0);

        const DishInfo missing = LookupDish(menu, 13);
        QVERIFY(missing.name.isEmpty());
        QCOMPARE(missing.price, 0.0);
    }

    void programCaption()
    {
        const QString version = FileVersionText();
        QCOMPARE(version.split(u'.').size(), 4);
        QCOMPARE(ProgramCaption(u"Pokladna %s"_qs), u"Pokladna (Talirex : verze "_qs + version + u")");
    }

    void countedStrings()
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QVERIFY(WriteCountedString(buffer, u"Řízek"_qs));
        QVERIFY(WriteCountedString(buffer, QString()));
        QCOMPARE(buffer.data().left(9), QByteArray("\x05\x00\x00\x00\xd8\xed" "zek", 9));
        buffer.seek(0);
        QCOMPARE(ReadCountedString(buffer).text, std::optional<QString>(u"Řízek"_qs));
        QCOMPARE(ReadCountedString(buffer).text, std::optional<QString>(QString()));
        const CountedStringRead end = ReadCountedString(buffer);
        QVERIFY(!end.text);
        QCOMPARE(end.error, u"Error by reading!"_qs);

        QBuffer lying;
        lying.setData(QByteArray("\xff\xff\xff\x7f" "abc", 7)); // announces 2 GB
        lying.open(QIODevice::ReadOnly);
        QVERIFY(!ReadCountedString(lying).text);
    }

    void setFileDateTime_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::newRow("evening") << QDateTime(QDate(2026, 12, 12), QTime(18, 30, 5, 250));
        QTest::newRow("before 1970") << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 58, 500));
    }
    void setFileDateTime()
    {
        QFETCH(QDateTime, time);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"12   .stl"_qs);
        QVERIFY(EnsureFileExists(path));
        QVERIFY(SetFileDateTime(path, time));
        QCOMPARE(QFileInfo(path).lastModified(), time);
    }

    void fileNameWithoutExt()
    {
        QCOMPARE(FileNameWithoutExt(u"/data/Output/12.12.2026.out"_qs), u"/data/Output/12.12.2026"_qs);
        QCOMPARE(FileNameWithoutExt(u"/data/v1.2/zavreno"_qs), u"/data/v1.2/zavreno"_qs);
        QCOMPARE(FileNameWithoutExt(u"12   .stl"_qs), u"12   "_qs);
    }
};

QTEST_GUILESS_MAIN(TestTextFormats)
#include "test_textformats.moc"

