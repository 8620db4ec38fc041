/*
 * Builds the table both editors share and enforces its editing rules. The constructor fills a
 * ListGridModel from the setup and gives each shown column its own ListCellDelegate. It also hands
 * the model two callbacks: one tells whether a row's code is marked, and commitCell sees every
 * typed value before it is stored. Marks live in m_marked as codes, not rows, so every change of a
 * code must rename or drop its mark. Work that must wait for an editor to close or a message box
 * to be answered is posted with zero-delay timers. That covers the recode question, moving back to
 * an allowed column and opening drop-downs.
 */
#include "apps/editor/listgrid.h"

#include "apps/editor/finddialog.h"
#include "apps/editor/listgridmodel.h"
#include "core/text/columnfind.h"
#include "ui/messagebox.h"

#include <QHeaderView>
#include <QTimer>

namespace Talirex {

using namespace Qt::StringLiterals;

ListGrid::ListGrid(ListGridSetup setup, QWidget *parent)
    : QTableView(parent),
      m_setup(std::move(setup)),
      m_codeFind(new FindDialog(u"Hledání dle kódu"_s, false, this))
{
    setObjectName(u"listGrid"_s);
    QStringList headers;
    QSet<int> editable;
    for (int column = 0; column < m_setup.columns.size(); ++column) {
        headers.append(m_setup.columns[column].header);
        // Every column is made editable; mark cells are held back by their delegate and by edit().
        editable.insert(column);
    }
    m_model = new ListGridModel(headers, this);
    m_model->setEditableColumns(editable);
    if (m_setup.centredCode)
        m_model->setCentredColumns({0});
    // The lookup reads the row's current code, so a mark follows its code through sorting and row
    // moves.
    m_model->setMarkedLookup([this](int row) { return m_marked.contains(m_model->text(row, 0)); });
    m_model->setCommitHook(
        [this](int row, int column, const QString &typed) { return commitCell(row, column, typed); });
    setModel(m_model);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing start editing at once.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        // Activating a cell, for example with Enter, opens it for editing unless an editor is
        // already open.
        if (state() != EditingState)
            edit(index, EditKeyPressed, nullptr);
    });

    for (int column = 0; column < m_model->columnCount(); ++column) {
        // Hidden columns get no delegate and no width.
        if (m_setup.columns[column].hidden) {
            setColumnHidden(column, true);
            continue;
        }
        const GridColumn &gridColumn = m_setup.columns[column];
        // The last shown Mark column becomes the mark column; setMarkOfCode can replace it later.
        if (gridColumn.kind == CellKind::Mark)
            m_markColumn = column;
        auto *delegate = new ListCellDelegate(
            gridColumn.kind, gridColumn.mask,
            gridColumn.kind == CellKind::Vat ? m_setup.vat.texts() : m_setup.choices, this);
        // Queued, so the column moves only after the delegate has finished closing its editor.
        connect(delegate, &ListCellDelegate::moveColumn, this, &ListGrid::moveColumn, Qt::QueuedConnection);
        setItemDelegateForColumn(column, delegate);
        if (gridColumn.width > 0)
            setColumnWidth(column, gridColumn.width);
        else
            horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    }
    // An empty list still gives one empty row, so the cursor always has a cell to start in.
    setRows({});
}

ListGrid::~ListGrid() = default;

void ListGrid::setRows(const QList<QStringList> &rows)
{
    m_model->resetRows(rows);
    setCurrentIndex(m_model->index(0, 0));
}

QList<QStringList> ListGrid::rows() const
{
    return m_model->allRows();
}

QString ListGrid::text(int row, int column) const
{
    return m_model->text(row, column);
}

void ListGrid::setText(int row, int column, const QString &text)
{
    m_model->setText(row, column, text);
}

int ListGrid::currentRowOrFirst() const
{
    // With no current cell the row is -1, which becomes 0.
    return std::max(0, currentIndex().row());
}

void ListGrid::setMarkOfCode(int markColumn, std::function<bool(const QString &)> markOf)
{
    m_markColumn = markColumn;
    m_markOf = std::move(markOf);
}

