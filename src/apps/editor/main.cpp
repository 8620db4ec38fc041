// editor: the menu, raw materials and recipes.

#include "disheditor.h"
#include "materialeditor.h"
#include "recipeeditor.h"
#include "ui/programstart.h"

#include <QApplication>

using namespace Talirex;
using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // When prepare() fails, main returns the start object's exit code before any window is built.
    ProgramStart start({.name = u"editor"_s, .shellClient = SuiteProgram::Editor});
    if (!start.prepare())
        return start.exitCode();

    DishEditor window(start.settings(), start.startupSettings(), start.progress());
    // The recipe editor reads the material editor's live grid through currentMaterials, so unsaved
    // material rows are already offered in recipes.
    MaterialEditor *materials = window.materialEditor();
    // One recipe editor for the run: its margin coefficient keeps what was typed.
    RecipeEditor recipes(
        window.normsFolder(), [materials] { return materials->currentMaterials(); }, &window);
    // Both hooks capture recipes by reference, so they call the one stack object declared above.
    window.setRecipeHook([&recipes](int code, const QString &name, double price) {
        return recipes.editDishRecipe(code, name, price);
    });
    materials->setRecipeHook([&recipes](const MaterialCode &code, const QString &name, double price) {
        return recipes.editMaterialRecipe(code, name, price);
    });
    if (!start.handOver(&window))
        return start.exitCode();

    // initialize runs only after handOver accepted the window.
    window.initialize();
    return start.run();
}
