/*
 * Builds the overview dialog around a read-only grid, fed by a TextGridModel subclass, that
 * selects one whole row at a time. The name column fills whatever width the fixed columns leave. A
 * caller sets the title with setTableName(), loads rows with setRows(), then calls showOverview(),
 * which centres the dialog and runs it modally. Each resize of the dialog recomputes the name
 * column from the viewport's new width.
 */
#include "ui/tableoverviewwindow.h"

#include "ui/digitcolumndelegate.h"
#include "ui/textgridmodel.h"
#include "ui/windowposition.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

enum Column { Time, Code, Name, Price, Pieces, Total, ColumnCount };
// Pixel widths indexed by Column. The 0 marks Name, which is not fixed here and is sized by
// fitNameColumn(); the six values total 299.
constexpr int FixedWidths[ColumnCount] = {75, 33, 0, 62, 49, 80};

// The code column is centred.
class OverviewModel : public TextGridModel
{
public:
    using TextGridModel::TextGridModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole && index.column() == Code)
            return int(Qt::AlignCenter);
        return TextGridModel::data(index, role);
    }
};

} // namespace

TableOverviewWindow::TableOverviewWindow(QWidget *parent)
    : QDialog(parent),
      m_model(new OverviewModel({u"Čas"_s, u"Kód"_s, u"Název"_s, u"Cena"_s, u"Počet"_s, u"Celkem"_s}, this)),
      m_grid(new QTableView(this))
{
    setObjectName(u"tableOverview"_s);
    m_grid->setObjectName(u"overviewGrid"_s);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // The row height follows the font: the font's line height plus 4 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    auto *digits = new DigitColumnDelegate(this);
    // One delegate object serves all three number columns.
    for (const int column : {Price, Pieces, Total})
        m_grid->setItemDelegateForColumn(column, digits);
    // Name is skipped here, since its width entry is 0.
    for (int column = 0; column < ColumnCount; ++column)
        if (FixedWidths[column] > 0)
            m_grid->setColumnWidth(column, FixedWidths[column]);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    resize(616, 370);
    setSizeGripEnabled(true);
}

void TableOverviewWindow::setTableName(const QString &tableName)
{
    setWindowTitle(u"Přehled pro stůl %1"_s.arg(tableName));
}

void TableOverviewWindow::setRows(const QList<QStringList> &rows)
{
    // clear() resets the model, so the earlier selection goes with it. The first row is selected
    // again only when there are rows.
    m_model->clear();
    for (const QStringList &row : rows)
        m_model->appendRow(row);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

int TableOverviewWindow::showOverview()
{
    centreOnScreen(this);
    return exec();
}

void TableOverviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitNameColumn();
}

void TableOverviewWindow::fitNameColumn()
{
    int others = 0;
    for (const int width : FixedWidths)
        others += width;
    // With a 600-pixel viewport, Name gets 600 - 299 - 7 = 294. A narrow dialog never shrinks it
    // below 40.
    m_grid->setColumnWidth(Name, std::max(40, m_grid->viewport()->width() - others - 7));
}

} // namespace Talirex
