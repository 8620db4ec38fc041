/*
 * A checkable list of closings. Each row keeps its file name in a data role on the check column,
 * separate from the date and time shown. setEntries rebuilds all rows, carrying checks over by
 * file name when built with FollowFiles and restoring the selected file. The key actions made in
 * the constructor call the *Now methods, which emit loadChecked or loadCurrent, and the context
 * menu reuses three of those actions.
 */
#include "ui/closingslistview.h"

#include "ui/keyaction.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSet>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Indices of the three columns, in the order of the header labels set below.
enum Column { CheckColumn, DateColumn, TimeColumn };
// Role under which each row's file name is stored on the check column item; fileName reads it
// back.
constexpr int FileNameRole = Qt::UserRole;

} // namespace

ClosingsListView::ClosingsListView(ChecksOnRebuild checks, QWidget *parent)
    : QTreeWidget(parent),
      m_checks(checks)
{
    setObjectName(u"closingsList"_s);
    setColumnCount(3);
    setHeaderLabels({u"@"_s, u"Datum"_s, u"Čas"_s});
    headerItem()->setTextAlignment(DateColumn, Qt::AlignRight | Qt::AlignVCenter);
    headerItem()->setTextAlignment(TimeColumn, Qt::AlignRight | Qt::AlignVCenter);
    setColumnWidth(CheckColumn, 25);
    setColumnWidth(DateColumn, 75);
    setColumnWidth(TimeColumn, 70);
    // Without a stretching last section the fixed widths set above are kept.
    header()->setStretchLastSection(false);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    // WidgetShortcut limits the keys to when this list has focus. The text is what the context
    // menu shows.
    const auto key = [this](QList<QKeySequence> keys, std::function<void()> slot, const QString &text) {
        QAction *action = addKeyAction(this, keys, std::move(slot), Qt::WidgetShortcut);
        action->setText(text);
        return action;
    };
    m_loadChecked = key(
        {Qt::Key_Return, Qt::Key_Enter}, [this] { loadCheckedNow(); }, u"Načíst označené"_s);
    m_loadSelected = key(
        {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}, [this] { loadSelectedNow(); },
        u"Načíst aktuální"_s);
    m_checkAll = key(
        {Qt::CTRL | Qt::Key_A}, [this] { checkAll(); }, u"Označit vše"_s);
    // Ins is only a key; contextMenuEvent leaves this action out.
    m_toggle = key(
        {Qt::Key_Insert}, [this] { toggleSelected(); }, u"Přepnout označení"_s);
}

void ClosingsListView::setEntries(const QList<ClosingEntry> &entries)
{
    // Checks go by file name, never by row: a closing added or removed
    // since the last build must not hand its neighbour's check on.
    QSet<QString> checked;
    if (m_checks == ChecksOnRebuild::FollowFiles) {
        const QStringList before = checkedFileNames();
        checked = QSet<QString>(before.begin(), before.end());
    }
    // The selected file is remembered before clear() deletes the items. With no selection,
    // fileName(-1) yields an empty string, so no row is restored.
    const QString selected = fileName(selectedRow());
    clear();
    for (const ClosingEntry &entry : entries) {
        auto *item = new QTreeWidgetItem(this);
        item->setText(DateColumn, entry.dateText());
        item->setText(TimeColumn, entry.timeText());
        item->setTextAlignment(DateColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(TimeColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(CheckColumn, FileNameRole, entry.fileName);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A journal entry is checked on every rebuild, even in Cleared mode, where checked stays
        // empty and the journal is the only checked entry.
        const bool on = entry.isJournal || checked.contains(entry.fileName);
        item->setCheckState(CheckColumn, on ? Qt::Checked : Qt::Unchecked);
        // Selection follows the file name. If that file is gone, no current item is set.
        if (!selected.isEmpty() && entry.fileName == selected)
            setCurrentItem(item);
    }
}

QStringList ClosingsListView::fileNames() const
{
    QStringList names;
    for (int row = 0; row < topLevelItemCount(); ++row)
        names.append(fileName(row));
    return names;
}

QStringList ClosingsListView::checkedFileNames() const
{
    QStringList names;
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->checkState(CheckColumn) == Qt::Checked)
            names.append(fileName(row));
    return names;
}

void ClosingsListView::setChecked(int row, bool checked)
{
    if (QTreeWidgetItem *item = topLevelItem(row))
        item->setCheckState(CheckColumn, checked ? Qt::Checked : Qt::Unchecked);
}

// Prefers the current item when it is selected. Otherwise it takes the first selected row in list
// order. Example: rows 1 and 3 selected with row 3 current gives 3; with row 0 current but not
// selected it gives 1.
int ClosingsListView::selectedRow() const
{
    if (currentItem() && currentItem()->isSelected())
        return indexOfTopLevelItem(currentItem());
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected())
            return row;
    return -1;
}

QString ClosingsListView::dateText(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(DateColumn) : QString();
}

// Rows out of range, including -1, give an empty name rather than failing.
QString ClosingsListView::fileName(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(CheckColumn, FileNameRole).toString() : QString();
}

// Emits even when nothing is checked, with an empty list.
void ClosingsListView::loadCheckedNow()
{
    Q_EMIT loadChecked(checkedFileNames());
}

void ClosingsListView::loadSelectedNow()
{
    const int row = selectedRow();
    if (row >= 0)
        Q_EMIT loadCurrent(fileName(row), dateText(row));
}

void ClosingsListView::checkAll()
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        setChecked(row, true);
}

// After toggling, the row below becomes current, so repeated Ins walks down the list. On the last
// row the selection stays put.
void ClosingsListView::toggleSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    QTreeWidgetItem *item = topLevelItem(row);
    setChecked(row, item->checkState(CheckColumn) != Qt::Checked);
    if (QTreeWidgetItem *below = topLevelItem(row + 1))
        setCurrentItem(below);
}

// The menu is built anew for each click. The actions belong to the view, so they outlive the menu.
void ClosingsListView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addActions({m_loadChecked, m_loadSelected, m_checkAll});
    menu.exec(event->globalPos());
}

} // namespace Talirex
