/*
 * Implements the staff grid and the dialog that edits the staff file. The constructor reads the
 * file with readFileForEditing, passes the records through a StaffList into StaffRows, and hands
 * them to StaffModel, which serves them to a QTableView. Each column has its own delegate, and the
 * rights and password cells open dialogs through DialogCellDelegate. Closing by any route reaches
 * done(). done() first commits an open cell editor, then finish() asks whether to save, rebuilds a
 * StaffList with staffListFromRows and writes it with saveStaff. A damaged or unreadable file sets
 * m_readOnly, which blocks every edit path and skips the save.
 */
#include "staffeditor.h"

#include "core/records/editedfile.h"
#include "staffdialogs.h"
#include "ui/keyaction.h"
#include "ui/maskedcelldelegate.h"
#include "ui/messagebox.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The rights and password cells open their dialogs instead of an editor.
class DialogCellDelegate : public QStyledItemDelegate
{
public:
    // Parented to the editor, so it is deleted with it; one instance serves both the Rights and
    // Password columns.
    DialogCellDelegate(StaffEditor *editor)
        : QStyledItemDelegate(editor),
          m_editor(editor)
    {
    }

    // Returning nullptr tells the view there is no inline editor. The dialog is started by a
    // zero-delay timer, so it runs after the view has finished its own edit handling. Only the row
    // number is captured, and editRights/editPassword check it against rowCount again. Every
    // column other than Rights goes to the password dialog, because this delegate is set only on
    // those two columns.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int row = index.row();
        StaffEditor *editor = m_editor;
        if (index.column() == StaffModel::Rights)
            QTimer::singleShot(0, editor, [editor, row] { editor->editRights(row); });
        else
            QTimer::singleShot(0, editor, [editor, row] { editor->editPassword(row); });
        return nullptr;
    }

private:
    StaffEditor *m_editor;
};

} // namespace

