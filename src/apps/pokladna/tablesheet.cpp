/*
 * Shows the table's order lines in an OrderLinesView over OrderLinesModel, with a strip of entry
 * fields placed under the grid's columns. Each time the view reports its column layout,
 * layoutEntryFields lines the fields up again. Typing a code runs codeChanged, which looks the
 * dish up in the menu and keeps m_typedDish. selectLine loads an existing line into the fields for
 * correction, and m_fillingFromLine stops its own selection changes from being reported as
 * currentRowChanged. moveSelection turns Up, Down, PageUp and PageDown into line selection or
 * scrolling.
 */
#include "tablesheet.h"

#include "core/records/dishlookup.h"
#include "core/tables/orderentry.h"
#include "core/text/numbertext.h"
#include "orderlinesmodel.h"
#include "orderlinesview.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

TableSheet::TableSheet(const NameValueList &menu, QWidget *parent)
    : QWidget(parent),
      m_menu(menu),
      m_lines(new OrderLinesModel(menu, this)),
      m_grid(new OrderLinesView(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins({});
    m_grid->setModel(m_lines);
    column->addWidget(m_grid, 1);

    auto *entry = new QWidget(this);
    m_codeEdit = new QLineEdit(entry);
    m_codeEdit->setObjectName(u"codeEdit"_s);
    // A code has at most four digits, and the field may be empty.
    m_codeEdit->setMaxLength(4);
    m_codeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_s), m_codeEdit));
    m_countEdit = new QLineEdit(entry);
    m_countEdit->setObjectName(u"countEdit"_s);
    // A separator or a fifth digit is let in, so that the count is refused
    // as typed instead of being read as another number ("1,5" as 15).
    m_countEdit->setMaxLength(6);
    m_countEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[\\d,.]{0,6}"_s), m_countEdit));
    m_countEdit->setAlignment(Qt::AlignRight);
    m_dishNameLabel = new QLabel(entry);
    m_dishNameLabel->setObjectName(u"dishNameLabel"_s);
    m_priceLabel = new QLabel(entry);
    m_priceLabel->setObjectName(u"priceLabel"_s);
    m_totalField = new QLabel(entry);
    m_totalField->setObjectName(u"totalField"_s);
    for (QLabel *panel : {m_dishNameLabel, m_priceLabel, m_totalField})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_priceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totalField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The strip is the code field's height plus 4, which leaves the 2-pixel top offset used in
    // layoutEntryFields and 2 pixels below.
    entry->setFixedHeight(m_codeEdit->sizeHint().height() + 4);
    column->addWidget(entry);

    connect(m_grid, &OrderLinesView::columnsLaidOut, this, &TableSheet::layoutEntryFields);
    connect(m_codeEdit, &QLineEdit::textChanged, this, &TableSheet::codeChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // Selection changes made by selectLine are not reported back, and neither are
                // changes to an invalid index.
                if (current.isValid() && !m_fillingFromLine)
                    Q_EMIT currentRowChanged(current.row());
            });
}

// The entry fields lie under the grid's columns: code, name, price, count, total.
void TableSheet::layoutEntryFields()
{
    // The Number column has no entry field, so the first field starts after the frame and that
    // column. For example, frame 1 and Number 40 put the code field at x 41; a Code width of 50
    // makes it 49 wide and puts the name label at 91.
    int x = m_grid->frameWidth() + m_grid->columnWidth(OrderLinesModel::Number);
    const int y = 2;
    const int height = m_codeEdit->sizeHint().height();
    const std::pair<QWidget *, int> fields[] = {{m_codeEdit, OrderLinesModel::Code},
                                                {m_dishNameLabel, OrderLinesModel::Name},
                                                {m_priceLabel, OrderLinesModel::Price},
                                                {m_countEdit, OrderLinesModel::Count},
                                                {m_totalField, OrderLinesModel::Total}};
    for (const auto &[field, column] : fields) {
        const int width = m_grid->columnWidth(column);
        field->setGeometry(x, y, width - 1, height);
        x += width;
    }
}

