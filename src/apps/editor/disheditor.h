#pragma once

#include "apps/editor/editorsupport.h"
#include "core/files/filefingerprint.h"
#include "core/menu/vatchoices.h"
#include "ui/mainwindow.h"

#include <optional>

namespace Talirex {

class ListGrid;
class MaterialEditor;
class ProgressDialog;
class SettingsStore;
struct StartupSettings;

// The menu, jidla.nrm, as a grid the manager edits: code, name, price, VAT,
// group and the mark of a dish with a recipe. Nothing is written until the
// list is saved, and then only jidla.nrm (recipes are saved by the recipe
// editor). The raw-material editor lives beside it for the whole run.
class DishEditor : public MainWindow
{
    Q_OBJECT
public:
    // progress: the program's progress window, which shows the steps of
    // loading, checking and saving; none without it.
    DishEditor(SettingsStore &store, const StartupSettings &startup, ProgressDialog *progress = nullptr,
               QWidget *parent = nullptr);
    ~DishEditor() override;

    ListGrid *grid() const { return m_grid; }
    MaterialEditor *materialEditor() const { return m_materials; }
    QString normsFolder() const { return m_normsFolder; }
    QString dishesPath() const;

    // The first load of both lists, once the user is let in.
    void initialize();

    void setRecipeHook(DishRecipeHook hook) { m_recipe = std::move(hook); }
    // The groups dialog unless set otherwise.
    void setSelectionChooser(SelectionChooser chooser) { m_chooseSelection = std::move(chooser); }

    void loadList();
    void reload(); // asks first
    // Asks whether to sort, checks and saves; false when nothing was written.
    bool save();
    void exportList();
    void openMaterials();
    void loadMarks();
    void saveMarks();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void openRecipe(int row);

    QString m_normsFolder;
    bool m_useVat;
    VatChoices m_vat;
    ProgressDialog *m_progress;
    ListGrid *m_grid;
    MaterialEditor *m_materials;
    FileFingerprint m_loaded;
    // Why the file was not read whole when it was loaded.
    std::optional<QString> m_loadProblem;
    DishRecipeHook m_recipe;
    SelectionChooser m_chooseSelection;
};

} // namespace Talirex
