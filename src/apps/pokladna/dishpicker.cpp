/*
 * Shows the menu in a three-column grid that is filtered again on every change of the search text,
 * and returns the code of the chosen row. `pick` clears the search, refills the grid, runs the
 * dialog modally and reads column 0 of the current row. The search field's focus drives the hint
 * label through the event filter. `keyPressEvent` turns Enter into a move from the search field to
 * the grid, or into accepting the pick.
 */
#include "dishpicker.h"

#include "core/records/menufilter.h"
#include "ui/digitcolumndelegate.h"
#include "ui/keyaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

DishPicker::DishPicker(const NameValueList &menu, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_menu(menu),
      m_dishGrid(new QTableWidget(0, 3, this)),
      m_searchEdit(new QLineEdit(this)),
      m_hint(new QLabel(this))
{
    setObjectName(u"dishPicker"_s);
    setWindowTitle(u"Číselník jídel"_s);
    m_dishGrid->setObjectName(u"dishGrid"_s);
    m_searchEdit->setObjectName(u"searchEdit"_s);
    m_dishGrid->setHorizontalHeaderLabels({u"Kód"_s, u"Název"_s, u"Cena"_s});
    m_dishGrid->verticalHeader()->hide();
    // Rows are read-only and selected one whole row at a time, so the current row is the pick.
    m_dishGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dishGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dishGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Code and price as wide as their texts in the grid's font, the name the rest.
    m_dishGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_dishGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_dishGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Prices are drawn by the digit delegate.
    m_dishGrid->setItemDelegateForColumn(2, new DigitColumnDelegate(this));

    auto *searchLabel = new QLabel(u"&Hledat:"_s, this);
    searchLabel->setBuddy(m_searchEdit);
    auto *status = new QHBoxLayout;
    status->addWidget(searchLabel);
    status->addWidget(m_searchEdit);
    status->addWidget(m_hint, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_dishGrid, 1);
    layout->addLayout(status);

    // F3 anywhere in the dialog moves the focus to the search field.
    addKeyAction(this, {Qt::Key_F3}, [this] { m_searchEdit->setFocus(); });
    m_searchEdit->installEventFilter(this);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &DishPicker::filterMenu);
}

void DishPicker::filterMenu(const QString &text)
{
    // The shared menu filter does the matching; here its rows are only put into the grid.
    const QList<MenuRow> rows = Talirex::filterMenu(m_menu, text);
    // Dropping to zero rows first deletes every old item before the new row count is set.
    m_dishGrid->setRowCount(0);
    // At least one row is kept, so with no match the grid shows a single empty row and `pick`
    // returns an empty code.
    m_dishGrid->setRowCount(qMax<qsizetype>(1, rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *code = new QTableWidgetItem(rows[r].code);
        code->setTextAlignment(Qt::AlignCenter);
        m_dishGrid->setItem(r, 0, code);
        m_dishGrid->setItem(r, 1, new QTableWidgetItem(rows[r].name));
        m_dishGrid->setItem(r, 2, new QTableWidgetItem(rows[r].priceText));
    }
    // The first match is selected after each filter, so Enter in the grid picks it unless the
    // waiter moves.
    m_dishGrid->selectRow(0);
}

std::optional<QString> DishPicker::pick(const QRect &area)
{
    if (area.isValid())
        setGeometry(area);
    m_searchEdit->clear();
    filterMenu(QString());
    m_dishGrid->setFocus();
    if (exec() != Accepted)
        return std::nullopt;
    // With no current row, row 0 is read; an empty row has no item and gives an empty string.
    const QTableWidgetItem *code = m_dishGrid->item(qMax(0, m_dishGrid->currentRow()), 0);
    return code ? code->text() : QString();
}

bool DishPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_searchEdit)
        m_hint->setText(u"Zvláštní hledání: dle kódu (/) [znak ? pro jakykoli], dle ceny (+)  "_s);
    else if (event->type() == QEvent::FocusOut && watched == m_searchEdit)
        m_hint->clear();
    return QDialog::eventFilter(watched, event);
}

void DishPicker::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The dialog's own focus child, also while the window is not active.
        if (focusWidget() == m_dishGrid)
            accept();
        else
            m_dishGrid->setFocus();
        return;
    default:
        // Every other key keeps the dialog's own handling, such as Escape rejecting.
        QDialog::keyPressEvent(event);
    }
}

} // namespace Talirex
