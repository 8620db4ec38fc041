/*
 * Main window of the dish editor: it loads jidla.nrm into a ListGrid, marks each dish that has
 * recipe lines in njidla.nrm, and writes the grid back to jidla.nrm only on save. initialize loads
 * the materials list first and then the dishes. loadList records the file's fingerprint and any
 * read problem; save checks the rows, passes both to confirmSaveOver, and on a good write
 * refreshes the fingerprint and clears the problem. Recipe editing and selection choosing go
 * through hooks that callers can replace; selections of marked codes live in the norms folder.
 */
#include "apps/editor/disheditor.h"

#include "apps/editor/listgrid.h"
#include "apps/editor/materialeditor.h"
#include "core/records/menufile.h"
#include "core/records/normfile.h"
#include "core/records/selectionfile.h"
#include "core/settings/workplacesettings.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"
#include "ui/groupsdialog.h"
#include "ui/messagebox.h"
#include "ui/progressdialog.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QSet>

namespace Talirex {

using namespace Qt::StringLiterals;

namespace {

// Eight columns in DishColumn order; the price caption depends on useVat, and with useVat false
// the VAT column carries the same flag the two trailing unnamed mark columns always carry.
ListGridSetup dishGridSetup(bool useVat, const VatChoices &vat)
{
    ListGridSetup setup;
    setup.columns = {
        {u"Kód"_s, 35, CellKind::Masked, u"9999;1;."_s},
        {u"Název"_s, 0, CellKind::Name, {}},
        {useVat ? u"Cena s DPH"_s : u"Cena"_s, 80, CellKind::Price, u"00000,00;1; "_s},
        {u"DPH"_s, 40, CellKind::Vat, {}, !useVat},
        {u"Skupina"_s, 80, CellKind::Choice, {}},
        {u"+"_s, 10, CellKind::Mark, {}},
        {{}, 0, CellKind::Mark, {}, true},
        {{}, 0, CellKind::Mark, {}, true},
    };
    setup.normalizeCode = normalizedDishCode;
    setup.vat = vat;
    setup.choices = dishGroupNames();
    setup.nameColumn = DishColumn::Name;
    setup.centredCode = true;
    return setup;
}

} // namespace

// These initializers run in member declaration order, which puts m_useVat and m_vat before the
// grid and the material editor that read them.
DishEditor::DishEditor(SettingsStore &store, const StartupSettings &startup, ProgressDialog *progress,
                       QWidget *parent)
    : MainWindow(u"Editor jídel %s"_s, parent),
      m_normsFolder(startup.directoryPath(DirectoryRole::Normy)),
      m_useVat(readUseVat(store)),
      m_vat(VatChoices::fromSettings(store)),
      m_progress(progress),
      m_grid(new ListGrid(dishGridSetup(m_useVat, m_vat), this)),
      m_materials(new MaterialEditor(m_normsFolder, m_useVat, m_vat, m_progress, this))
{
    setObjectName(u"dishEditor"_s);
    setCentralWidget(m_grid);
    setStatusHint(m_grid, u"Ctrl+Ins - Přidat položku | Ctrl+Del  - Odebrat položku"_s);
    buildMenus();
    connect(m_grid, &ListGrid::markCellOpened, this, &DishEditor::openRecipe);
    // Called with a dish code; njidla.nrm is searched on each call, and a code that does not parse
    // as a number becomes 0.
    m_grid->setMarkOfCode(DishColumn::Recipe, [this](const QString &code) {
        const auto lines = findDishNorm(m_normsFolder + u"njidla.nrm"_s, quint16(code.toUInt()));
        return lines && !lines->isEmpty();
    });
    // The default chooser; setSelectionChooser can replace it, and the dialog stays parented to
    // this window.
    auto *groups = new GroupsDialog(this);
    m_chooseSelection
        = [this, groups](const QString &caption) { return groups->choose(m_normsFolder, caption); };
    resize(760, 520);
}

DishEditor::~DishEditor() = default;

QString DishEditor::dishesPath() const
{
    return m_normsFolder + u"jidla.nrm"_s;
}

void DishEditor::buildMenus()
{
    // Window shortcut context keeps each key bound only while this window is active; an empty key
    // sequence adds the action with no shortcut.
    auto add = [this](QMenu *menu, const QString &caption, const QKeySequence &key, auto slot) {
        QAction *action = menu->addAction(caption, this, slot);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };
    QMenu *file = menuBar()->addMenu(u"&Soubor"_s);
    // F3 reloads after confirmReload asks; F2 runs the full save.
    add(file, u"&Načíst"_s, Qt::Key_F3, [this] { reload(); });
    add(file, u"&Uložit"_s, Qt::Key_F2, [this] { save(); });
    add(file, u"&Export"_s, {}, [this] { exportList(); });
    file->addAction(u"&Import"_s)->setEnabled(false);
    add(file, u"&Konec"_s, {}, [this] { close(); });
    QMenu *edit = menuBar()->addMenu(u"&Editace"_s);
    add(edit, u"&Přidat položku"_s, QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { m_grid->insertRow(); });
    add(edit, u"&Odebrat položku"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete),
        [this] { m_grid->deleteRow(); });
    add(edit, u"Kopírovat"_s, QKeySequence(Qt::CTRL | Qt::Key_C), [this] { m_grid->copyRow(); });
    add(edit, u"Vložit"_s, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { m_grid->pasteRow(); });
    add(edit, u"&Suroviny"_s, {}, [this] { openMaterials(); });
    QMenu *groups = menuBar()->addMenu(u"Sku&piny"_s);
    add(groups, u"&Načti skupiny"_s, QKeySequence(Qt::CTRL | Qt::Key_L), [this] { loadMarks(); });
    add(groups, u"&Ulož skupiny"_s, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveMarks(); });
    // Insert toggles the mark of the current row, Ctrl+N clears all marks by setting an empty
    // list.
    add(groups, u"&Označit"_s, Qt::Key_Insert, [this] { m_grid->toggleMark(); });
    add(groups, u"Označit &vše"_s, QKeySequence(Qt::CTRL | Qt::Key_A), [this] { m_grid->markAll(); });
    add(groups, u"&Zrušit označení"_s, QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { m_grid->setMarkedCodes({}); });
    QMenu *sort = menuBar()->addMenu(u"Seřa&zení"_s);
    add(sort, u"Dle kódů"_s, Qt::Key_F5, [this] { m_grid->sortBy(DishColumn::Code, SortKind::Numeric); });
    add(sort, u"Dle názvů"_s, Qt::Key_F6, [this] { m_grid->sortBy(DishColumn::Name, SortKind::Text); });
    QMenu *find = menuBar()->addMenu(u"&Hledat"_s);
    add(find, u"&Kód"_s, Qt::Key_F7, [this] { m_grid->findCode(); });
    add(find, u"Název"_s, Qt::Key_F8,
        [this] { m_grid->findText(DishColumn::Name, u"Hledání dle názvu"_s, false); });
    add(find, u"Cenu"_s, Qt::Key_F9,
        [this] { m_grid->findText(DishColumn::Price, u"Hledání dle ceny"_s, true); });
    QMenu *print = menuBar()->addMenu(u"&Tisk"_s);
    print->addAction(u"&Jídelníček"_s)->setEnabled(false);
}

