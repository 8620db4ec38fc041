#pragma once

#include "core/files/filefingerprint.h"
#include "core/files/filerewrite.h"
#include "core/records/materialcode.h"
#include "core/records/recordsread.h"

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

#include <functional>
#include <optional>

namespace Talirex {

class ListGrid;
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

// The progress window shows the text of a step on its caption line while
// it lives; then the window has its caption, and is shown or hidden, as
// before (the start-up window goes on saying "Inicializace").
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
    QString m_caption;
    bool m_wasVisible = false;
};

// Before a list is written over its file: when the file changed since it
// was loaded, asks whether to overwrite it. True to go on.
bool confirmOverwriteIfChanged(QWidget *parent, const QString &path, const FileFingerprint &loaded,
                               const QString &caption);
// "Byly zjištěny nesrovnalosti v datech." naming the file and the position.
QString damagedListText(const QString &path, qint64 position);
// Why a list came back short: damaged partway, beyond its size limit, or
// held by another program (or unreadable). Nothing when it was read whole.
template<typename Record>
std::optional<QString> listReadProblem(const QString &path, const RecordsRead<Record> &read, qint64 maxBytes)
{
    if (!read.isWhole())
        return read.reason == oversizedFileText(path) ? read.reason : damagedListText(path, read.damagedAt);
    if (read.records.isEmpty())
        return sharedFileProblem(path, maxBytes);
    return std::nullopt;
}
// Shows the problem of a list just loaded, titled "Poškozená data!".
void reportListReadProblem(QWidget *parent, const QString &problem);
// Before a list that was not read whole is written over its file: asks,
// No being the default. True to go on.
bool confirmOverwriteOfShortList(QWidget *parent, const QString &problem, const QString &caption);
// "Nebylo možné zapsat data" with the reason.
void reportWriteFailure(QWidget *parent, const QString &path, const FileWriteResult &result);

// The steps both lists of the editor share:
// F3 "Obnovit data ze souboru?"; true to load again.
bool confirmReload(QWidget *parent);
// "Chcete je seřadit?" before a save: Yes, No or Cancel.
QMessageBox::StandardButton askSortBeforeSave(QWidget *parent);
// Before a checked list is written over its file: the questions about a
// list that was not read whole and about a file changed since it was
// loaded. True to go on.
bool confirmSaveOver(QWidget *parent, const QString &path, const FileFingerprint &loaded,
                     const std::optional<QString> &loadProblem);
// "Exportovat do souboru": the grid's columns to a text file the user picks.
void exportGrid(QWidget *parent, ProgressDialog *progress, const ListGrid &grid, const QString &title,
                const QList<int> &columns);

} // namespace Talirex