void TableSheet::codeChanged()
{
    // The dish is cleared first, so an empty, unparsable or unknown code leaves no typed dish.
    m_typedDish.reset();
    const std::optional<int> code = parseDishCode(m_codeEdit->text());
    if (!code) {
        m_dishNameLabel->clear();
        m_priceLabel->clear();
        return;
    }
    const DishInfo dish = lookupDish(m_menu, *code);
    m_dishNameLabel->setText(dish.name);
    // A code missing from the menu gives an empty name; the price is blanked and no dish is kept.
    m_priceLabel->setText(dish.name.isEmpty() ? QString() : moneyText(dish.price));
    if (dish.name.isEmpty())
        return;
    ItemRecord typed;
    typed.code = quint16(*code);
    typed.price = shownMoney(dish.price);
    m_typedDish = typed;
}

void TableSheet::showTotal(const QString &total)
{
    m_totalField->setText(total);
}

void TableSheet::showDishName(const QString &text)
{
    m_dishNameLabel->setText(text);
}

void TableSheet::newEntryRow()
{
    m_lines->showEmptyEntryRow();
    const int row = m_lines->entryRow();
    m_grid->selectRow(row);
    m_grid->scrollTo(m_lines->index(row, OrderLinesModel::Number));
    m_codeEdit->clear();
    m_countEdit->clear();
    codeChanged(); // clearing an empty field reports no change
}

void TableSheet::selectLine(int row)
{
    // The row is clamped to the lines, not to the entry row. For example, 7 with five lines
    // becomes 4.
    row = qBound(0, row, m_lines->lineCount() - 1);
    if (row < 0)
        return;
    {
        // The flag is set only for this block and is restored when it ends, so only the two
        // selection calls are kept from emitting currentRowChanged.
        const QScopedValueRollback filling(m_fillingFromLine, true);
        m_grid->selectRow(row);
        m_grid->setCurrentIndex(m_lines->index(row, 0));
    }
    const OrderLinesModel::Line &line = m_lines->line(row);
    const ItemRecord &record = line.record;
    // When the text differs, setting the code runs codeChanged, which rebuilds m_typedDish at the
    // menu price. That is why the line's price is applied after it.
    m_codeEdit->setText(line.codeText);
    m_countEdit->setText(QString::number(record.count));
    m_dishNameLabel->setText(lookupDish(m_menu, record.code).name);
    m_priceLabel->setText(moneyText(record.price));
    m_totalField->setText(moneyText(lineTotal(record.price, record.count)));
    // Until another code is typed, the dish keeps the line's own price.
    if (m_typedDish)
        m_typedDish->price = shownMoney(record.price);
}

int TableSheet::currentRow() const
{
    return m_grid->currentIndex().row();
}

void TableSheet::moveSelection(int key, bool linesOnly)
{
    const int rows = m_lines->rowCount();
    // The row height and the visible row count are kept at least 1, so an empty or tiny grid
    // cannot divide by zero or page by nothing.
    const int rowHeight = qMax(1, m_grid->rowHeight(0));
    const int visible = qMax(1, m_grid->viewport()->height() / rowHeight);
    if (linesOnly) {
        const int r = currentRow();
        int target = r;
        if (key == Qt::Key_Up)
            target = qMax(0, r - 1);
        else if (key == Qt::Key_Down)
            target = qMin(rows - 1, r + 1);
        else if (key == Qt::Key_PageUp)
            target = qMax(0, r - visible + 1);
        else
            target = r + visible - 1 < rows - visible + 1 ? r + visible - 1 : rows - 1;
        selectLine(target);
        return;
    }
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown)
        return;
    // rowAt gives -1 when no row is at the top, and that is taken as row 0.
    const int top = m_grid->rowAt(0) < 0 ? 0 : m_grid->rowAt(0);
    int newTop;
    if (key == Qt::Key_PageUp) {
        newTop = qMax(0, top - visible + 1);
    } else {
        const int t = top + visible - 1;
        // For example, with 30 rows and 10 visible, top 0 pages to 9, while top 15 would pass 21
        // and stops at 20, the last full page.
        newTop = t < rows - visible + 1 ? t : qMax(0, rows - visible);
    }
    const QModelIndex index = m_lines->index(newTop, 0);
    if (index.isValid())
        m_grid->scrollTo(index, QAbstractItemView::PositionAtTop);
}

} // namespace Talirex