void DishEditor::initialize()
{
    // The materials list is loaded before the dishes.
    m_materials->loadList();
    loadList();
}

void DishEditor::loadList()
{
    QList<QStringList> rows;
    {
        // The note lives only inside this block, so the progress window has its caption back
        // before the grid is filled and any warning appears.
        ProgressNote note(m_progress, u"Načítám soubor jídel"_s);
        // The fingerprint is taken before the read; save compares it with the file on disk to ask
        // about changes made elsewhere.
        m_loaded = FileFingerprint::of(dishesPath());
        const RecordsRead<Dish> read = loadDishes(dishesPath());
        m_loadProblem = listReadProblem(dishesPath(), read, FileLimit::Menu);
        note.setText(u"Procházím soubor norem"_s);
        note.setPosition(50);
        // Only norms with at least one line count as a recipe.
        QSet<quint16> withRecipe;
        for (const DishNorm &norm : enumerateDishNorms(m_normsFolder + u"njidla.nrm"_s).records) {
            if (!norm.lines.isEmpty())
                withRecipe.insert(norm.dish);
        }
        for (const Dish &dish : read.records)
            rows.append(dishRowTexts(dish, m_vat, withRecipe.contains(dish.code)));
        note.setPosition(100);
    }
    m_grid->setRows(rows);
    if (m_loadProblem)
        reportListReadProblem(this, *m_loadProblem);
}

void DishEditor::reload()
{
    if (confirmReload(this))
        loadList();
}

