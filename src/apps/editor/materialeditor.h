#pragma once

#include "apps/editor/editorsupport.h"
#include "core/files/filefingerprint.h"
#include "core/menu/vatchoices.h"
#include "core/records/materialfile.h"

#include <QDialog>

namespace Talirex {

class ListGrid;
class ProgressDialog;

// The raw materials, suroviny.nrm, as a grid: code, name, unit, price per
// unit, VAT and the mark of a composite raw material (one with a recipe of
// its own in nsurov.nrm). It lives for the whole run: shown modally from the
// dish editor, hidden again when closed, and its rows, saved or not, are
// what the recipe editor looks raw materials up in.
class MaterialEditor : public QDialog
{
    Q_OBJECT
public:
    MaterialEditor(const QString &normsFolder, bool useVat, const VatChoices &vat,
                   ProgressDialog *progress = nullptr, QWidget *parent = nullptr);

    ListGrid *grid() const { return m_grid; }
    QString materialsPath() const;

    // The rows as records, saved or not; rows without a code are left out.
    // `mark` is 1 for a composite raw material and 0 otherwise.
    QList<RawMaterial> currentMaterials() const;

    void setRecipeHook(MaterialRecipeHook hook) { m_recipe = std::move(hook); }

    // Reads the list and the composite marks anew.
    void loadList();
    void reload(); // asks first
    enum class SaveOutcome { Saved, Cancelled, NotSaved };
    // Asks whether to sort, checks and saves. Cancelled: the sort question
    // was cancelled; NotSaved: a fault, a refused overwrite or a failed write.
    SaveOutcome save();
    void exportList();

public Q_SLOTS:
    // The close query.
    void reject() override;

private:
    void buildMenus();
    void openRecipe(int row);

    QString m_normsFolder;
    bool m_useVat;
    VatChoices m_vat;
    ProgressDialog *m_progress;
    ListGrid *m_grid;
    FileFingerprint m_loaded;
    // Why the file was not read whole when it was loaded.
    std::optional<QString> m_loadProblem;
    MaterialRecipeHook m_recipe;
};

} // namespace Talirex
