/*
 * Tests how grid cells are sorted and how rows are found by column. Each `sortsRows` row gives the
 * cells, the requested `SortKind`, the kind `ColumnOrder::forCells` settles on and the expected
 * order. The test rebuilds the column from the row indices that `sortedRowOrder` returns and
 * checks that `ColumnOrder::lessThan` agrees with that order. The find tests search fixed lists,
 * either for an exact code or for text from a current row in a given direction, and the last test
 * pins the Czech message texts.
 */
#include "core/text/columnfind.h"
#include "core/text/sortorder.h"

#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

// Registering both enums lets `QTest::addColumn` and `QFETCH` carry them as data-row values.
Q_DECLARE_METATYPE(Talirex::SortKind)
Q_DECLARE_METATYPE(Talirex::FindDirection)

// The grids' sort order and their finds by column.
class TestSortOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortsRows_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<SortKind>("kind");
        QTest::addColumn<SortKind>("decided");
        QTest::addColumn<QStringList>("sorted");

        // Windows-1250 bytes: Z 5A, Š 8A, Č C8, Ř D8, č E8. Unicode would
        // give Zelí Čaj čočka Řízek Šunka.
        QTest::newRow("czech letters by their bytes")
            << QStringList{u"Řízek"_s, u"Čaj"_s, u"Zelí"_s, u"čočka"_s, u"Šunka"_s} << SortKind::Text
            << SortKind::Text << QStringList{u"Zelí"_s, u"Šunka"_s, u"Čaj"_s, u"Řízek"_s, u"čočka"_s};
        // Pivo, pivo and PIVO all compare as PIVO, so they stay in input order (rows 0, 2, 4); D <
        // K < P puts džus first.
        QTest::newRow("a-z upper-cased, equal cells keep their order")
            << QStringList{u"pivo"_s, u"Kofola"_s, u"Pivo"_s, u"džus"_s, u"PIVO"_s} << SortKind::Text
            << SortKind::Text << QStringList{u"džus"_s, u"Kofola"_s, u"pivo"_s, u"Pivo"_s, u"PIVO"_s};
        QTest::newRow("only a-z are upper-cased: ř stays after Ř")
            << QStringList{u"ř"_s, u"Ř"_s, u"s"_s, u"S"_s} << SortKind::Text << SortKind::Text
            << QStringList{u"s"_s, u"S"_s, u"Ř"_s, u"ř"_s};
        // In a-z terms "a b" precedes "ab" because the space is below B, and the empty cell
        // precedes everything.
        QTest::newRow("empty cells and prefixes first")
            << QStringList{u"ab"_s, u""_s, u"a"_s, u"a b"_s} << SortKind::Text << SortKind::Text
            << QStringList{u""_s, u"a"_s, u"a b"_s, u"ab"_s};
        // Text order compares the first characters: '0' < '1' < '9', so 0012, 12, 9.
        QTest::newRow("numbers as text") << QStringList{u"12"_s, u"0012"_s, u"9"_s} << SortKind::Text
                                         << SortKind::Text << QStringList{u"0012"_s, u"12"_s, u"9"_s};
        // 12 and 0012 are both 12, so input order keeps 12 first. The empty cell and the blank one
        // count as empty, sort first, and keep their rows 2 and 4 in that order. 0100 is 100 and
        // comes last.
        QTest::newRow("codes by number, empty first, equal numbers keep their order")
            << QStringList{u"12"_s, u"0012"_s, u""_s, u"9"_s, u"  "_s, u"0100"_s} << SortKind::Numeric
            << SortKind::Numeric << QStringList{u""_s, u"  "_s, u"9"_s, u"12"_s, u"0012"_s, u"0100"_s};
        QTest::newRow("prices with the decimal comma")
            << QStringList{u"12,50"_s, u"100,00"_s, u"-3,00"_s, u"9,90"_s} << SortKind::Numeric
            << SortKind::Numeric << QStringList{u"-3,00"_s, u"9,90"_s, u"12,50"_s, u"100,00"_s};
        // MA2 is no number, so the column falls back to text. The keys KO3, MA1, MA12, MA2 sort
        // with the prefix MA1 before MA12, and '1' before '2'.
        QTest::newRow("raw-material codes fall back to text order")
            << QStringList{u"MA2"_s, u"MA12"_s, u"ma1"_s, u"KO3"_s} << SortKind::Numeric << SortKind::Text
            << QStringList{u"KO3"_s, u"ma1"_s, u"MA12"_s, u"MA2"_s};
        // Pair by pair this column would go round: 9 < 10 < 1A < 9.
        QTest::newRow("one text makes the whole column text")
            << QStringList{u"10"_s, u"9"_s, u"1A"_s} << SortKind::Numeric << SortKind::Text
            << QStringList{u"10"_s, u"1A"_s, u"9"_s};
    }
    void sortsRows()
    {
        QFETCH(QStringList, cells);
        QFETCH(SortKind, kind);
        QFETCH(SortKind, decided);
        QFETCH(QStringList, sorted);
        // The kind is decided once for the whole column, so a single non-numeric cell turns a
        // Numeric request into Text.
        QCOMPARE(ColumnOrder::forCells(cells, kind).kind(), decided);
        // `sortedRowOrder` yields row indices, not cells, so equal keys can be checked to keep
        // their original rows.
        const QList<int> order = sortedRowOrder(cells, kind);
        QStringList result;
        for (int row : order)
            result.append(cells[row]);
        QCOMPARE(result, sorted);

        // The pairwise order agrees with the sort.
        const ColumnOrder columnOrder = ColumnOrder::forCells(cells, kind);
        // Each adjacent pair is checked for inversion; a comparator that disagreed with the sort
        // would fail on the pair it reverses.
        for (qsizetype i = 1; i < result.size(); ++i)
            QVERIFY2(!columnOrder.lessThan(result[i], result[i - 1]),
                     qPrintable(result[i] + u" before "_s + result[i - 1]));
    }

    void textOrderComparesBytes()
    {
        // Upper-casing a-z makes these equal. č against Č stays unequal because only a-z are
        // folded, and the byte of č is the higher one.
        QVERIFY(compareInTextOrder(u"abc", u"ABC") == 0);
        QVERIFY(compareInTextOrder(u"Zelí", u"Čaj") < 0);
        QVERIFY(compareInTextOrder(u"č", u"Č") > 0);
        QVERIFY(compareInTextOrder(u"", u"a") < 0);
        // The key keeps č as its single code-page byte and upper-cases only a and j.
        QCOMPARE(textOrderKey(u"čaj"), QByteArray("\xe8"
                                                  "AJ"));
    }

    void findsExactCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::newRow("code as shown") << u"0012"_s << 1;
        // Matching is on the text as shown, not on the number, so 12 does not find 0012.
        QTest::newRow("number without its zeros") << u"12"_s << -1;
        // 0007 sits at rows 0 and 3, and the first match wins. `value_or(-1)` turns "not found"
        // into -1.
        QTest::newRow("first of two") << u"0007"_s << 0;
        QTest::newRow("missing") << u"0013"_s << -1;
        QTest::newRow("empty") << u""_s << -1;
    }
    void findsExactCode()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        const QStringList codes{u"0007"_s, u"0012"_s, u"0120"_s, u"0007"_s};
        QCOMPARE(findExactCell(codes, text).value_or(-1), row);
    }

    void findsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("current");
        QTest::addColumn<FindDirection>("direction");
        QTest::addColumn<int>("row");
        // A current row of -1 starts before the first row, so row 0 can match.
        QTest::newRow("down from no row") << u"pivo"_s << -1 << FindDirection::Down << 0;
        // From row 0 the search starts at row 1, so Pivo itself is skipped. The match ignores case
        // and lands on "pivo točené" at row 2.
        QTest::newRow("down skips the current row") << u"PIVO"_s << 0 << FindDirection::Down << 2;
        QTest::newRow("down does not wrap") << u"pivo"_s << 2 << FindDirection::Down << -1;
        // Káva is at row 4, the last one, so there is nothing below it to search.
        QTest::newRow("from the last row nothing below") << u"káva"_s << 4 << FindDirection::Down << -1;
        QTest::newRow("up") << u"pivo"_s << 4 << FindDirection::Up << 2;
        QTest::newRow("up skips the current row") << u"pivo"_s << 2 << FindDirection::Up << 0;
        // Searching up from row 3 covers rows 2..0 only. Káva is at row 4, and the search does not
        // wrap.
        QTest::newRow("up does not wrap") << u"káva"_s << 3 << FindDirection::Up << -1;
        // Case is ignored for Czech letters too: řízek matches ŘÍZEK at row 1.
        QTest::newRow("czech letters upper-cased") << u"řízek"_s << -1 << FindDirection::Down << 1;
        QTest::newRow("inside a word") << u"očen"_s << -1 << FindDirection::Down << 2;
        // The match is by substring, so "12,5" is found inside "čaj 12,50" at row 3.
        QTest::newRow("price piece") << u"12,5"_s << -1 << FindDirection::Down << 3;
        QTest::newRow("empty text finds nothing") << u""_s << -1 << FindDirection::Down << -1;
    }
    void findsText()
    {
        QFETCH(QString, text);
        QFETCH(int, current);
        QFETCH(FindDirection, direction);
        QFETCH(int, row);
        const QStringList names{u"Pivo"_s, u"ŘÍZEK smažený"_s, u"pivo točené"_s, u"čaj 12,50"_s, u"Káva"_s};
        QCOMPARE(findCellContaining(names, text, current, direction).value_or(-1), row);
    }

    void findMessages()
    {
        QCOMPARE(findCaption(), u"Hledání.."_s);
        QCOMPARE(codeNotFoundMessage(), u"Kód nebyl nalezen!"_s);
        // The not-found message shows the search text upper-cased, Czech letters included, while
        // the price message keeps the text as typed.
        QCOMPARE(textNotFoundMessage(u"řízek"_s), u"Řetězec \"ŘÍZEK\" nebyl nalezen!"_s);
        QCOMPARE(priceNotFoundMessage(u"12,5"_s), u"Cena 12,5 nenalezena!"_s);
    }
};

// The tests run under a `QCoreApplication`, with no GUI.
QTEST_GUILESS_MAIN(TestSortOrder)
#include "test_sortorder.moc"