bool DishEditor::save()
{
    // Cancel stops before anything changes; Yes sorts the grid in place, and the sort stays even
    // if the check or write below fails.
    const QMessageBox::StandardButton sort = askSortBeforeSave(this);
    if (sort == QMessageBox::Cancel)
        return false;
    if (sort == QMessageBox::Yes)
        m_grid->sortBy(DishColumn::Code, SortKind::Numeric);
    QList<Dish> dishes;
    {
        ProgressNote note(m_progress, u"Kontroluji záznamy jídel"_s);
        const QList<QStringList> rows = m_grid->rows();
        // On a bad row the progress shows how far the check got, e.g. row 5 of 20 gives 25, and
        // the grid shows the fault; nothing is written.
        if (const std::optional<RowFault> fault = checkDishRows(rows, m_vat, m_useVat)) {
            note.setPosition(fault->row * 100 / int(rows.size()));
            m_grid->showFault(*fault, u"Kontrola položek.."_s);
            return false;
        }
        note.setPosition(100);
        for (const QStringList &row : rows)
            dishes.append(dishFromRow(row, m_vat, m_useVat));
    }
    // Asked only after every row passed the check.
    if (!confirmSaveOver(this, dishesPath(), m_loaded, m_loadProblem))
        return false;
    ProgressNote note(m_progress, u"Ukládám soubor jídel"_s);
    const FileWriteResult result = saveDishes(dishesPath(), dishes);
    if (!result.ok()) {
        reportWriteFailure(this, dishesPath(), result);
        return false;
    }
    // After a good write the new fingerprint and the cleared problem stop the next save asking
    // again.
    m_loaded = FileFingerprint::of(dishesPath());
    m_loadProblem.reset();
    return true;
}

void DishEditor::exportList()
{
    // The VAT column is exported only when VAT is in use.
    QList<int> columns{DishColumn::Code, DishColumn::Name, DishColumn::Price};
    if (m_useVat)
        columns.append(DishColumn::Vat);
    columns.append({DishColumn::Group, DishColumn::Recipe});
    exportGrid(this, m_progress, *m_grid, u"Seznam jídel"_s, columns);
}

void DishEditor::openMaterials()
{
    m_materials->setGeometry(geometry());
    m_materials->exec();
}

void DishEditor::openRecipe(int row)
{
    const int code = parseInteger(trimTrailingSpaces(m_grid->text(row, DishColumn::Code))).value_or(0);
    // Rows whose code is empty, not a number or not above zero, and any row while no recipe hook
    // is set, do nothing.
    if (code <= 0 || !m_recipe)
        return;
    const double price = parseDecimal(m_grid->text(row, DishColumn::Price)).value_or(0);
    const std::optional<RecipeOutcome> outcome = m_recipe(code, m_grid->text(row, DishColumn::Name), price);
    bool hasRecipe = false;
    // With an outcome, the grid takes the returned price and the mark follows its line count; when
    // cancelled, the mark is read again from njidla.nrm and the price is left as it was.
    if (outcome) {
        m_grid->setText(row, DishColumn::Price, moneyText(outcome->price));
        hasRecipe = outcome->lineCount > 0;
    } else {
        const auto lines = findDishNorm(m_normsFolder + u"njidla.nrm"_s, quint16(code));
        hasRecipe = lines && !lines->isEmpty();
    }
    m_grid->setText(row, DishColumn::Recipe, hasRecipe ? u"1"_s : QString());
}

void DishEditor::loadMarks()
{
    if (!m_chooseSelection)
        return;
    const std::optional<QString> name = m_chooseSelection(u"Načíst"_s);
    if (!name)
        return;
    // A selection with unreadable lines is still applied: the codes before them are marked, after
    // the warning.
    const RecordsRead<QString> read = loadSelection(selectionPath(m_normsFolder, *name));
    if (!read.isWhole())
        showMessage(this,
                    u"Výběr %1 obsahuje nečitelné řádky.\r\nNačteny jsou jen kódy před nimi."_s.arg(*name),
                    u"Načíst"_s, MessageIcon::Warning);
    m_grid->setMarkedCodes(read.records);
}

void DishEditor::saveMarks()
{
    if (!m_chooseSelection)
        return;
    const std::optional<QString> name = m_chooseSelection(u"Uložit"_s);
    if (!name)
        return;
    const QString path = selectionPath(m_normsFolder, *name);
    // The question is asked only when the existing selection is not read whole, with No as the
    // default; any answer but Yes keeps the old file.
    if (!loadSelection(path).isWhole()
        && showMessage(this,
                       u"Výběr %1 obsahuje nečitelné řádky.\r\nPřepsat jej označenými jídly?"_s.arg(*name),
                       u"Uložit"_s, MessageIcon::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    const FileWriteResult result = saveSelection(path, m_grid->markedCodes());
    if (!result.ok())
        reportWriteFailure(this, path, result);
}

void DishEditor::closeEvent(QCloseEvent *event)
{
    // Asked on every close, whether or not the grid was changed.
    if (showMessage(this, u"Provedené změny nebudou uloženy.\r\nOpravdu ukončit?"_s, u"Žádost o ukončení"_s,
                    MessageIcon::Warning, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace Talirex