std::optional<QString> ListGrid::commitCell(int row, int column, const QString &typed)
{
    // Column 0 is always treated as the code, whatever kind its setup gives.
    if (column == 0)
        return commitCode(row, typed);
    // A column beyond the setup is treated as a mark and is never stored.
    const CellKind kind = column < m_setup.columns.size() ? m_setup.columns[column].kind : CellKind::Mark;
    switch (kind) {
    case CellKind::Mark:
        return std::nullopt;
    case CellKind::Price:
        return completedPrice(typed);
    case CellKind::Vat:
        // A known rate, or one already ending in %, is kept as typed; any other text goes through
        // typedVatText.
        if (m_setup.vat.classOf(typed) || typed.endsWith(u'%'))
            return typed;
        return typedVatText(typed);
    case CellKind::Name:
        if (const std::optional<QChar> c = unsavableCharacter(typed)) {
            const QString message = unsavableCharacterMessage(*c);
            // The message waits for the event loop, so it is not shown from inside the model's
            // setData while the editor commits.
            QTimer::singleShot(0, this, [this, message] {
                showMessage(window(), message, u"Kontrola položek"_s, MessageIcon::Error);
            });
            // Returning nothing makes the model refuse the value, so the cell keeps its old text.
            return std::nullopt;
        }
        // Longer text is cut to its first MaxNameLength characters.
        return typed.left(MaxNameLength);
    default:
        return typed;
    }
}

std::optional<QString> ListGrid::commitCode(int row, const QString &typed)
{
    // Without a normaliser the code is stored as typed.
    const QString code = m_setup.normalizeCode ? m_setup.normalizeCode(typed) : typed;
    const QString before = m_model->text(row, 0);
    // An empty code is never a duplicate; clearing a code goes straight to renameMark, which drops
    // its mark.
    if (!code.isEmpty()) {
        for (int other = 0; other < m_model->rowCount(); ++other) {
            // Codes differing only in the case of their letters are one code to the manager.
            if (other == row || m_model->text(other, 0).compare(code, Qt::CaseInsensitive) != 0)
                continue;
            // The cell stays empty until the question is answered; its mark waits for the answer.
            const qsizetype markedAt = m_marked.indexOf(before);
            if (!before.isEmpty() && markedAt >= 0)
                m_marked.removeAt(markedAt);
            // Persistent indexes follow the rows if they move or are removed before the question
            // is asked.
            const QPersistentModelIndex cell(m_model->index(row, 0));
            const QPersistentModelIndex taken(m_model->index(other, 0));
            QTimer::singleShot(
                0, this, [this, cell, taken, code, markedAt] { askRecode(cell, taken, code, markedAt); });
            // An empty string is stored now; the code is put in only if the user answers yes.
            return QString();
        }
    }
    // Example: a row's code changes from A1 to B2, so the mark held under A1 is now held under B2,
    // and the mark column is set once B2 is stored.
    if (code != before) {
        renameMark(before, code);
        // Deferred because the model stores the returned code only after this hook returns, and
        // updateMark reads the code from the model.
        QTimer::singleShot(0, this, [this, cell = QPersistentModelIndex(m_model->index(row, 0))] {
            if (cell.isValid())
                updateMark(cell.row());
        });
    }
    return code;
}

