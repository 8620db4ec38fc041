/*
 * Drives printMarkup against a RecordingSurface and compares the recorded result with expected
 * text built by the helpers below. describe flattens the surface's operations into one string, and
 * at and fixedPitch build the same format by hand, so each data row gives the drawn pieces and the
 * final pen position. Most tests use a fresh surface. fontAndStylesCarryOverButFixedPitchDoesNot
 * reuses one surface to show which settings outlive a call. A null print job means no page breaks,
 * while a RecordingPrintJob lets the markup start new pages.
 */
#include "core/printing/markup.h"
#include "core/printing/recordingsurface.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

// The recording surface's made-up font: 10 units a character, "il.,:;'|!"
// 4, "MWmw" 16, bold +2; lines are twice the size high (20 at size 10); the
// cell width at the start of a call is the widest character, 16.

namespace {

// Sums plain, non-bold widths, so expected pen positions follow the narrow-character rule. For
// example, "12,50" is 10+10+4+10+10 = 44.
int width(const QString &text)
{
    int w = 0;
    for (const QChar c : text)
        w += RecordingSurface::characterWidth(c, false);
    return w;
}

// One drawn piece as x,y, then B/I/U/T for bold, italic, underline and
// transparent background, then the text in quotes; "p2:" in front on page 2.
QString describe(const RecordingSurface &surface)
{
    QStringList pieces;
    for (const RecordingSurface::Operation &op : surface.operations()) {
        QString piece;
        // Pages after the first get a prefix. A newPage operation has no position, so it is
        // finished before the coordinates are added.
        if (op.page != 1)
            piece += u'p' + QString::number(op.page) + u':';
        if (op.kind == RecordingSurface::Operation::newPage) {
            pieces.append(piece + u"newpage");
            continue;
        }
        piece += QString::number(op.at.x()) + u',' + QString::number(op.at.y());
        // Pictures have no font or background, so only their position is shown.
        if (op.kind == RecordingSurface::Operation::Picture) {
            pieces.append(piece + u"picture");
            continue;
        }
        if (op.font.bold)
            piece += u'B';
        if (op.font.italic)
            piece += u'I';
        if (op.font.underline)
            piece += u'U';
        if (op.backgroundMode == BackgroundMode::Transparent)
            piece += u'T';
        pieces.append(piece + u'"' + op.text + u'"');
    }
    return pieces.join(u' ');
}

// Gives the format describe produces for a plain piece with no style letters.
QString at(int x, int y, const QString &text)
{
    return QString::number(x) + u',' + QString::number(y) + u'"' + text + u'"';
}

// Fixed pitch draws each character as its own piece, one cell apart. The default cell of 16 is the
// recording font's widest character.
QString fixedPitch(int x, int y, const QString &text, int cell = 16)
{
    QStringList pieces;
    for (const QChar c : text) {
        pieces.append(at(x, y, QString(c)));
        x += cell;
    }
    return pieces.join(u' ');
}

} // namespace

