/*
 * Closes the takings by renaming the journal to the first free closing name for the day. It then
 * maps the rename's outcome to a status and a Czech message. Only after a rename does it date the
 * closing file by now and put an empty journal back for the registers.
 */
#include "core/sales/takingsclosing.h"

#include "core/files/fileroutines.h"
#include "core/files/sharedfile.h"
#include "core/sales/closingslist.h"

using namespace Qt::StringLiterals;

namespace Talirex {

TakingsClosing closeTakings(const QString &outputFolder, const QDateTime &now)
{
    TakingsClosing result;
    const QString journal = outputFolder + JournalFileName;
    const FreeNameRename renamed
        = renameToFreeName(journal, outputFolder, closingFileStem(now.date()), ClosingFileExt);
    result.closingPath = renamed.path;
    switch (renamed.outcome) {
    case OpenOutcome::Opened:
        result.status = TakingsClosing::Status::Closed;
        break;
    case OpenOutcome::NotFound:
        result.status = TakingsClosing::Status::NoJournal;
        result.message = u"Tržby nebyly odvedeny: soubor tržeb neexistuje.\r\n"_s + journal;
        return result;
    case OpenOutcome::SharingViolation:
        result.status = TakingsClosing::Status::JournalInUse;
        result.message = u"Tržby nebyly odvedeny: soubor tržeb právě zapisuje pokladna.\r\n"
                         "Zkuste to prosím za chvíli znovu."_s;
        return result;
    case OpenOutcome::Failed:
        result.status = TakingsClosing::Status::Failed;
        result.message = (renamed.path.isEmpty() ? u"Tržby nebyly odvedeny:\r\n"_s
                                                 : u"Uzávěrka nemusí být trvale uložena:\r\n"_s)
                         + journal + u"\r\n"_s + renamed.errorText;
        // A failed rename leaves no path and returns here, with the journal untouched. With a
        // path, the journal was renamed but something still went wrong, so the closing is dated
        // and the journal recreated all the same.
        if (renamed.path.isEmpty())
            return result;
        break;
    }
    setFileDateTime(result.closingPath, now);
    ensureFileExists(journal);
    return result;
}

} // namespace Talirex
