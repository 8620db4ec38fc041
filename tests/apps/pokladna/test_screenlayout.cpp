#include "apps/pokladna/dishpicker.h"
#include "apps/pokladna/splittabledialog.h"
#include "registerfixture.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Whether every text of the column reads whole in its cells: the text's
// width in the grid's font and the margins a cell draws it within.
QStringList cutTexts(QTableWidget *grid, int column)
{
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    QStringList cut;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *item = grid->item(row, column);
        if (!item)
            continue;
        const int needed = grid->fontMetrics().horizontalAdvance(item->text()) + margins;
        if (grid->columnWidth(column) < needed)
            cut << u"%1 (%2 px of %3)"_s.arg(item->text()).arg(grid->columnWidth(column)).arg(needed);
    }
    return cut;
}

template<typename T>
void whenShown(std::function<void(T *)> act)
{
    QTimer::singleShot(0, [act] {
        T *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<T *>(QApplication::activeModalWidget())) != nullptr);
        QTRY_VERIFY(dialog->isActiveWindow());
        act(dialog);
    });
}

} // namespace

// The register on a 1024×768 screen, with a screen font a size larger than
// the default: every code, name and price of the picker and of the split
// dialog reads whole.
class TestScreenLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QFont font = QApplication::font();
        font.setPointSize(font.pointSize() + 3);
        QApplication::setFont(font);
    }

    void dishPickerColumnsFitTheirTexts()
    {
        RegisterFixture r;
        r.window->setGeometry(0, 22, 1024, 727);
        r.openTable(u"5"_s);
        QStringList cut;
        bool shown = false;
        whenShown<DishPicker>([&](DishPicker *picker) {
            auto *grid = picker->findChild<QTableWidget *>(u"dishGrid"_s);
            shown = grid->rowCount() == 3;
            for (int column = 0; column < 3; ++column)
                cut << cutTexts(grid, column);
            picker->reject();
        });
        r.press(Qt::Key_F7);
        QVERIFY(shown);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
    }

    void splitDialogColumnsFitTheirTexts()
    {
        RegisterFixture r;
        r.window->setGeometry(0, 22, 1024, 727);
        r.openTable(u"12"_s);
        r.order(u"201"_s, u"1"_s);
        r.order(u"12"_s, u"1"_s);
        QStringList cut;
        bool shown = false;
        whenShown<SplitTableDialog>([&](SplitTableDialog *split) {
            auto *grid = split->findChild<QTableWidget *>(u"linesGrid"_s);
            shown = grid->rowCount() == 2;
            for (int column = 0; column < 4; ++column)
                cut << cutTexts(grid, column);
            // The pieces, not the buttons, take most of the dialog.
            if (grid->width() < split->width() * 2 / 3)
                cut << u"grid %1 px of %2"_s.arg(grid->width()).arg(split->width());
            split->reject();
        });
        r.press(Qt::Key_F8);
        QVERIFY(shown);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
    }
};

QTEST_MAIN(TestScreenLayout)
#include "test_screenlayout.moc"
