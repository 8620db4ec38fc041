#pragma once

#include "core/files/filefingerprint.h"
#include "core/files/filerewrite.h"
#include "core/records/materialcode.h"

#include <QString>

class QWidget;

#include <functional>
#include <optional>

namespace Talirex {

class ProgressDialog;

// What the recipe editor gives back: the item's price as it stands after
// editing, and its recipe lines. Nothing when it was cancelled.
struct RecipeOutcome {
    double price = 0;
    int lineCount = 0;
};
using DishRecipeHook
    = std::function<std::optional<RecipeOutcome>(int code, const QString &name, double price)>;
using MaterialRecipeHook = std::function<std::optional<RecipeOutcome>(const MaterialCode &code,
                                                                      const QString &name, double price)>;

// Asks for a saved selection's name; the caption is "Uložit" or "Načíst".
using SelectionChooser = std::function<std::optional<QString>(const QString &caption)>;

// The progress window shows the text of a step while it lives.
class ProgressNote
{
public:
    ProgressNote(ProgressDialog *progress, const QString &text);
    ~ProgressNote();
    ProgressNote(const ProgressNote &) = delete;
    ProgressNote &operator=(const ProgressNote &) = delete;
    void setText(const QString &text);
    void setPosition(int percent);

private:
    ProgressDialog *m_progress;
};

// Before a list is written over its file: when the file changed since it
// was loaded, asks whether to overwrite it. True to go on.
bool confirmOverwriteIfChanged(QWidget *parent, const QString &path, const FileFingerprint &loaded,
                               const QString &caption);
// "Nebylo možné zapsat data" with the reason.
void reportWriteFailure(QWidget *parent, const QString &path, const FileWriteResult &result);

} // namespace Talirex
