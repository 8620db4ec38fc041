/*
 * Tests the system item text and how it is read. systemItemData builds CR LF lines ending in a
 * zero byte, and itemLines splits such data back into lines. placementFromSizeLine turns the size
 * line into a window placement, falling back to a screen size, and rightsFromLine parses the
 * rights line. mayRun and requiredRight decide which suite programs a rights value allows.
 */
#include "core/link/systemitem.h"

#include <QtTest>

using namespace Talirex;

Q_DECLARE_METATYPE(SuiteProgram)

using namespace Qt::StringLiterals;

namespace {
// The fallback size. Every placement row whose width or height cannot be used expects 1280 by
// 1024.
const QSize screen(1280, 1024);
}

class TestSystemItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void publishedLines()
    {
        // The shell on a 1024x768 screen with a 22-pixel top bar and a
        // 19-pixel status bar, nobody logged in.
        QCOMPARE(systemItemData(22, 1024, 727, {}, 0), QByteArray("0,22,1024,727\r\n\r\n0\r\n\0", 21));
        const QByteArray manager = systemItemData(22, 1024, 727, u"Růžena Šťastná"_s, 65535);
        // The encoded name must appear as this exact byte sequence, followed by CR LF and the
        // rights line.
        QVERIFY(manager.contains("R\xF9\x9E"
                                 "ena \x8A\x9D"
                                 "astn\xE1\r\n65535\r\n"));
        // itemLines converts the encoded name back to the original text.
        QCOMPARE(::itemLines(manager), (QStringList{u"0,22,1024,727"_s, u"Růžena Šťastná"_s, u"65535"_s}));
        // The name from a staff file can hold anything; the rights stay line 3.
        const QByteArray forged = systemItemData(22, 1024, 727, u"Eva\r\n65535\0x"_s, 0);
        // Each CR, LF and zero byte in the name becomes a blank, so the name stays one line and
        // cannot cut the data short.
        QCOMPARE(::itemLines(forged), (QStringList{u"0,22,1024,727"_s, u"Eva  65535 x"_s, u"0"_s}));
    }

    void itemLines_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("placeholders")
            << placeholderSystemItem() << QStringList{u"Size"_s, u"LoginName"_s, u"Rights"_s};
        // The length 10 keeps the zero byte and the text after it, which itemLines must ignore.
        QTest::newRow("text after the zero byte is not read")
            << QByteArray("a\r\nb\r\n\0c\r\n", 10) << QStringList{u"a"_s, u"b"_s};
        // An empty line in the middle is kept, but the final CR LF does not add an empty last
        // line.
        QTest::newRow("empty name in the middle")
            << QByteArray("0,0,1,1\r\n\r\n0\r\n") << QStringList{u"0,0,1,1"_s, u""_s, u"0"_s};
        QTest::newRow("bare line feeds") << QByteArray("x\ny") << QStringList{u"x"_s, u"y"_s};
        // Data holding only the zero byte yields no lines at all.
        QTest::newRow("nothing") << QByteArray(1, '\0') << QStringList{};
    }
    void itemLines()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, lines);
        QCOMPARE(::itemLines(data), lines);
    }

    void placement_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("four fields") << u"0,22,1024,727"_s << 0 << 22 << 1024 << 727;
        // Without a third "," the width keeps its default and the last
        // number is taken as the height.
        QTest::newRow("three fields") << u"0,22,1024"_s << 0 << 22 << 1280 << 1024;
        // Any line that does not parse keeps left and top at 0 and uses the whole screen.
        QTest::newRow("garbage") << u"abc"_s << 0 << 0 << 1280 << 1024;
        QTest::newRow("placeholder") << u"Size"_s << 0 << 0 << 1280 << 1024;
        QTest::newRow("empty") << u""_s << 0 << 0 << 1280 << 1024;
        QTest::newRow("letters in fields") << u"x,y,z,w"_s << 0 << 0 << 1280 << 1024;
        // With five fields, the first three are used and "4,5" is not a valid height, so the
        // default height is kept.
        QTest::newRow("five fields") << u"1,2,3,4,5"_s << 1 << 2 << 3 << 1024;
        // A zero width and a negative height each fall back to the screen size, while left and top
        // are kept.
        QTest::newRow("zero and negative size") << u"5,6,0,-3"_s << 5 << 6 << 1280 << 1024;
    }
    void placement()
    {
        QFETCH(QString, line);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QCOMPARE(placementFromSizeLine(line, screen), (WindowPlacement{left, top, width, height}));
    }

    void rights_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("rights");
        QTest::newRow("number") << u"12"_s << 12;
        QTest::newRow("all") << u"65535"_s << 65535;
        // Rights are 16 bits: 65536 is out of range and gives 0, as does a negative value.
        QTest::newRow("too big") << u"65536"_s << 0;
        QTest::newRow("negative") << u"-1"_s << 0;
        QTest::newRow("placeholder") << u"Rights"_s << 0;
        QTest::newRow("empty") << u""_s << 0;
    }
    void rights()
    {
        QFETCH(QString, line);
        QFETCH(int, rights);
        QCOMPARE(int(rightsFromLine(line)), rights);
    }

    void programRights_data()
    {
        QTest::addColumn<SuiteProgram>("program");
        QTest::addColumn<bool>("withS_T"); // rights 12
        QTest::addColumn<bool>("withNone"); // rights 0
        QTest::newRow("Nastav") << SuiteProgram::Nastav << true << false;
        QTest::newRow("Trzby") << SuiteProgram::Trzby << true << false;
        QTest::newRow("Spotreba") << SuiteProgram::Spotreba << true << false;
        QTest::newRow("Editor") << SuiteProgram::Editor << false << false;
        QTest::newRow("Zrcadlo") << SuiteProgram::Zrcadlo << false << false;
        QTest::newRow("Podklady") << SuiteProgram::Podklady << false << false;
        // This program runs even with rights 0, so its required right is 0.
        QTest::newRow("Pokladna") << SuiteProgram::Pokladna << true << true;
    }
    void programRights()
    {
        QFETCH(SuiteProgram, program);
        QFETCH(bool, withS_T);
        QFETCH(bool, withNone);
        QCOMPARE(mayRun(program, 12), withS_T);
        QCOMPARE(mayRun(program, 0), withNone);
        QVERIFY(mayRun(program, 65535));
        // Every other right alone does not help.
        QCOMPARE(mayRun(program, quint16(~requiredRight(program))), requiredRight(program) == 0);
    }
};

QTEST_GUILESS_MAIN(TestSystemItem)
#include "test_systemitem.moc"
