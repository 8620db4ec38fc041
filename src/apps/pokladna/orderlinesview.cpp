/*
 * Shows `OrderLinesModel` in a read-only table with single-row selection, whose column widths
 * follow the font. The widths are set when a model is attached and again on every resize. Each
 * fixed column fits its widest text, "Název" takes what is left, and `columnsLaidOut` then tells
 * listeners the columns have moved.
 */
#include "orderlinesview.h"

#include "orderlinesmodel.h"
#include "ui/digitcolumndelegate.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The columns hold these texts at their widest; the widths follow the font
// so that a larger screen font never cuts a code or a price.
const char16_t *const widestTexts[] = {u"000", u"00000", nullptr, u"0000000,00", u"00000x", u"000000000,00"};

} // namespace

OrderLinesView::OrderLinesView(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(u"orderGrid"_s);
    verticalHeader()->hide();
    // Each row is the font's height plus four pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setFocusPolicy(Qt::ClickFocus);
    auto *digits = new DigitColumnDelegate(this);
    for (int column :
         {OrderLinesModel::Number, OrderLinesModel::Price, OrderLinesModel::Count, OrderLinesModel::Total})
        setItemDelegateForColumn(column, digits);
}

void OrderLinesView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    // The fixed resize mode is set once the model is in place, and the widths are then computed
    // for its columns.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    layoutColumns();
}

int OrderLinesView::fixedColumnWidth(int column) const
{
    const char16_t *widest = widestTexts[column];
    // The table is indexed in the model's column order; "Název" has no entry and gives 0.
    return widest ? fontMetrics().horizontalAdvance(QString::fromUtf16(widest)) + 8 : 0;
}

void OrderLinesView::layoutColumns()
{
    int fixed = 0;
    for (int c = 0; c < OrderLinesModel::ColumnCount; ++c) {
        if (c != OrderLinesModel::Name)
            setColumnWidth(c, fixedColumnWidth(c));
        fixed += fixedColumnWidth(c);
    }
    // A 600-pixel viewport with 400 pixels of fixed columns leaves 193 for the name; it never
    // drops under 40.
    setColumnWidth(OrderLinesModel::Name, qMax(40, viewport()->width() - fixed - 7));
    Q_EMIT columnsLaidOut();
}

void OrderLinesView::resizeEvent(QResizeEvent *event)
{
    // The base resize runs first, so the name column uses the new viewport width.
    QTableView::resizeEvent(event);
    layoutColumns();
}

} // namespace Talirex
