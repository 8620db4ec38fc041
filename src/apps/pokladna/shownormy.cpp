/*
 * Shows the menu in a read-only grid of code, name and price, refilled from Talirex::FilterMenu
 * each time the search field changes, and lets the waiter pick one row. pick resets the search and
 * refills the grid before running the dialog modally, then reads the code cell of the current row.
 * Keys move focus between the grid and the search field, and the event filter shows the search
 * hint only while the search field has focus.
 */
#include "shownormy.h"

#include "core/records/menufilter.h"
#include "ui/digitcolumndelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Talirex {

TShowNormy::TShowNormy(const NameValueList &menu, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_menu(menu)
    , NormyGrid(new QTableWidget(0, 3, this))
    , SearchString(new QLineEdit(this))
    , m_hint(new QLabel(this))
{
    setWindowTitle(u"Číselník jídel"_qs);
    NormyGrid->setObjectName(u"NormyGrid"_qs);
    NormyGrid->setHorizontalHeaderLabels({u"Kód"_qs, u"Název"_qs, u"Cena"_qs});
    NormyGrid->verticalHeader()->hide();
    NormyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NormyGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    NormyGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    NormyGrid->setColumnWidth(0, 35);
    NormyGrid->setColumnWidth(2, 65);
    NormyGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    NormyGrid->setItemDelegateForColumn(2, new DigitColumnDelegate(this));

    auto *searchLabel = new QLabel(u"&Hledat:"_qs, this);
    searchLabel->setBuddy(SearchString);
    auto *status = new QHBoxLayout;
    status->addWidget(searchLabel);
    status->addWidget(SearchString);
    status->addWidget(m_hint, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NormyGrid, 1);
    layout->addLayout(status);

    SearchString->installEventFilter(this);
    NormyGrid->installEventFilter(this);
    // Every keystroke in the search field refilters the grid at once.
    connect(SearchString, &QLineEdit::textChanged, this, &TShowNormy::FilterMenu);
}

void TShowNormy::FilterMenu(const QString &text)
{
    const QList<MenuRow> rows = Talirex::FilterMenu(m_menu, text);
    // Dropping to zero rows first discards the previous result's items before the new rows are
    // filled.
    NormyGrid->setRowCount(0);
    // One row is kept even with no match; it has no items, so pick then finds no code cell and
    // returns an empty string.
    NormyGrid->setRowCount(qMax<qsizetype>(1, rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *code = new QTableWidgetItem(rows[r].code);
        code->setTextAlignment(Qt::AlignCenter);
        NormyGrid->setItem(r, 0, code);
        NormyGrid->setItem(r, 1, new QTableWidgetItem(rows[r].name));
        NormyGrid->setItem(r, 2, new QTableWidgetItem(rows[r].priceText));
    }
    NormyGrid->selectRow(0);
}

std::optional<QString> TShowNormy::pick(const QRect &area)
{
    if (area.isValid())
        setGeometry(area);
    SearchString->clear();
    // Called directly because clear() emits textChanged only when the field held text, so an
    // already empty field would not refill the grid.
    FilterMenu(QString());
    NormyGrid->setFocus();
    if (exec() != Accepted)
        return std::nullopt;
    // currentRow() is -1 when no row is current; clamping to 0 reads the first row instead.
    const QTableWidgetItem *code = NormyGrid->item(qMax(0, NormyGrid->currentRow()), 0);
    return code ? code->text() : QString();
}

bool TShowNormy::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == SearchString)
        m_hint->setText(u"Zvláštní hledání: dle kódu (/) [znak ? pro jakykoli], dle ceny (+)  "_qs);
    else if (event->type() == QEvent::FocusOut && watched == SearchString)
        m_hint->clear();
    return QDialog::eventFilter(watched, event);
}

void TShowNormy::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Enter accepts only from the grid; from the search field it first moves focus to the grid, so
    // a second Enter picks the highlighted row.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The dialog's own focus child, also while the window is not active.
        if (focusWidget() == NormyGrid)
            accept();
        else
            NormyGrid->setFocus();
        return;
    // F3 returns to the search field from anywhere in the dialog; every other key, Esc included,
    // goes to QDialog.
    case Qt::Key_F3:
        SearchString->setFocus();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace Talirex