class TestMarkup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsAsTheTagsSay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepDiacritics");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QPoint>("pen");

        QTest::newRow("empty text") << u""_s << true << u""_s << QPoint(0, 0);
        // Bold adds 2 per character. ab takes 20 and bold cd takes 2*12 = 24, so ef starts at 44
        // and the pen ends at 64.
        QTest::newRow("style pieces advance by their own width")
            << u"ab<B>cd</B>ef"_s << true << u"0,0\"ab\" 20,0B\"cd\" 44,0\"ef\""_s << QPoint(64, 0);
        QTest::newRow("italic and underline")
            << u"<I>a<U>b</I>c</U>d"_s << true << u"0,0I\"a\" 10,0IU\"b\" 20,0U\"c\" 30,0\"d\""_s
            << QPoint(40, 0);
        // <P>, <CR> and <br> each add a line of 20 and return x to 0, which leaves the pen at
        // 0,60.
        QTest::newRow("three line breaks") << u"x<P><CR><br>"_s << true << at(0, 0, u"x"_s) << QPoint(0, 60);
        // Each break uses the size in force at that point: 2*5 + 2*20 = 50.
        QTest::newRow("line height follows the font at each break")
            << u"<SIZE 5><P><SIZE 20><P>"_s << true << u""_s << QPoint(0, 50);
        QTest::newRow("size that does not parse is 8")
            << u"<SIZE big><P>"_s << true << u""_s << QPoint(0, 16);
        QTest::newRow("line break needs its closing bracket")
            << u"a<P"_s << true << at(0, 0, u"a"_s) << QPoint(10, 0);
        QTest::newRow("control characters are ignored")
            << u"a\r\nb\tc"_s << true << at(0, 0, u"abc"_s) << QPoint(30, 0);
        // With a bare <FIX> the cell is 16, so narrow i and wide M both advance 16 each: 4*16 =
        // 64.
        QTest::newRow("fixed pitch, narrow letters")
            << u"<FIX>iiii"_s << true << fixedPitch(0, 0, u"iiii"_s) << QPoint(64, 0);
        QTest::newRow("fixed pitch, wide letters")
            << u"<FIX>MMMM"_s << true << fixedPitch(0, 0, u"MMMM"_s) << QPoint(64, 0);
        // After </FIX> the pen goes on from 32 with proportional widths: 32 + 20 = 52.
        QTest::newRow("fixed pitch off again")
            << u"<FIX>ab</FIX>cd"_s << true << fixedPitch(0, 0, u"ab"_s) + u' ' + at(32, 0, u"cd"_s)
            << QPoint(52, 0);
        // <TAB3> moves to three cells of 20, measured from x 0, which gives 60 even though ab
        // ended at 20. x then takes one cell, ending at 80.
        QTest::newRow("FIX 20 then TAB 3") << u"ab<FIX 20><TAB3>x"_s << true
                                           << at(0, 0, u"ab"_s) + u' ' + at(60, 0, u"x"_s) << QPoint(80, 0);
        QTest::newRow("FIX with a bad number keeps the cell width")
            << u"<FIX x>ab"_s << true << fixedPitch(0, 0, u"ab"_s) << QPoint(32, 0);
        // An unparsable tab count leaves x where ab ended, at 20.
        QTest::newRow("TAB with a bad number stays")
            << u"ab<TABx>c"_s << true << at(0, 0, u"ab"_s) + u' ' + at(20, 0, u"c"_s) << QPoint(30, 0);
        QTest::newRow("transparent background")
            << u"<TRP>a</TRP>b"_s << true << u"0,0T\"a\" 10,0\"b\""_s << QPoint(20, 0);
        QTest::newRow("TRP needs its closing bracket")
            << u"a<TRP"_s << true << at(0, 0, u"a"_s) << QPoint(10, 0);

        // A negative width pads on the right to five characters. The padded field joins the next
        // text in one piece: 20 + 3 blanks at 30 + '|' at 4 = 54.
        QTest::newRow("FT -5 pads on the right")
            << u"<FT-5_ab>|"_s << true << at(0, 0, u"ab   |"_s) << QPoint(54, 0);
        QTest::newRow("FT 3 cuts") << u"<FT3_abcdef>"_s << true << at(0, 0, u"abc"_s) << QPoint(30, 0);
        // The tag name matches in either case. The field text after the first underscore is taken
        // whole, case and underscores included.
        QTest::newRow("FT keeps case and further underscores")
            << u"<ft -7_a_B_c>"_s << true << at(0, 0, u"a_B_c  "_s) << QPoint(70, 0);
        QTest::newRow("FT with a bad width leaves the text")
            << u"<FTx_ab>"_s << true << at(0, 0, u"ab"_s) << QPoint(20, 0);
        QTest::newRow("FD -5 pads on the left")
            << u"<FD-5_ab>"_s << true << at(0, 0, u"   ab"_s) << QPoint(50, 0);
        QTest::newRow("FD -2 cuts a longer text")
            << u"<FD-2_abc>"_s << true << at(0, 0, u"ab"_s) << QPoint(20, 0);
        // The field's own text is not read again as a tag.
        QTest::newRow("field text that begins with FD is printed once")
            << u"<FT-4_FDx>"_s << true << at(0, 0, u"FDx "_s) << QPoint(40, 0);
        // The fields are value, width and decimals, separated by underscores. "12,50" padded left
        // to 8 is 30 + 20 + 4 + 20 = 74.
        QTest::newRow("FN twelve and a half, -8, 2 decimals")
            << u"<FN 12,5_-8_2>"_s << true << at(0, 0, u"   12,50"_s) << QPoint(74, 0);
        // A positive width cuts the formatted "1999,99" to its first three characters instead of
        // rounding.
        QTest::newRow("FN cut, not rounded")
            << u"<FN1999,99_3_2>"_s << true << at(0, 0, u"199"_s) << QPoint(30, 0);
        // An unparsable value counts as 0. "0,0" padded to 4 is 10 + 10 + 4 + 10 = 34.
        QTest::newRow("FN value that does not parse")
            << u"<FN abc_-4_1>"_s << true << at(0, 0, u" 0,0"_s) << QPoint(34, 0);
        QTest::newRow("FN with 0 decimals")
            << u"<FN12,4_0_0>"_s << true << at(0, 0, u"12"_s) << QPoint(20, 0);
        // 2,345 to one decimal is 2,3, padded left to six characters: 30 + 10 + 4 + 10 = 54.
        QTest::newRow("FN rounds to the decimals")
            << u"<FN 2,345_-6_1>"_s << true << at(0, 0, u"   2,3"_s) << QPoint(54, 0);
        // Blanks are removed before parsing, giving value -3,5 and width -7. The bad decimals fall
        // back to 2, so the result is "  -3,50", width 64.
        QTest::newRow("FN blanks anywhere, bad decimals are 2")
            << u"<FN - 3 , 5 _ - 7 _x>"_s << true << at(0, 0, u"  -3,50"_s) << QPoint(64, 0);
        // With only a value there is no padding and the decimals default to 2. -0,125 becomes
        // -0,13, width 44.
        QTest::newRow("FN negative rounds away from zero")
            << u"<FN-0,125>"_s << true << at(0, 0, u"-0,13"_s) << QPoint(44, 0);
        // Only the comma is a decimal separator, so "12.5" prints as 0,00 padded to eight
        // characters.
        QTest::newRow("FN point is no decimal separator")
            << u"<FN 12.5_-8_2>"_s << true << at(0, 0, u"    0,00"_s) << QPoint(74, 0);
        // Up to 15 significant digits print in fixed form. The next row needs 17 (12 whole digits
        // plus 5 decimals), so it switches to exponent form.
        QTest::newRow("FN 15 significant digits stay fixed")
            << u"<FN1234567890123,45>"_s << true << at(0, 0, u"1234567890123,45"_s)
            << QPoint(width(u"1234567890123,45"_s), 0);
        QTest::newRow("FN past 15 significant digits in exponent form")
            << u"<FN123456789012,5_0_5>"_s << true << at(0, 0, u"1,234567890125E11"_s)
            << QPoint(width(u"1,234567890125E11"_s), 0);

        QTest::newRow("character code 65") << u"<#65>"_s << true << at(0, 0, u"A"_s) << QPoint(10, 0);
        // The code is read as a decimal number. Non-digits give '?', and 60 prints '<' as text
        // rather than opening a tag.
        QTest::newRow("character code AB") << u"<#AB>"_s << true << at(0, 0, u"?"_s) << QPoint(10, 0);
        QTest::newRow("character code 60") << u"<#60>x"_s << true << at(0, 0, u"<x"_s) << QPoint(20, 0);
        // Only the low byte counts: 321 - 256 = 65 gives A. 200 is read through Windows-1250.
        QTest::newRow("character code, low byte in Windows-1250")
            << u"<# 321><#200>"_s << true << at(0, 0, u"AČ"_s) << QPoint(20, 0);
        QTest::newRow("character code needs its closing bracket")
            << u"a<#65"_s << true << at(0, 0, u"a"_s) << QPoint(10, 0);

        QTest::newRow("> outside a tag is printed")
            << u"a>b"_s << true << at(0, 0, u"a>b"_s) << QPoint(30, 0);
        // An unclosed '<' drops everything from it to the end of the text.
        QTest::newRow("< without a tag swallows the rest")
            << u"ab<xyz rest"_s << true << at(0, 0, u"ab"_s) << QPoint(20, 0);
        // A variable tag left in the markup, such as <%STUL>, is dropped like any unknown tag.
        QTest::newRow("unknown tags are dropped without a break")
            << u"a<XYZ>b<%STUL>c"_s << true << at(0, 0, u"abc"_s) << QPoint(30, 0);
        // With keepDiacritics false, text inside FT and FD fields is stripped too: Čaj is padded
        // right to 4 and ř is padded left to 2.
        QTest::newRow("accents stripped, tags included")
            << u"Účet <FT-4_Čaj> <FD-2_ř>"_s << false << at(0, 0, u"Ucet Caj   r"_s)
            << QPoint(width(u"Ucet Caj   r"_s), 0);
        QTest::newRow("accents kept") << u"Účet"_s << true << at(0, 0, u"Účet"_s) << QPoint(40, 0);
        // A missing file yields an error piece naming it upper-cased, drawn where the picture
        // would go, and the pen moves past it.
        QTest::newRow("missing picture")
            << u"a<IMG nothere.bmp>b"_s << true
            << at(0, 0, u"a"_s) + u' ' + at(10, 0, u"Graphic error:\"NOTHERE.BMP\""_s) + u' '
                   + at(10 + width(u"Graphic error:\"NOTHERE.BMP\""_s), 0, u"b"_s)
            << QPoint(20 + width(u"Graphic error:\"NOTHERE.BMP\""_s), 0);
        // A width far beyond any line is clamped to MaxFieldWidth. x is therefore padded with
        // MaxFieldWidth - 1 blanks, and the pen ends at 10 per character.
        QTest::newRow("field wider than any line is bounded")
            << u"<FD-2000000000_x>"_s << true << at(0, 0, QString(MaxFieldWidth - 1, u' ') + u'x')
            << QPoint(10 * MaxFieldWidth, 0);
    }
    void drawsAsTheTagsSay()
    {
        QFETCH(QString, text);
        QFETCH(bool, keepDiacritics);
        QFETCH(QString, drawn);
        QFETCH(QPoint, pen);

        RecordingSurface surface;
        printMarkup(surface, nullptr, text, keepDiacritics);
        QCOMPARE(describe(surface), drawn);
        QCOMPARE(surface.penPosition(), pen);
    }

    void pageBreaksOnlyWithAPrinter_data()
    {
        QTest::addColumn<bool>("withPrinter");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QPoint>("pen");
        // Clip from y 10 to 110 (bottom 110), lines of 20: a break may go to
        // y 90 at most (110 - 20), the next one starts a page.
        const QString firstPage = u"5,10\"1\" 5,30\"2\" 5,50\"3\" 5,70\"4\" 5,90\"5\""_s;
        // With a printer, the sixth break would go below y 90, so page 2 begins. 6 is drawn at y
        // 11 and the pen ends at 5 + 10.
        QTest::newRow("printer") << true << firstPage + u" p2:newpage p2:5,11\"6\""_s << QPoint(15, 11);
        // Without a printer the pen simply goes on past the clip to y 110, all on page 1.
        QTest::newRow("preview") << false << firstPage + u" 5,110\"6\""_s << QPoint(15, 110);
    }
    void pageBreaksOnlyWithAPrinter()
    {
        QFETCH(bool, withPrinter);
        QFETCH(QString, drawn);
        QFETCH(QPoint, pen);

        // Clips to x 5, y 10, 100 high, with the pen placed at the clip's top-left.
        RecordingSurface surface(QRect(5, 10, 500, 100));
        surface.moveTo(QPoint(5, 10));
        RecordingPrintJob job(surface);
        printMarkup(surface, withPrinter ? &job : nullptr, u"1<P>2<P>3<P>4<P>5<P>6"_s, true);
        QCOMPARE(describe(surface), drawn);
        QCOMPARE(surface.penPosition(), pen);
        QCOMPARE(surface.pageCount(), withPrinter ? 2 : 1);
    }

    void tabCountsFromTheSurfaceEdge()
    {
        // The surface starts at x 7, yet two tab cells of 20 put x at 40: the tab ignores the
        // rect's left edge.
        RecordingSurface surface(QRect(7, 0, 500, 500));
        printMarkup(surface, nullptr, u"<FIX20><P><TAB2>x"_s, true);
        QCOMPARE(describe(surface), at(40, 20, u"x"_s));
    }

    void fontAndStylesCarryOverButFixedPitchDoesNot()
    {
        RecordingSurface surface;
        // The first call leaves face, size, transparency and bold set on the surface, but the
        // fixed pitch of 30 ends with the call. So ab is one proportional piece starting where x's
        // cell ended, at 30.
        printMarkup(surface, nullptr, u"<FONT courier ce><SIZE 12><TRP><B><FIX 30>x"_s, true);
        printMarkup(surface, nullptr, u"ab"_s, true);
        QCOMPARE(describe(surface), u"0,0BT\"x\" 30,0BT\"ab\""_s);
        QCOMPARE(surface.font().face, u"COURIER CE"_s);
        QCOMPARE(surface.font().size, 12);
        QVERIFY(surface.font().bold);

        // </B> clears bold, then the unclosed <B at the very end sets it again.
        printMarkup(surface, nullptr, u"</B><B"_s, true);
        QVERIFY(surface.font().bold); // a style tag cut off by the end still counts
    }

    void picturesByExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("tagName");
        QTest::addColumn<bool>("upperCasedPath"); // the whole path as a Windows template writes it
        QTest::addColumn<bool>("drawn");
        QTest::newRow("bmp") << u"logo.bmp"_s << u"logo.bmp"_s << false << true;
        // The tag only has to match the file ignoring case, for folders and with backslash
        // separators too.
        QTest::newRow("name in another case") << u"Logo.BMP"_s << u"LOGO.bmp"_s << false << true;
        QTest::newRow("folder in another case")
            << u"Obrazky/Logo.bmp"_s << u"OBRAZKY\\LOGO.BMP"_s << false << true;
        QTest::newRow("whole path upper-cased")
            << u"Obrazky/Logo.bmp"_s << u"obrazky/logo.bmp"_s << true << true;
        QTest::newRow("missing folder") << u"Obrazky/Logo.bmp"_s << u"jine/logo.bmp"_s << false << false;
        QTest::newRow("jpeg") << u"a.jpeg"_s << u"a.jpeg"_s << false << true;
        // Only some extensions count as pictures. bmp and jpeg are drawn, while png and a name
        // without an extension fall to the error text.
        QTest::newRow("png is not a picture here") << u"logo.png"_s << u"logo.png"_s << false << false;
        QTest::newRow("no extension") << u"logo"_s << u"logo"_s << false << false;
    }
    void picturesByExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, tagName);
        QFETCH(bool, upperCasedPath);
        QFETCH(bool, drawn);

        // Each row writes a dummy file into a fresh temporary folder, creating any subfolder
        // first.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(fileName).path()));
        QFile file(dir.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("picture");
        file.close();

        RecordingSurface surface;
        QString tagPath = dir.filePath(tagName);
        if (upperCasedPath)
            tagPath = upperCaseAscii(tagPath);
        // The two blanks after IMG are accepted.
        printMarkup(surface, nullptr, u"ab<IMG  "_s + tagPath + u">c"_s, true);
        // The error names the tag path upper-cased, whatever case it was written in.
        const QString error = u"Graphic error:\""_s + upperCaseAscii(tagPath) + u'"';
        if (drawn) {
            // The pen stays, so the text goes over the picture.
            QCOMPARE(describe(surface), at(0, 0, u"ab"_s) + u" 20,0picture " + at(20, 0, u"c"_s));
            // The picture operation carries the path of the file actually found, in its real case.
            QCOMPARE(surface.operations().at(1).text, file.fileName());
        } else {
            // When no picture is drawn, the error text sits between ab and c on one line.
            QCOMPARE(surface.lines(), QStringList{u"ab"_s + error + u'c'});
        }
    }

    // Extreme cells, tabs, sizes, codes and field widths, numbers beyond 32 bits and empty tags.
    // The only demand is that no drawn piece grows past MaxFieldWidth plus a small margin.
    void hostileMarkupStaysBounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("huge tab") << u"<FIX2000000000><TAB2000000000>abc<P>"_s;
        QTest::newRow("negative cell") << u"<FIX-2147483648><TAB-2147483648>ab"_s;
        QTest::newRow("numbers past 32 bits") << u"<#99999999999999><SIZE 99999999999><TAB99999999999>"_s;
        QTest::newRow("huge field widths") << u"<FT-2147483648_a><P><FN1_-2147483648_99999>"_s;
        QTest::newRow("huge number") << u"<FN1e300_-20_2><FN-1e308_5_-3>"_s;
        QTest::newRow("only brackets") << u"<<<<>>>><><%><#><FT><FN><FD><IMG><FONT><SIZE>"_s;
    }
    void hostileMarkupStaysBounded()
    {
        QFETCH(QString, text);
        RecordingSurface surface;
        RecordingPrintJob job(surface);
        // Uses a print job and stripped diacritics, so page breaks and stripping both run on the
        // extreme input.
        printMarkup(surface, &job, text, false);
        for (const RecordingSurface::Operation &op : surface.operations())
            QVERIFY(op.text.size() <= MaxFieldWidth + 64);
    }
};

QTEST_GUILESS_MAIN(TestMarkup)
#include "test_markup.moc"
