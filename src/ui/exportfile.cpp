/*
 * Lets the user choose the file for an export, then writes the export there. askExportPath
 * converts the suite's "Label|pattern" filter to Qt's notation and takes a default suffix from its
 * first pattern. It then shows the save dialog, or hands the request to the interceptor kept in
 * one process-wide static, and asks before replacing an existing file. writeExportFile reports a
 * failed write in a message box, and exportToFile runs the two steps in that order.
 */
#include "ui/exportfile.h"

#include "ui/messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// A function-local static built on first use. It starts as an empty std::function, which tests
// false, so dialogs are shown until an interceptor is set.
SaveDialogInterceptor &interceptor()
{
    static SaveDialogInterceptor current;
    return current;
}

std::optional<QString> showSaveDialog(QWidget *parent, const SaveDialogRequest &request)
{
    if (interceptor())
        return interceptor()(request);
    // The overwrite question is asked afterwards, through the suite's
    // message box, once the suffix is known.
    const QString path = QFileDialog::getSaveFileName(
        parent, request.title, request.directory, request.filter, nullptr, QFileDialog::DontConfirmOverwrite);
    // The Qt dialog returns an empty string on Cancel.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

void setSaveDialogInterceptor(SaveDialogInterceptor newInterceptor)
{
    interceptor() = std::move(newInterceptor);
}

QString qtFileFilter(const QString &suiteFilter)
{
    const QStringList parts = suiteFilter.split(u'|');
    QStringList filters;
    // The parts come in label/pattern pairs, and a trailing label without a pattern is dropped.
    // For example, "Text|*.txt;*.csv|All|*.*" gives "Text (*.txt *.csv);;All (*.*)", and an empty
    // filter gives an empty string.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        filters.append(parts[i] + u" ("_s + patterns.join(u' ') + u')');
    }
    return filters.join(u";;"_s);
}

QString filterSuffix(const QString &suiteFilter)
{
    const QStringList parts = suiteFilter.split(u'|');
    if (parts.size() < 2)
        return {};
    // Only the first pattern of the first filter counts: "*.txt;*.csv" gives "txt". A pattern with
    // no dot, or with a wildcard after the dot such as "*.*", gives no suffix.
    const QString pattern = parts[1].section(u';', 0, 0).trimmed();
    const qsizetype dot = pattern.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const QString suffix = pattern.mid(dot + 1);
    return suffix.contains(u'*') || suffix.contains(u'?') ? QString() : suffix;
}

std::optional<QString> askExportPath(QWidget *parent, const QString &title, const QString &suiteFilter,
                                     const QString &directory)
{
    const SaveDialogRequest request{title, qtFileFilter(suiteFilter), directory, filterSuffix(suiteFilter)};
    std::optional<QString> path = showSaveDialog(parent, request);
    // An empty path from an interceptor also counts as Cancel.
    if (!path || path->isEmpty())
        return std::nullopt;
    if (!request.defaultSuffix.isEmpty() && QFileInfo(*path).suffix().isEmpty())
        *path += u'.' + request.defaultSuffix;
    // This check runs after the suffix is added, so a typed "report" asks about "report.txt".
    if (QFileInfo::exists(*path)) {
        const QString question
            = u"Soubor %1 již existuje.\r\nChcete jej nahradit?"_s.arg(QDir::toNativeSeparators(*path));
        if (showMessage(parent, question, title, MessageIcon::Warning, QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::No)
            != QMessageBox::Yes)
            return std::nullopt;
    }
    return path;
}

bool writeExportFile(QWidget *parent, const QString &path, const TabExport &content)
{
    QString reason;
    if (writeTabExport(path, content, &reason))
        return true;
    showMessage(parent, u"Nebylo možné zapsat data\r\n%1\r\n%2"_s.arg(QDir::toNativeSeparators(path), reason),
                u"Chyba při zápisu do souboru"_s, MessageIcon::Error);
    return false;
}

ExportOutcome exportToFile(QWidget *parent, const QString &title, const QString &suiteFilter,
                           const TabExport &content, const QString &directory)
{
    const std::optional<QString> path = askExportPath(parent, title, suiteFilter, directory);
    if (!path)
        return ExportOutcome::Cancelled;
    return writeExportFile(parent, *path, content) ? ExportOutcome::Written : ExportOutcome::Failed;
}

} // namespace Talirex
