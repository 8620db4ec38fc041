/*
 * Checks the grid building blocks through what they do. It covers TextGridModel sorting, filling
 * and clearing rows, SuiteSortProxyModel ordering a view by per-column sort kinds, CellMask
 * turning the suite's mask notation into Qt input masks and cleaning committed text, and
 * MaskedCellDelegate editing a real table cell by simulated typing. It also checks the painting
 * helpers for check marks, sign colours and digit column positions. Each slot builds its own model
 * or widget, so no state passes between tests, and each data-driven slot takes its rows from the
 * matching _data slot.
 */
#include "ui/digitcolumndelegate.h"
#include "ui/gridpainting.h"
#include "ui/maskedcelldelegate.h"
#include "ui/textgridmodel.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <cmath>

using namespace Talirex;
using namespace Qt::StringLiterals;

// Lets SortKind travel through QTest data columns and QFETCH, which need a registered metatype.
Q_DECLARE_METATYPE(Talirex::SortKind)

namespace {

// Distance of a pixel's centre from the segment a-b.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // t is where p projects onto ab, as a fraction of its length, clamped to 0..1 so that points
    // past either end measure to that end; for a=(0,0), b=(10,0), p=(15,3), t is 1 and the
    // distance is hypot(5,3).
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

} // namespace

// The pieces the grids of every program are built from.
class TestGridKit : public QObject
{
    Q_OBJECT

