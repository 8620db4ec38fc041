/*
 * Keeps an order in a table widget whose cells hold the texts themselves: one row per line, then a
 * last entry row that carries only its number. Rows are filled through `setCell`, which creates
 * the cell items on first use. `line`, `lineCount` and `updateTotal` read the texts back, and a
 * row counts as a line when its "Počet" cell is not empty. Column widths are derived from the font
 * on every resize and announced through `columnsLaidOut`, so the entry fields can follow them.
 */
#include "ordergrid.h"

#include "core/text/numbertext.h"
#include "ui/digitcolumndelegate.h"

#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The columns hold these texts at their widest; the widths follow the font
// so that a larger screen font never cuts a code or a price.
const char16_t *const widestTexts[] = {u"000", u"00000", nullptr, u"0000000,00", u"00000x", u"000000000,00"};

} // namespace

OrderGrid::OrderGrid(QWidget *parent)
    : QTableWidget(0, ColumnCount, parent)
{
    setObjectName(u"orderGrid"_s);
    setHorizontalHeaderLabels({u"Č."_s, u"Kód"_s, u"Název"_s, u"Cena"_s, u"Počet"_s, u"Celkem"_s});
    verticalHeader()->hide();
    // Each row is the font's height plus four pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setFocusPolicy(Qt::ClickFocus);
    auto *digits = new DigitColumnDelegate(this);
    // Number, price, count and total cells use the digit delegate; code and name do not.
    for (int column : {Number, Price, Count, Total})
        setItemDelegateForColumn(column, digits);
    layoutColumns();
    // The grid starts with one empty row, the first entry row.
    reset();
}

int OrderGrid::fixedColumnWidth(int column) const
{
    const char16_t *widest = widestTexts[column];
    // Each fixed column is its widest text plus 8 pixels; the name column has no text and yields
    // 0.
    return widest ? fontMetrics().horizontalAdvance(QString::fromUtf16(widest)) + 8 : 0;
}

void OrderGrid::layoutColumns()
{
    int fixed = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        if (c != Name)
            setColumnWidth(c, fixedColumnWidth(c));
        fixed += fixedColumnWidth(c);
    }
    // The name column gets what the fixed columns and 7 more pixels leave, never under 40: a
    // 600-pixel viewport with 400 pixels of fixed columns gives 193.
    setColumnWidth(Name, qMax(40, viewport()->width() - fixed - 7));
    Q_EMIT columnsLaidOut();
}

void OrderGrid::resizeEvent(QResizeEvent *event)
{
    // The base resize runs first, so the name column is computed from the new viewport width.
    QTableWidget::resizeEvent(event);
    layoutColumns();
}

QString OrderGrid::cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void OrderGrid::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        // A new cell's alignment is set once, the code centred and everything else left, both at
        // the top; later texts keep it.
        it->setTextAlignment(column == Code ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
        setItem(row, column, it);
    }
    it->setText(text);
}

void OrderGrid::reset()
{
    // Dropping to zero rows first deletes all items, so the one row left is empty.
    setRowCount(0);
    setRowCount(1);
}

OrderLine OrderGrid::line(int row) const
{
    return {cell(row, Code), cell(row, Name), cell(row, Price), cell(row, Count), cell(row, Total)};
}

void OrderGrid::setLine(int row, const OrderLine &line)
{
    setCell(row, Number, QString::number(row + 1));
    setCell(row, Code, line.codeText);
    setCell(row, Name, line.name);
    setCell(row, Price, line.priceText);
    setCell(row, Count, line.countText);
    setCell(row, Total, line.totalText);
}

void OrderGrid::appendLine(const OrderLine &line)
{
    // The last row, the entry row, becomes the line, and a fresh empty row follows it.
    const int row = rowCount() - 1;
    setLine(row, line);
    setRowCount(rowCount() + 1);
}

void OrderGrid::newEntryRow()
{
    // A last row without a number is reused; a numbered one gets a new row below it.
    if (rowCount() == 0 || !cell(rowCount() - 1, Number).isEmpty())
        setRowCount(rowCount() + 1);
    const int last = rowCount() - 1;
    for (int c = 0; c < ColumnCount; ++c)
        setCell(last, c, QString());
    setCell(last, Number, QString::number(last + 1));
    selectRow(last);
    scrollToItem(item(last, Number));
}

void OrderGrid::removeEntryRow()
{
    // Only a row with an empty count is dropped, and the grid never goes below one row.
    if (rowCount() > 1 && cell(rowCount() - 1, Count).isEmpty())
        setRowCount(rowCount() - 1);
}

int OrderGrid::lineCount() const
{
    int lines = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (!cell(row, Count).isEmpty())
            ++lines;
    return lines;
}

void OrderGrid::removeLine(int row)
{
    // With a single row, the row is emptied instead of removed, so the grid keeps its one row.
    if (rowCount() <= 1) {
        for (int c = 0; c < ColumnCount; ++c)
            setCell(row, c, QString());
        return;
    }
    QTableWidget::removeRow(row);
    // Rows that still have a number take their new position plus one; an unnumbered row stays
    // blank.
    for (int r = 0; r < rowCount(); ++r)
        if (!cell(r, Number).isEmpty())
            setCell(r, Number, QString::number(r + 1));
}

float OrderGrid::updateTotal() const
{
    float total = 0;
    for (int row = 0; row < rowCount(); ++row)
        total += float(parseDecimalOr(cell(row, Total), 0));
    return total;
}

} // namespace Talirex
