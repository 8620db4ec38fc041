/*
 * Shows the raw-material list from suroviny.nrm in a ListGrid and derives each row's composite
 * mark from the norm blocks in nsurov.nrm. loadList reads both files, remembers a fingerprint of
 * the list file and any read problem, and fills the grid. save checks the rows, passes that
 * fingerprint and problem to confirmSaveOver, writes the file, then takes a new fingerprint and
 * clears the problem. openRecipe hands one row's code, name and price to the recipe hook and
 * writes back the price and mark it returns. currentMaterials turns the live grid rows into
 * records, so the recipe editor sees edits that are not yet saved.
 */
#include "apps/editor/materialeditor.h"

#include "apps/editor/listgrid.h"
#include "apps/editor/listgridmodel.h"
#include "core/records/normfile.h"
#include "core/text/numbertext.h"
#include "core/text/programversion.h"
#include "core/text/textroutines.h"
#include "ui/messagebox.h"

#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QVBoxLayout>

namespace Talirex {

using namespace Qt::StringLiterals;

namespace {

// Each entry gives a header, a width, a cell kind and an input mask. A fifth value appears only on
// the VAT column, where it is !useVat, and on the two headerless mark columns, where it is true.
ListGridSetup materialGridSetup(bool useVat, const VatChoices &vat)
{
    ListGridSetup setup;
    setup.columns = {
        {u"Kód"_s, 60, CellKind::Masked, u"LL0999999;1;."_s},
        {u"Název"_s, 0, CellKind::Name, {}},
        {u"Jednotka"_s, 50, CellKind::Choice, {}},
        {useVat ? u"Cena s DPH/jed"_s : u"Cena/jed"_s, 85, CellKind::Price, u"000000,00;1; "_s},
        {u"DPH"_s, 40, CellKind::Vat, {}, !useVat},
        {u"+"_s, 10, CellKind::Mark, {}},
        {{}, 0, CellKind::Mark, {}, true},
        {{}, 0, CellKind::Mark, {}, true},
    };
    // Typed codes go through normalizedMaterialCode. The unit column offers materialUnitNames as
    // its choices, and a row without a name is not accepted.
    setup.normalizeCode = normalizedMaterialCode;
    setup.vat = vat;
    setup.choices = materialUnitNames();
    setup.nameColumn = MaterialColumn::Name;
    setup.nameRequired = true;
    return setup;
}

} // namespace

// The grid is built from the same useVat and vat the editor keeps, so materialFromRow, which later
// reads rows with m_vat and m_useVat, sees the same layout the grid was given.
MaterialEditor::MaterialEditor(const QString &normsFolder, bool useVat, const VatChoices &vat,
                               ProgressDialog *progress, QWidget *parent)
    : QDialog(parent),
      m_normsFolder(normsFolder),
      m_useVat(useVat),
      m_vat(vat),
      m_progress(progress),
      m_grid(new ListGrid(materialGridSetup(useVat, vat), this))
{
    setObjectName(u"materialEditor"_s);
    setWindowTitle(programCaption(u"Suroviny %s"_s));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    auto *status = new QStatusBar(this);
    status->addWidget(new QLabel(u"Ins - Přidat položku | Del  - Odebrat položku"_s, status));
    layout->addWidget(status);
    buildMenus();
    // Opening a mark cell goes to openRecipe for that row, which is how a recipe is reached from
    // this list.
    connect(m_grid, &ListGrid::markCellOpened, this, &MaterialEditor::openRecipe);
    // A code counts as composite only when nsurov.nrm holds a block for it with at least one line.
    // A missing block gives an empty optional and so no mark.
    m_grid->setMarkOfCode(MaterialColumn::Composite, [this](const QString &code) {
        const auto lines = findMaterialNorm(m_normsFolder + u"nsurov.nrm"_s, MaterialCode::fromText(code));
        return lines && !lines->isEmpty();
    });
    resize(640, 480);
}

void MaterialEditor::buildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    // Each action is also added to the dialog with a window-wide shortcut context, so its key
    // works from anywhere in the window and not only while the menu is open.
    auto add = [this](QMenu *menu, const QString &caption, const QKeySequence &key, auto slot) {
        QAction *action = menu->addAction(caption, this, slot);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    QMenu *file = bar->addMenu(u"&Soubor"_s);
    add(file, u"&Načíst"_s, Qt::Key_F3, [this] { reload(); });
    add(file, u"&Uložit"_s, Qt::Key_F2, [this] { save(); });
    add(file, u"Export"_s, {}, [this] { exportList(); });
    // Konec goes through reject(), so leaving by the menu asks about saving just like closing the
    // window.
    add(file, u"&Konec"_s, {}, [this] { reject(); });
    QMenu *edit = bar->addMenu(u"&Editace"_s);
    add(edit, u"Kopírovat"_s, QKeySequence(Qt::CTRL | Qt::Key_C), [this] { m_grid->copyRow(); });
    add(edit, u"Vložit"_s, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { m_grid->pasteRow(); });
    add(edit, u"Přidat položku"_s, Qt::Key_Insert, [this] { m_grid->insertRow(); });
    add(edit, u"Odebrat položku"_s, Qt::Key_Delete, [this] { m_grid->deleteRow(); });
    QMenu *sort = bar->addMenu(u"Seřa&zení"_s);
    add(sort, u"Dle kódů"_s, Qt::Key_F5, [this] { m_grid->sortBy(MaterialColumn::Code, SortKind::Numeric); });
    add(sort, u"Dle názvů"_s, Qt::Key_F6, [this] { m_grid->sortBy(MaterialColumn::Name, SortKind::Text); });
    QMenu *find = bar->addMenu(u"&Hledat"_s);
    add(find, u"&Kód"_s, Qt::Key_F7, [this] { m_grid->findCode(); });
    add(find, u"Název"_s, Qt::Key_F8,
        [this] { m_grid->findText(MaterialColumn::Name, u"Hledání dle názvu"_s, false); });
}

QString MaterialEditor::materialsPath() const
{
    return m_normsFolder + u"suroviny.nrm"_s;
}

// The mark comes only from whether the Composite cell has text. An empty-code row is skipped, so a
// half-typed new row never reaches the recipe editor.
QList<RawMaterial> MaterialEditor::currentMaterials() const
{
    QList<RawMaterial> materials;
    for (const QStringList &row : m_grid->rows()) {
        if (row.value(MaterialColumn::Code).isEmpty())
            continue;
        RawMaterial material = materialFromRow(row, m_vat, m_useVat);
        material.mark = row.value(MaterialColumn::Composite).isEmpty() ? 0 : 1;
        materials.append(material);
    }
    return materials;
}

// The list file is fingerprinted before it is read, and the fingerprint is later handed to
// confirmSaveOver. The inner block ends the progress note before the grid is filled and before any
// read problem is shown.
void MaterialEditor::loadList()
{
    QList<QStringList> rows;
    {
        ProgressNote note(m_progress, u"Načítám soubor surovin"_s);
        m_loaded = FileFingerprint::of(materialsPath());
        const RecordsRead<RawMaterial> read = loadMaterials(materialsPath());
        // A partly read file still fills the grid with the records that were read. The problem is
        // kept so it can be shown after the rows and passed on when saving.
        m_loadProblem = listReadProblem(materialsPath(), read, FileLimit::Materials);
        note.setText(u"Procházím normy surovin"_s);
        note.setPosition(50);
        // Codes whose norm block has lines. Each material row is marked when its code text is in
        // this set, as materialRowTexts is told.
        QSet<QString> composites;
        for (const MaterialNorm &norm : enumerateMaterialNorms(m_normsFolder + u"nsurov.nrm"_s).records) {
            if (!norm.lines.isEmpty())
                composites.insert(norm.material.text());
        }
        for (const RawMaterial &material : read.records)
            rows.append(materialRowTexts(material, m_vat, composites.contains(material.codeText())));
        note.setPosition(100);
    }
    m_grid->setRows(rows);
    if (m_loadProblem)
        reportListReadProblem(this, *m_loadProblem);
}

void MaterialEditor::reload()
{
    if (confirmReload(this))
        loadList();
}

// Yes sorts by code before checking, No saves in the grid's present order, and Cancel stops before
// anything is checked or written.
MaterialEditor::SaveOutcome MaterialEditor::save()
{
    const QMessageBox::StandardButton sort = askSortBeforeSave(this);
    if (sort == QMessageBox::Cancel)
        return SaveOutcome::Cancelled;
    if (sort == QMessageBox::Yes)
        m_grid->sortBy(MaterialColumn::Code, SortKind::Numeric);
    QList<RawMaterial> materials;
    {
        ProgressNote note(m_progress, u"Kontroluji záznamy norem"_s);
        const QList<QStringList> rows = m_grid->rows();
        // On a faulty row the progress bar moves to that row's share of the list, so row 30 of 120
        // shows 25. The grid then shows the fault and nothing is written.
        if (const std::optional<RowFault> fault = checkMaterialRows(rows, m_vat, m_useVat)) {
            note.setPosition(fault->row * 100 / int(rows.size()));
            m_grid->showFault(*fault, u"Kontrola položek"_s);
            return SaveOutcome::NotSaved;
        }
        note.setPosition(100);
        // Once the check passes, every row is converted and none are left out, unlike in
        // currentMaterials.
        for (const QStringList &row : rows)
            materials.append(materialFromRow(row, m_vat, m_useVat));
    }
    // confirmSaveOver receives the fingerprint and the load problem from the last load or save. A
    // refusal leaves the file untouched.
    if (!confirmSaveOver(this, materialsPath(), m_loaded, m_loadProblem))
        return SaveOutcome::NotSaved;
    ProgressNote note(m_progress, u"Ukládám soubor surovin"_s);
    const FileWriteResult result = saveMaterials(materialsPath(), materials);
    if (!result.ok()) {
        reportWriteFailure(this, materialsPath(), result);
        return SaveOutcome::NotSaved;
    }
    // After a successful write the fingerprint is retaken from the new file and the old read
    // problem is dropped. The next save is then weighed against what this save wrote.
    m_loaded = FileFingerprint::of(materialsPath());
    m_loadProblem.reset();
    return SaveOutcome::Saved;
}

// The composite column is always exported. The VAT column is exported only when prices are kept
// with VAT.
void MaterialEditor::exportList()
{
    QList<int> columns{MaterialColumn::Code, MaterialColumn::Name, MaterialColumn::Unit,
                       MaterialColumn::Price};
    if (m_useVat)
        columns.append(MaterialColumn::Vat);
    columns.append(MaterialColumn::Composite);
    exportGrid(this, m_progress, *m_grid, u"Seznam surovin"_s, columns);
}

// Yes runs the row check first, so a fault is shown without the sort question and the window stays
// open. No closes without writing. Cancelling the sort question returns Cancelled, which is not
// NotSaved, so the window still closes unsaved.
void MaterialEditor::reject()
{
    if (showMessage(this, u"Chcete uložit změny?"_s, u"Suroviny - konec"_s, MessageIcon::Question,
                    QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        if (const std::optional<RowFault> fault = checkMaterialRows(m_grid->rows(), m_vat, m_useVat)) {
            m_grid->showFault(*fault, u"Kontrola položek"_s);
            return;
        }
        // A failed write keeps the window open, with the changes still in it.
        if (save() == SaveOutcome::NotSaved)
            return;
    }
    QDialog::accept();
}

// The code needs at least two leading characters and a positive number after them. "AB12" gives
// mid(2) "12" and opens the recipe, while "AB" or "AB0" returns at once. Nothing happens when no
// recipe hook is set.
void MaterialEditor::openRecipe(int row)
{
    const QString code = m_grid->text(row, MaterialColumn::Code);
    if (code.size() <= 2 || parseInteger(trimTrailingSpaces(code.mid(2))).value_or(0) <= 0 || !m_recipe)
        return;
    const QString remembered = m_grid->text(row, MaterialColumn::Composite);
    // Marked before the recipe editor opens: a composite is never picked into its own recipe.
    m_grid->setText(row, MaterialColumn::Composite, u"1"_s);
    // A price that cannot be parsed is passed on as 0.
    const double price = parseDecimal(m_grid->text(row, MaterialColumn::Price)).value_or(0);
    const std::optional<RecipeOutcome> outcome
        = m_recipe(MaterialCode::fromText(code), m_grid->text(row, MaterialColumn::Name), price);
    // No outcome means the recipe editor refused to open or was closed without saving, so the mark
    // goes back to what it was.
    if (!outcome) {
        m_grid->setText(row, MaterialColumn::Composite, remembered);
        return;
    }
    // A saved recipe gives back the price the recipe editor ended with and its line count. Zero
    // lines clears the composite mark.
    m_grid->setText(row, MaterialColumn::Price, moneyText(outcome->price));
    m_grid->setText(row, MaterialColumn::Composite, outcome->lineCount > 0 ? u"1"_s : QString());
}

} // namespace Talirex