    static QStringList column(const TextGridModel &model, int column) { return model.columnTexts(column); }

private Q_SLOTS:
    // The numeric sort of column 0 gives 0002, 0005, 0012, 0100, while the text sort of the names
    // must give Zelí, Čaj, Řízek, čočka, which is the code order in the second row.
    void modelSortsItsRecords_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<SortKind>("kind");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("by code") << 0 << SortKind::Numeric
                                 << QStringList{u"0002"_s, u"0005"_s, u"0012"_s, u"0100"_s};
        QTest::newRow("by name") << 1 << SortKind::Text
                                 << QStringList{u"0002"_s, u"0100"_s, u"0012"_s, u"0005"_s};
    }
    void modelSortsItsRecords()
    {
        QFETCH(int, column);
        QFETCH(SortKind, kind);
        QFETCH(QStringList, codes);
        TextGridModel model({u"Kód"_s, u"Název"_s, u"Cena"_s});
        model.appendRow({u"0012"_s, u"Řízek"_s, u"120,00"_s});
        model.appendRow({u"0100"_s, u"Čaj"_s, u"25,00"_s});
        model.appendRow({u"0002"_s, u"Zelí"_s, u"30,00"_s});
        model.appendRow({u"0005"_s, u"čočka"_s, u"45,00"_s});
        QTableView view;
        view.setModel(&model);
        view.setCurrentIndex(model.index(0, 1)); // on "Řízek"

        model.sortRows(column, kind);
        QCOMPARE(this->column(model, 0), codes);
        // Whole records move, not only the sorted column.
        for (int row = 0; row < model.rowCount(); ++row) {
            // Only the row holding 0012 is checked, and its name and price must have moved with
            // it.
            if (model.text(row, 0) == u"0012"_s)
                QCOMPARE(model.rowTexts(row), (QStringList{u"0012"_s, u"Řízek"_s, u"120,00"_s}));
        }
        // The view's current cell stays on its record.
        QCOMPARE(model.text(view.currentIndex().row(), 1), u"Řízek"_s);
        // The column must stay as well, not only the record.
        QCOMPARE(view.currentIndex().column(), 1);
    }

    // appendRow fits each record to the three headers: the extra fourth text is dropped, the
    // one-text record is padded with empty strings, and insertEmptyRow(1) pushes that short record
    // down to row 2.
    void rowsFillAndClear()
    {
        TextGridModel model({u"A"_s, u"B"_s, u"C"_s});
        model.appendRow({u"1"_s, u"2"_s, u"3"_s, u"4"_s});
        model.appendRow({u"x"_s});
        model.insertEmptyRow(1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.rowTexts(0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(model.rowTexts(1), (QStringList{u""_s, u""_s, u""_s}));
        QCOMPARE(model.rowTexts(2), (QStringList{u"x"_s, u""_s, u""_s}));
        // clearRow must blank all texts with a single dataChanged signal and keep the row, so
        // rowCount stays 3.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.clearRow(0);
        QCOMPARE(model.rowTexts(0), (QStringList{u""_s, u""_s, u""_s}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.rowCount(), 3);
    }

    void proxySortsAView()
    {
        QStandardItemModel source;
        for (const auto &[code, name] :
             {std::pair{u"MA12"_s, u"mouka"_s}, {u"MA2"_s, u"Čočka"_s}, {u"KO1"_s, u"Zázvor"_s}}) {
            source.appendRow({new QStandardItem(code), new QStandardItem(name)});
        }
        QStandardItemModel prices;
        for (const QString &price : {u"100,00"_s, u"9,50"_s, u"12,00"_s})
            prices.appendRow(new QStandardItem(price));

        // Column 0 is declared numeric before any source is set, and the kind still holds after
        // setSourceModel switches to prices below.
        SuiteSortProxyModel proxy;
        proxy.setColumnSortKind(0, SortKind::Numeric);
        proxy.setSourceModel(&source);
        const auto shown = [&proxy](int column) {
            QStringList texts;
            for (int row = 0; row < proxy.rowCount(); ++row)
                texts.append(proxy.index(row, column).data().toString());
            return texts;
        };
        // Codes that are not plain numbers come out as KO1, MA12, MA2 under the numeric kind.
        proxy.sort(0);
        QCOMPARE(shown(0), (QStringList{u"KO1"_s, u"MA12"_s, u"MA2"_s}));
        // Column 1 has no declared kind here, and its order puts mouka, then Zázvor, then Čočka.
        proxy.sort(1);
        QCOMPARE(shown(1), (QStringList{u"mouka"_s, u"Zázvor"_s, u"Čočka"_s}));
        QCOMPARE(source.item(0)->text(), u"MA12"_s); // the records stay

        proxy.setSourceModel(&prices);
        proxy.sort(0);
        // Prices with a decimal comma sort by value, 9,50 < 12,00 < 100,00, where plain text order
        // would put 100,00 first.
        QCOMPARE(shown(0), (QStringList{u"9,50"_s, u"12,00"_s, u"100,00"_s}));
        proxy.sort(0, Qt::DescendingOrder);
        QCOMPARE(shown(0), (QStringList{u"100,00"_s, u"12,00"_s, u"9,50"_s}));
    }

    // Each row gives a suite mask, the Qt input mask it must become, the mask used while editing,
    // and whether literals are kept. The suite's 9 becomes Qt's optional 0 and its 0 becomes Qt's
    // required 9. The editing mask makes every place optional (0, a, n, x). A second field of 1,
    // or none, keeps literals and 0 drops them, and the blank is _ when none is given.
    void translatesMasks_data()
    {
        QTest::addColumn<QString>("suite");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("editing");
        QTest::addColumn<bool>("keepLiterals");
        QTest::newRow("dish code") << u"9999;1;."_s << u"0000;."_s << u"0000;."_s << true;
        QTest::newRow("dish price") << u"00000,00;1; "_s << u"99999,99; "_s << u"00000,00; "_s << true;
        QTest::newRow("material price") << u"000000,00;1; "_s << u"999999,99; "_s << u"000000,00; "_s << true;
        QTest::newRow("material code") << u"LL0999999;1;."_s << u"AA9000000;."_s << u"aa0000000;."_s << true;
        QTest::newRow("birth number")
            << u"9999999999;1;?"_s << u"0000000000;?"_s << u"0000000000;?"_s << true;
        QTest::newRow("identification code") << u"A"_s << u"N;_"_s << u"n;_"_s << true;
        QTest::newRow("vat shown") << u"99"_s << u"00;_"_s << u"00;_"_s << true;
        QTest::newRow("vat") << u"00"_s << u"99;_"_s << u"00;_"_s << true;
        // Case switches > and < pass through, the suite's <> pair becomes Qt's ! (case conversion
        // off), and c and C become x and X.
        QTest::newRow("cases and optional letters")
            << u">LL<ll<>cC;0;_"_s << u">AA<aa!xX;_"_s << u">aa<aa!xx;_"_s << false;
        // Here the suite's leading ! disappears, / becomes . and _ becomes a space, while the
        // escaped \D and the # stay.
        QTest::newRow("literals escaped")
            << u"!\\D-00:00/9_#"_s << u"\\D-99:99.0 #;_"_s << u"\\D-00:00.0 #;_"_s << true;
        QTest::newRow("literals kept field only") << u"00-00;0"_s << u"99-99;_"_s << u"00-00;_"_s << false;
    }
    void translatesMasks()
    {
        QFETCH(QString, suite);
        QFETCH(QString, qt);
        QFETCH(QString, editing);
        QFETCH(bool, keepLiterals);
        const CellMask mask = CellMask::fromSuiteNotation(suite);
        QCOMPARE(mask.inputMask(), qt);
        QCOMPARE(mask.editingMask(), editing);
        QCOMPARE(mask.keepsLiterals(), keepLiterals);
        // Qt takes the translation as it is (leaving the default blank, a
        // space, out of what it gives back).
        QLineEdit edit;
        edit.setInputMask(mask.inputMask());
        QString expected = qt;
        // For example 99999,99; with a space blank comes back as 99999,99, while masks with a . or
        // _ blank are compared whole.
        if (expected.endsWith(u"; "_s))
            expected.chop(2);
        QCOMPARE(edit.inputMask(), expected);
    }

    // Blank characters are removed wherever they sit, so the price 12   ,5 shown with space blanks
    // is stored as 12,5. Literals stay only under a second field of 1 (12-34 becomes 1234 under
    // 0). A literal space from _ in the mask survives while the . blanks go.
    void committedTextDropsBlanks_data()
    {
        QTest::addColumn<QString>("suite");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("committed");
        QTest::newRow("price") << u"00000,00;1; "_s << u"12   ,5 "_s << u"12,5"_s;
        QTest::newRow("code") << u"9999;1;."_s << u"12.."_s << u"12"_s;
        QTest::newRow("literals kept") << u"00-00;1;_"_s << u"1_-34"_s << u"1-34"_s;
        QTest::newRow("literals dropped") << u"00-00;0;_"_s << u"12-34"_s << u"1234"_s;
        QTest::newRow("literal space kept") << u"00_00;1;."_s << u"1. 2."_s << u"1 2"_s;
    }
    void committedTextDropsBlanks()
    {
        QFETCH(QString, suite);
        QFETCH(QString, shown);
        QFETCH(QString, committed);
        QCOMPARE(CellMask::fromSuiteNotation(suite).committedText(shown), committed);
    }

    // Each row types a string into the editor over an existing cell text and gives what the model
    // stores after Return or a focus change. Characters the mask forbids are refused, input stops
    // at the mask's length (123456 gives 1234, eleven birth-number digits give ten), and a price
    // typed without decimals keeps its comma literal (7 gives 7,).
    void editsThroughTheMask_data()
    {
        QTest::addColumn<QString>("suite");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("byFocus"); // the editor left by the focus, not by Return
        const QString code = u"9999;1;."_s, price = u"00000,00;1; "_s;
        QTest::newRow("code replaces the old one") << code << u"0007"_s << u"12"_s << u"12"_s << false;
        QTest::newRow("code at most four digits") << code << u""_s << u"123456"_s << u"1234"_s << false;
        QTest::newRow("code refuses letters") << code << u""_s << u"a1b2"_s << u"12"_s << false;
        QTest::newRow("price jumps to the comma") << price << u"45,90"_s << u"12,5"_s << u"12,5"_s << false;
        QTest::newRow("price left by the focus") << price << u""_s << u"3,2"_s << u"3,2"_s << true;
        QTest::newRow("price without decimals") << price << u""_s << u"7"_s << u"7,"_s << false;
        QTest::newRow("existing price kept when nothing typed")
            << price << u"45,90"_s << u""_s << u"45,90"_s << false;
        QTest::newRow("material code") << u"LL0999999;1;."_s << u""_s << u"ma12"_s << u"ma12"_s << false;
        QTest::newRow("birth number ten digits")
            << u"9999999999;1;?"_s << u""_s << u"75010112345"_s << u"7501011234"_s << false;
        QTest::newRow("identification code letter") << u"A"_s << u""_s << u"Ž"_s << u"Ž"_s << false;
        QTest::newRow("identification code refuses a sign") << u"A"_s << u""_s << u"-"_s << u""_s << false;
    }
    void editsThroughTheMask()
    {
        QFETCH(QString, suite);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, byFocus);
        // The column is made editable so that view.edit can open the delegate's editor on it.
        TextGridModel model({u"Buňka"_s});
        model.setEditableColumns({0});
        model.appendRow({before});
        QTableView view;
        view.setModel(&model);
        view.setItemDelegateForColumn(0, new MaskedCellDelegate(suite, &view));
        view.show();
        // The view must be exposed so the editor can take focus, which the QTRY below waits for.
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        view.setCurrentIndex(model.index(0, 0));
        view.edit(model.index(0, 0));
        QLineEdit *editor = nullptr;
        QTRY_VERIFY((editor = view.findChild<QLineEdit *>()) && editor->hasFocus());
        for (QChar c : typed) // as typed on a keyboard, Czech letters included
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Taken before committing, only for the failure message.
        const QString shown = editor->displayText();
        if (byFocus)
            view.setFocus();
        else
            QTest::keyClick(editor, Qt::Key_Return);
        // The editor closes or hides once it commits, and the model is read only after that.
        QTRY_VERIFY(!view.findChild<QLineEdit *>() || !view.findChild<QLineEdit *>()->isVisible());
        QVERIFY2(model.text(0, 0) == after,
                 qPrintable(u"shown \""_s + shown + u"\", stored \""_s + model.text(0, 0) + u'"'));
    }

    void drawsCheckMark_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::newRow("grid cell") << QRect(10, 10, 80, 40);
        // With odd sizes, width/8 and height/8 truncate (35/8 = 4, 17/8 = 2), and the expected
        // line below uses the same integer steps.
        QTest::newRow("odd sizes") << QRect(3, 4, 35, 17);
    }
    void drawsCheckMark()
    {
        QFETCH(QRect, rect);
        // The image is larger than both rectangles, so the pixels around them can be checked as
        // well.
        QImage image(120, 70, QImage::Format_RGB32);
        const QColor outside(Qt::white), brush(Qt::yellow);
        image.fill(outside);
        {
            QPainter painter(&image);
            drawCheckMark(painter, rect, brush);
        }
        // The expected polyline is laid out in eighths of the rectangle: for the 80x40 cell at
        // (10,10), w = 10 and h = 5, which gives the points (30,30), (50,40) and (70,20).
        const int w = rect.width() / 8, h = rect.height() / 8;
        const int right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
        const QList<QPointF> line{QPointF(rect.x() + 2 * w, rect.y() + 4 * h),
                                  QPointF(rect.x() + 4 * w, bottom - 2 * h),
                                  QPointF(right - 2 * w, rect.y() + 2 * h)};
        const auto distance = [&line](QPoint p) {
            const QPointF centre(p.x() + 0.5, p.y() + 0.5);
            return std::min(distanceToSegment(centre, line[0], line[1]),
                            distanceToSegment(centre, line[1], line[2]));
        };
        // Outside the rectangle a pixel must stay white, inside and more than 2.5 from the line it
        // must be the yellow fill, and a black pixel must lie within 1.5 of the line; pixels
        // between 1.5 and 2.5 may take any anti-aliased colour.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QPoint p(x, y);
                const QColor colour = image.pixelColor(p);
                const QString where = u"(%1,%2)"_s.arg(x).arg(y);
                if (!rect.contains(p))
                    QVERIFY2(colour == outside, qPrintable(where + u" outside the rectangle"_s));
                else if (distance(p) > 2.5)
                    QVERIFY2(colour == brush, qPrintable(where + u" off the line"_s));
                else if (colour == Qt::black)
                    QVERIFY2(distance(p) <= 1.5, qPrintable(where + u" too far out"_s));
            }
        }
        // The line is drawn all along: black within a pixel of every point.
        for (int segment = 0; segment < 2; ++segment) {
            // Sampling each segment in steps of 0.1 and searching the 3x3 pixels around each
            // sample shows the line has no gaps, even though int() truncates the sample's
            // coordinates.
            for (double t = 0; t <= 1.0; t += 0.1) {
                const QPointF point = line[segment] + t * (line[segment + 1] - line[segment]);
                bool black = false;
                for (int dy = -1; dy <= 1 && !black; ++dy)
                    for (int dx = -1; dx <= 1 && !black; ++dx)
                        black = image.pixelColor(int(point.x()) + dx, int(point.y()) + dy) == Qt::black;
                QVERIFY2(black, qPrintable(u"no line near (%1,%2)"_s.arg(point.x()).arg(point.y())));
            }
        }
    }

    // A positive amount is green (0,128,0) and a negative one red, while zero, text with a unit
    // and empty text stay black.
    void coloursBySign_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("profit") << u"12,50"_s << QColor(0, 128, 0);
        QTest::newRow("loss") << u"-0,01"_s << QColor(255, 0, 0);
        QTest::newRow("zero") << u"0,00"_s << QColor(Qt::black);
        QTest::newRow("not a number") << u"12 Kč"_s << QColor(Qt::black);
        QTest::newRow("empty") << u""_s << QColor(Qt::black);
    }
    void coloursBySign()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        // signColour gives the colour and colourBySign puts it on the label's WindowText role, and
        // the two must agree.
        QCOMPARE(signColour(text), colour);
        QLabel label(text);
        colourBySign(label);
        QCOMPARE(label.palette().color(QPalette::WindowText), colour);
    }

    void digitsStandInColumns()
    {
        QFont font(u"DejaVu Sans"_s, 9);
        const QFontMetrics metrics(font);
        const int digit = metrics.horizontalAdvance(u'0');
        const int comma = metrics.horizontalAdvance(u',');
        // The checks only mean something when the comma is narrower than a digit, so the test
        // stops here otherwise.
        QVERIFY2(comma < digit, "the font's comma is as wide as a digit; nothing to show");
        const QStringList texts{u"58,00"_s, u"1234,50"_s, u"-3,00"_s, u"0,00"_s};
        const int right = 100;
        for (const QString &text : texts) {
            // x holds one left position per character, with the text ending 3 pixels inside right.
            const QList<int> x = digitColumnPositions(metrics, text, right);
            const qsizetype n = text.size();
            // Decimals, comma and units digit in the same place in every row.
            QCOMPARE(x[n - 1], right - 3 - digit);
            QCOMPARE(x[n - 2], right - 3 - 2 * digit);
            QCOMPARE(x[n - 3], right - 3 - 2 * digit - comma);
            QCOMPARE(x[n - 4], right - 3 - 3 * digit - comma);
            // No gap after the comma: the next digit starts where it ends.
            QCOMPARE(x[n - 2] - x[n - 3], comma);
        }
        // A text ending in another character puts that character against the margin: % starts at
        // 97 minus its own width, and the two digits sit one digit width apart.
        const QList<int> rate = digitColumnPositions(metrics, u"21%"_s, right);
        QCOMPARE(rate[2], right - 3 - metrics.horizontalAdvance(u'%'));
        QCOMPARE(rate[1] - rate[0], digit);
    }
};

QTEST_MAIN(TestGridKit)
#include "test_gridkit.moc"
