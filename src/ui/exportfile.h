#pragma once

#include "core/files/tabexport.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace Talirex {

// Choosing the file of an export and writing it.

// What the save dialog is asked: its title, the filter in Qt's notation, the
// folder it opens in and the suffix a name without one gets.
struct SaveDialogRequest {
    QString title;
    QString filter;
    QString directory;
    QString defaultSuffix;
};

// While an interceptor is set no dialog is shown: it gets each request and
// returns the path the user "chose", or nothing for Cancel (tests answer the
// dialog so). An empty function shows dialogs again.
using SaveDialogInterceptor = std::function<std::optional<QString>(const SaveDialogRequest &)>;
void setSaveDialogInterceptor(SaveDialogInterceptor interceptor);

// Filters in the notation "Label|pattern|Label|pattern" (patterns joined by
// ";") in Qt's notation "Label (pattern pattern);;Label (pattern)".
QString qtFileFilter(const QString &suiteFilter);
// The extension of the first filter's first pattern: "txt" for "*.txt".
QString filterSuffix(const QString &suiteFilter);

// Shows the save dialog. A name without a suffix gets the filter's; when the
// file exists the user is asked whether to replace it, and No cancels.
// Nothing means cancelled.
std::optional<QString> askExportPath(QWidget *parent, const QString &title, const QString &suiteFilter,
                                     const QString &directory = {});

// Writes the export as the file's whole content; a failure is shown in a
// message box ("Nebylo možné zapsat data", the file and the reason) and the
// file keeps its old content.
bool writeExportFile(QWidget *parent, const QString &path, const TabExport &content);

enum class ExportOutcome { Written, Cancelled, Failed };

// The dialog and the write in one, for exports built before asking.
ExportOutcome exportToFile(QWidget *parent, const QString &title, const QString &suiteFilter,
                           const TabExport &content, const QString &directory = {});

} // namespace Talirex
