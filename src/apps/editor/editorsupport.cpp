/*
 * Dialog steps shared by the editor's lists: a scoped progress note, the questions asked before a
 * reload or save, and the messages for a damaged load or a failed write. confirmSaveOver asks the
 * short-list question first and the changed-file question second; No to either stops the save.
 * exportGrid asks for a target file and writes the grid's export content there under a progress
 * note.
 */
#include "apps/editor/editorsupport.h"

#include "apps/editor/listgrid.h"
#include "core/sales/damagemessage.h"
#include "ui/exportfile.h"
#include "ui/messagebox.h"
#include "ui/progressdialog.h"

#include <QDir>

namespace Talirex {

using namespace Qt::StringLiterals;

ProgressNote::ProgressNote(ProgressDialog *progress, const QString &text)
    : m_progress(progress)
{
    // Without a progress window every member of the note does nothing.
    if (!m_progress)
        return;
    // Caption and visibility are kept so the destructor can put back the state this note found.
    m_caption = m_progress->windowTitle();
    m_wasVisible = m_progress->isVisible();
    m_progress->setPosition(0);
    m_progress->setWindowTitle(text);
    m_progress->show();
}

ProgressNote::~ProgressNote()
{
    if (!m_progress)
        return;
    // A window that was visible before stays visible, so an enclosing note or the start-up window
    // keeps showing.
    m_progress->setWindowTitle(m_caption);
    if (!m_wasVisible)
        m_progress->hide();
}

void ProgressNote::setText(const QString &text)
{
    if (m_progress)
        m_progress->setWindowTitle(text);
}

void ProgressNote::setPosition(int percent)
{
    if (m_progress)
        m_progress->setPosition(percent);
}

bool confirmOverwriteIfChanged(QWidget *parent, const QString &path, const FileFingerprint &loaded,
                               const QString &caption)
{
    // An unchanged file asks nothing.
    if (FileFingerprint::of(path) == loaded)
        return true;
    const QString question
        = u"Soubor %1 byl od načtení změněn jiným programem.\r\n"
          u"Přepsat jej? (Ne: nic se neuloží, změny souboru lze načíst klávesou F3.)"_s.arg(
              QDir::toNativeSeparators(path));
    // No is the default button, so Enter does not overwrite.
    return showMessage(parent, question, caption, MessageIcon::Warning, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::No)
           == QMessageBox::Yes;
}

QString damagedListText(const QString &path, qint64 position)
{
    // The position is inserted as a plain decimal number.
    return u"Byly zjištěny nesrovnalosti v datech.\r\nSoubor:%1 (%2)\r\nNačteny jsou jen záznamy před nimi."_s
        .arg(QDir::toNativeSeparators(path), QString::number(position));
}

void reportListReadProblem(QWidget *parent, const QString &problem)
{
    showMessage(parent, problem, damagedDataCaption(), MessageIcon::Warning);
}

bool confirmOverwriteOfShortList(QWidget *parent, const QString &problem, const QString &caption)
{
    const QString question = problem
                             + u"\r\nSeznam nebyl načten celý. Uložením se soubor nahradí jen tím, co seznam"
                               u" obsahuje.\r\nPřesto uložit?"_s;
    return showMessage(parent, question, caption, MessageIcon::Warning, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::No)
           == QMessageBox::Yes;
}

void reportWriteFailure(QWidget *parent, const QString &path, const FileWriteResult &result)
{
    // A file held by another program gets a fixed text; every other failure shows the error the
    // writer reported.
    const QString reason = result.outcome == FileWriteResult::Outcome::InUse
                               ? u"Soubor používá jiný program."_s
                               : result.error;
    showMessage(parent, u"Nebylo možné zapsat data\r\n%1\r\n%2"_s.arg(QDir::toNativeSeparators(path), reason),
                u"Chyba při zápisu do souboru"_s, MessageIcon::Error);
}

bool confirmReload(QWidget *parent)
{
    return showMessage(parent, u"Obnovit data ze souboru?"_s, u"Editace norem"_s, MessageIcon::Question,
                       QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

QMessageBox::StandardButton askSortBeforeSave(QWidget *parent)
{
    return showMessage(parent, u"Před uložením je dobré data seřadit dle kódů\r\nChcete je seřadit?"_s,
                       u"Editace - uložení"_s, MessageIcon::Question,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

bool confirmSaveOver(QWidget *parent, const QString &path, const FileFingerprint &loaded,
                     const std::optional<QString> &loadProblem)
{
    const QString caption = u"Editace - uložení"_s;
    // Without a load problem only the changed-file question can stop the save.
    if (loadProblem && !confirmOverwriteOfShortList(parent, *loadProblem, caption))
        return false;
    return confirmOverwriteIfChanged(parent, path, loaded, caption);
}

void exportGrid(QWidget *parent, ProgressDialog *progress, const ListGrid &grid, const QString &title,
                const QList<int> &columns)
{
    const std::optional<QString> path
        = askExportPath(parent, u"Exportovat do souboru"_s, u"Textový soubor (*.txt)|*.txt"_s);
    // Cancelling the file choice exports nothing and shows no progress.
    if (!path)
        return;
    ProgressNote note(progress, u"Exportuji data"_s);
    writeExportFile(parent, *path, grid.exportContent(title, columns));
    note.setPosition(100);
}

} // namespace Talirex