void ListGrid::askRecode(const QPersistentModelIndex &cell, const QPersistentModelIndex &taken,
                         const QString &code, qsizetype markedAt)
{
    // Either row may have been deleted before the timer fired.
    if (!cell.isValid() || !taken.isValid())
        return;
    const QString otherName = m_model->text(taken.row(), m_setup.nameColumn);
    const QString question = u"[%1] je %2\r\nPřekódovat %3?"_s.arg(code, otherName, otherName);
    // Answering No leaves this row's code empty, and the mark removed in commitCode stays removed.
    if (showMessage(window(), question, codeExistsText(code), MessageIcon::Question,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The code moves to this row; the other row has to get a new one before
    // saving. A mark stays with its row: the other row, left without a code,
    // loses its mark, and this row is marked under the code when it was marked before.
    m_marked.removeAll(m_model->text(taken.row(), 0));
    if (markedAt >= 0)
        m_marked.insert(std::min(markedAt, m_marked.size()), code);
    // setText skips the commit hook, so neither write asks the question again or renames a mark.
    m_model->setText(taken.row(), 0, QString());
    m_model->setText(cell.row(), 0, code);
    updateMark(cell.row());
    updateMark(taken.row());
    // Repaints every row, since the set of marked codes changed.
    m_model->refreshAll();
}

void ListGrid::renameMark(const QString &before, const QString &after)
{
    if (before.isEmpty())
        return;
    const qsizetype at = m_marked.indexOf(before);
    if (at < 0)
        return;
    // If the new code is empty or already marked, the old mark is dropped rather than doubled.
    if (after.isEmpty() || m_marked.contains(after))
        m_marked.removeAt(at);
    else
        m_marked[at] = after;
    m_model->refreshAll();
}

void ListGrid::updateMark(int row)
{
    // Without setMarkOfCode, or with no mark column, the mark cell keeps its text.
    if (!m_markOf || m_markColumn < 0)
        return;
    const QString code = m_model->text(row, 0);
    // "1" draws a check mark in the Mark column; an empty code always clears it.
    m_model->setText(row, m_markColumn, !code.isEmpty() && m_markOf(code) ? u"1"_s : QString());
}

int ListGrid::allowedColumn(int row, int column) const
{
    // A row without a code allows only column 0; for example, moving right from such a row sends
    // the cursor back to the code.
    if (m_model->text(row, 0).isEmpty())
        return 0;
    if (m_setup.nameRequired && m_model->text(row, m_setup.nameColumn).isEmpty())
        return std::min(column, m_setup.nameColumn);
    return column;
}

void ListGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    const int allowed = allowedColumn(current.row(), current.column());
    if (allowed != current.column()) {
        // Deferred, so the current index is not changed again from inside currentChanged.
        QTimer::singleShot(0, this, [this, row = current.row(), allowed] { selectCell(row, allowed); });
        return;
    }
    const CellKind kind
        = current.column() < m_setup.columns.size() ? m_setup.columns[current.column()].kind : CellKind::Mark;
    if (kind == CellKind::Vat || kind == CellKind::Choice) {
        // The drop-down lies over the cell as soon as the cell is chosen.
        QTimer::singleShot(0, this, [this, cell = QPersistentModelIndex(current)] {
            // Checked again when the timer fires, because the user may have moved on or started
            // editing in the meantime.
            if (cell.isValid() && cell == currentIndex() && state() != EditingState)
                edit(cell, AllEditTriggers, nullptr);
        });
    }
}

bool ListGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A change of the current cell or a click on a selected cell does not open the mark cell;
    // other triggers announce it through markCellOpened instead of editing.
    if (index.isValid() && index.column() == m_markColumn && trigger != CurrentChanged
        && trigger != SelectedClicked && trigger != NoEditTriggers) {
        if (state() == EditingState)
            return false;
        const int row = index.row();
        // Emitted later, so the handler runs outside the view's edit call.
        QTimer::singleShot(0, this, [this, row] { Q_EMIT markCellOpened(row); });
        return false;
    }
    return QTableView::edit(index, trigger, event);
}

void ListGrid::moveColumn(int step)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    int column = current.column() + step;
    // Hidden columns are skipped in the direction of the step, so step 1 from column 2 with column
    // 3 hidden lands on column 4; stepping past either edge moves nothing.
    while (column >= 0 && column < m_model->columnCount() && isColumnHidden(column))
        column += step;
    // Focus comes back from the closed drop-down even when the move goes nowhere.
    setFocus();
    if (column >= 0 && column < m_model->columnCount())
        selectCell(current.row(), column);
}

void ListGrid::selectCell(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Setting the current index runs currentChanged, so allowedColumn can still send the cursor
    // elsewhere.
    setCurrentIndex(m_model->index(row, column));
    scrollTo(currentIndex());
}

void ListGrid::insertRow()
{
    const int row = currentRowOrFirst();
    // The new row goes above the current one, and the cursor lands on its code.
    m_model->insertEmptyRow(row);
    selectCell(row, 0);
}