void StaffModel::setRows(const QList<StaffRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void StaffModel::insertStaffRow(int row, const StaffRow &staffRow)
{
    // Out-of-range positions are clamped, so row 7 in a 3-row list appends at 3 and a negative row
    // inserts at the top.
    row = std::clamp(row, 0, int(m_rows.size()));
    beginInsertRows({}, row, row);
    m_rows.insert(row, staffRow);
    endInsertRows();
}

void StaffModel::removeStaffRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // The last remaining row is never removed. It is blanked to a default StaffRow instead, so the
    // grid always keeps one row to type into.
    if (m_rows.size() == 1) {
        m_rows[0] = {};
        Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void StaffModel::setRights(int row, quint16 rights)
{
    // No bounds check here; the callers editRights and editPassword validate the row first.
    m_rows[row].rights = rights;
    Q_EMIT dataChanged(index(row, Rights), index(row, Rights));
}

void StaffModel::setPassword(int row, const QString &password)
{
    m_rows[row].password = password;
    Q_EMIT dataChanged(index(row, Password), index(row, Password));
}

int StaffModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StaffModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StaffModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const StaffRow &row = m_rows.at(index.row());
    // A row equal to a default StaffRow counts as empty, so its rights and password cells show
    // blank rather than letters or "chybí".
    const bool empty = row == StaffRow{};
    switch (index.column()) {
    case Name:
        return row.name;
    case BirthNumber:
        return row.birthNumber;
    case Code:
        return row.code;
    case Rights:
        // The edit role gives the raw number (for example "65"), while the display role gives the
        // letters from rightsText.
        if (role == Qt::EditRole)
            return QString::number(row.rights);
        return empty ? QString() : rightsText(row.rights);
    case Password:
        if (empty)
            return QString();
        // Only whether a password exists is shown, never the password itself.
        return row.password.isEmpty() ? u"chybí"_s : u"nastaveno"_s;
    }
    return {};
}

bool StaffModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    StaffRow &row = m_rows[index.row()];
    const QString text = value.toString();
    switch (index.column()) {
    case Name:
        // Input is cut silently to the field sizes: 255 characters for the name, 10 for the birth
        // number, 1 for the code.
        row.name = text.left(255);
        break;
    case BirthNumber:
        row.birthNumber = text.left(10);
        break;
    case Code:
        row.code = text.left(1);
        break;
    // Rights and Password are not set through setData; they change only through
    // setRights/setPassword after a dialog. Returning false tells the view nothing was stored.
    default:
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant StaffModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList headers = {u"Jméno"_s, u"Rod.číslo"_s, u"Kód"_s, u"Práva"_s, u"Heslo"_s};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers.value(section);
    return {};
}

Qt::ItemFlags StaffModel::flags(const QModelIndex &index) const
{
    // Every cell is editable, including rights and password, so the view calls the delegate's
    // createEditor for them too.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void StaffModel::reorderRows(const QList<int> &order)
{
    // The sorting in the base class hands its computed row order here, to be applied to m_rows.
    applyRowOrder(m_rows, order);
}

StaffEditor::StaffEditor(const QString &staffPath, QWidget *parent)
    : QDialog(parent),
      m_path(staffPath),
      m_model(new StaffModel(this)),
      m_grid(new QTableView(this))
{
    setWindowTitle(u"Editace zaměstnanců"_s);
    // A missing file gives an empty editor; one that cannot be read in full
    // is shown read-only, so that saving never drops the staff not shown.
    const EditedFileRead<Employee> read = readFileForEditing(staffPath, readStaffRecords);
    StaffList list;
    for (const Employee &person : read.read.records)
        list.put(person);
    QList<StaffRow> rows = staffRows(list);
    // A missing or empty file still shows one blank row to type into.
    if (rows.isEmpty())
        rows.append(StaffRow{});
    m_model->setRows(rows);

    m_grid->setObjectName(u"staffGrid"_s);
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(16);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->setItemDelegateForColumn(StaffModel::BirthNumber,
                                     new MaskedCellDelegate(u"9999999999;1;?"_s, this));
    m_grid->setItemDelegateForColumn(StaffModel::Code, new MaskedCellDelegate(u"A"_s, this));
    auto *dialogs = new DialogCellDelegate(this);
    m_grid->setItemDelegateForColumn(StaffModel::Rights, dialogs);
    m_grid->setItemDelegateForColumn(StaffModel::Password, dialogs);
    m_grid->setColumnWidth(StaffModel::BirthNumber, 80);
    m_grid->setColumnWidth(StaffModel::Code, 30);
    m_grid->setColumnWidth(StaffModel::Rights, 80);
    m_grid->setColumnWidth(StaffModel::Password, 60);
    m_grid->horizontalHeader()->setStretchLastSection(false);

    auto *menu = new QMenuBar(this);
    // Each action sits in the menu bar and on the dialog itself with WidgetWithChildrenShortcut,
    // so its key works wherever focus is inside the dialog, including the grid.
    const auto addItem = [&](const QString &text, const QKeySequence &key, auto slot) {
        QAction *action = menu->addAction(text);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    // Closing, like Esc, ends in done(), where saving is asked.
    addItem(u"Konec"_s, Qt::Key_F2, [this] { close(); });
    addItem(u"Vložit řádek"_s, Qt::Key_Insert, [this] { insertRow(); });
    addItem(u"Odstranit řádek"_s, Qt::Key_Delete, [this] { deleteRow(); });
    addItem(u"Seřadit (dle jména)"_s, Qt::Key_F5, [this] { sortByName(); });

    auto *status = new QLabel(u"INS-Vložit nový záznam  DEL-Odstranit  ESC-Ukončení"_s, this);
    status->setObjectName(u"staffStatus"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(m_grid);
    layout->addWidget(status);
    resize(520, 360);
    // Rows are sorted by name before the read-only check, so a read-only list is shown sorted as
    // well.
    sortByName();
    m_grid->setCurrentIndex(m_model->index(0, StaffModel::Name));

    // Read-only mode is applied after the grid is built. NoEditTriggers stops inline editing, and
    // m_readOnly stops the menu actions and the rights and password dialogs.
    if (read.state == EditedFileState::Damaged || read.state == EditedFileState::Unreadable) {
        m_readOnly = true;
        setWindowTitle(windowTitle() + u" (jen pro čtení)"_s);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        const QString problem = read.state == EditedFileState::Damaged
                                    ? u"Soubor zaměstnanců %1 je poškozen: konec souboru nelze přečíst."_s
                                    : u"Soubor zaměstnanců %1 nelze přečíst: "_s + read.error;
        showMessage(
            this,
            problem.arg(staffPath)
                + u"\r\nSeznam se zobrazí jen pro čtení a soubor se nepřepíše.\r\nPředchozí obsah bývá v souboru personal.bkp."_s,
            u"Varování"_s, MessageIcon::Warning);
    }
}

int StaffEditor::currentRow() const
{
    // With no current index the view reports row -1, which is clamped to 0, so Insert then adds at
    // the top.
    return std::max(0, m_grid->currentIndex().row());
}

void StaffEditor::insertRow()
{
    if (m_readOnly)
        return;
    // A widget on the current cell means an editor is open there; changing rows underneath it is
    // refused.
    if (m_grid->indexWidget(m_grid->currentIndex()))
        return; // a cell is being edited
    const int row = currentRow();
    // The new row goes above the current one, and editing opens at once in its Code cell.
    m_model->insertStaffRow(row, newStaffRow());
    const QModelIndex code = m_model->index(row, StaffModel::Code);
    m_grid->setCurrentIndex(code);
    m_grid->edit(code);
}

void StaffEditor::deleteRow()
{
    if (m_readOnly)
        return;
    if (m_grid->indexWidget(m_grid->currentIndex()))
        return; // a cell is being edited
    const int row = currentRow();
    if (row >= m_model->rowCount())
        return;
    // No is the default button, so Enter alone does not delete.
    if (showMessage(this, u"Opravdu odstranit?"_s, u"Odstranění "_s + m_model->rows().at(row).name,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        m_model->removeStaffRow(row);
}

void StaffEditor::sortByName()
{
    m_model->sortRows(StaffModel::Name, SortKind::Text);
}

void StaffEditor::editRights(int row)
{
    if (m_readOnly || row < 0 || row >= m_model->rowCount())
        return;
    // Only an accepted dialog yields a value; Cancel leaves the stored rights as they were.
    if (const std::optional<quint16> rights = RightsDialog::ask(this, m_model->rows().at(row).rights))
        m_model->setRights(row, *rights);
}

void StaffEditor::editPassword(int row)
{
    if (m_readOnly || row < 0 || row >= m_model->rowCount())
        return;
    if (const std::optional<QString> password = PasswordDialog::ask(this))
        m_model->setPassword(row, *password);
}

bool StaffEditor::finish()
{
    if (m_readOnly)
        return true;
    // Answering No closes without saving, so true is returned.
    if (showMessage(this, u"Uložit změny?"_s, u"Seznam zaměstnanců"_s, MessageIcon::Question,
                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return true;
    const QList<StaffRow> &rows = m_model->rows();
    int stoppedAt = -1;
    // For each row with a duplicate code, the callback asks the user; Yes means the row is
    // ignored. When no list is produced, stoppedAt names the row where building stopped.
    const std::optional<StaffList> list = staffListFromRows(
        rows,
        [&](int row) {
            return showMessage(this, u"Chcete ignorovat řádek \"%1\"?"_s.arg(rows.at(row).name),
                               u"Nalezen duplicitní kód"_s, MessageIcon::Question,
                               QMessageBox::Yes | QMessageBox::No)
                   == QMessageBox::Yes;
        },
        &stoppedAt);
    if (!list) {
        // The cursor is moved to the stopping row's code, and false keeps the dialog open for
        // correction.
        m_grid->setCurrentIndex(m_model->index(stoppedAt, StaffModel::Code));
        return false;
    }
    // A failed write is reported, but the dialog still closes.
    if (!saveStaff(*list, m_path))
        showMessage(this, u"Nebylo možné zapsat do souboru!"_s, u"Varování"_s, MessageIcon::Warning);
    return true;
}

void StaffEditor::done(int result)
{
    // m_finished ensures the save question is asked once; a later done() call goes straight to
    // QDialog::done.
    if (!m_finished) {
        // The cell being edited counts as typed.
        const QModelIndex current = m_grid->currentIndex();
        // The open editor's text is written to the model first, so a value still being typed when
        // Esc or F2 is pressed is saved too.
        if (QWidget *cellEditor = m_grid->indexWidget(current))
            m_grid->itemDelegateForIndex(current)->setModelData(cellEditor, m_model, current);
        if (!finish())
            return;
        m_finished = true;
    }
    QDialog::done(result);
}

void StaffEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The name column is refitted after every resize.
    fitNameColumn();
}

void StaffEditor::fitNameColumn()
{
    // The sum of the fixed widths set in the constructor is 250. For example, a 500-pixel viewport
    // gives the name column 246, and it never goes below 40.
    const int others = 80 + 30 + 80 + 60;
    m_grid->setColumnWidth(StaffModel::Name, std::max(40, m_grid->viewport()->width() - others - 4));
}

} // namespace Talirex