void ListGrid::deleteRow()
{
    if (showMessage(window(), u"Opravdu si přejete smazat tuto položku?"_s, u"Smazání položky"_s,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const int row = currentRowOrFirst();
    // The deleted row's mark goes with its code.
    renameMark(m_model->text(row, 0), QString());
    // The last remaining row is emptied instead of removed, so the grid always keeps a row.
    if (m_model->rowCount() <= 1) {
        m_model->clearRow(row);
        selectCell(0, 0);
        return;
    }
    m_model->removeRows(row, 1);
    // The cursor stays at the same position, or on the new last row when the last row was deleted.
    selectCell(std::min(row, m_model->rowCount() - 1), 0);
}

void ListGrid::copyRow()
{
    m_clipboard = m_model->rowTexts(currentRowOrFirst());
}

void ListGrid::pasteRow()
{
    if (m_clipboard.isEmpty())
        return;
    const int row = currentRowOrFirst();
    // The overwritten row's mark is dropped; the pasted code shows as marked only if it is already
    // in m_marked.
    renameMark(m_model->text(row, 0), QString());
    m_model->setRowTexts(row, m_clipboard);
    selectCell(row, 0);
    // The pasted texts skip the commit hook, so no duplicate check has run on the code; its cell
    // is opened for editing.
    edit(currentIndex(), EditKeyPressed, nullptr);
}

void ListGrid::sortBy(int column, SortKind kind)
{
    m_model->sortRows(column, kind);
}

void ListGrid::findCode()
{
    const std::optional<FindDialog::Request> request = m_codeFind->ask();
    if (!request)
        return;
    // The code find needs a whole cell to match; the text finds below accept a part of a cell.
    if (const std::optional<int> row = findExactCell(m_model->columnTexts(0), request->text)) {
        selectCell(*row, 0);
        return;
    }
    showMessage(window(), codeNotFoundMessage(), findCaption(), MessageIcon::Information);
}

void ListGrid::findText(int column, const QString &title, bool price)
{
    // One dialog per title is made on first use and kept, so each find remembers its own last text
    // and direction.
    FindDialog *&dialog = m_textFinds[title];
    if (!dialog)
        dialog = new FindDialog(title, true, this);
    const std::optional<FindDialog::Request> request = dialog->ask();
    if (!request)
        return;
    // -1 when no cell is current; findCellContaining decides where the search starts from it.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    if (const std::optional<int> row
        = findCellContaining(m_model->columnTexts(column), request->text, current, request->direction)) {
        selectCell(*row, column);
        return;
    }
    showMessage(window(), price ? priceNotFoundMessage(request->text) : textNotFoundMessage(request->text),
                findCaption(), MessageIcon::Information);
}

void ListGrid::showFault(const RowFault &fault, const QString &caption)
{
    showMessage(window(), fault.message, caption, MessageIcon::Error);
    setFocus();
    // The cell is selected after the message box closes, so focus returns to the faulty cell.
    selectCell(fault.row, fault.column);
    if (fault.clearCell) {
        m_model->setText(fault.row, fault.column, QString());
        return;
    }
    const CellKind kind
        = fault.column < m_setup.columns.size() ? m_setup.columns[fault.column].kind : CellKind::Mark;
    // Drop-downs already open on selection through currentChanged, so only typed cells are opened
    // here.
    if (kind != CellKind::Vat && kind != CellKind::Choice)
        edit(currentIndex(), EditKeyPressed, nullptr);
}

void ListGrid::setMarkedCodes(const QStringList &codes)
{
    m_marked = codes;
    m_model->refreshAll();
}

void ListGrid::toggleMark()
{
    const int row = currentRowOrFirst();
    const QString code = m_model->text(row, 0);
    // removeOne returns false when the code was not marked, so one call both unmarks a marked code
    // and chooses to mark the rest; an empty code changes nothing.
    if (!code.isEmpty() && !m_marked.removeOne(code))
        m_marked.append(code);
    m_model->refreshAll();
    const QModelIndex current = currentIndex();
    // The cursor moves down one row and keeps its column, so repeated toggles mark a run of rows.
    if (row + 1 < m_model->rowCount())
        selectCell(row + 1, current.isValid() ? current.column() : 0);
}

void ListGrid::markAll()
{
    for (const QString &code : m_model->columnTexts(0)) {
        // Codes already marked keep their place; new ones are appended in row order.
        if (!code.isEmpty() && !m_marked.contains(code))
            m_marked.append(code);
    }
    m_model->refreshAll();
}

TabExport ListGrid::exportContent(const QString &title, const QList<int> &columns) const
{
    TabExport content;
    content.addLine({title});
    content.addLine();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStringList fields;
        // Columns come in export order, so they may be reordered, repeated or left out.
        for (int column : columns)
            fields.append(m_model->text(row, column));
        content.addLine(fields);
    }
    return content;
}

} // namespace Talirex
