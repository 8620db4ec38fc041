/*
 * Lists the sales files of the output folder. forEachSalesFile yields each "*.out" name relative
 * to the folder text. listClosings turns those names into dated entries and keeps the journal
 * apart, and salesFilesWrittenAfter filters them by last-write time.
 */
#include "core/sales/closingslist.h"

#include "core/tables/tablefiles.h"
#include "core/text/datetimeformat.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Every "*.out" file whose path is the folder text followed by its name
// (the text need not end with a separator: "/data/Out" + "put.out"): the
// name after the folder text, and the file's information.
template<typename Visit>
void forEachSalesFile(const QString &outputFolder, Visit visit)
{
    // The part of the folder text after its last '/' is a prefix of every file name. "/data/Out"
    // gives 3, so "Output.out" yields "put.out"; "/data/Output/" gives 0.
    const qsizetype prefixSize = outputFolder.size() - (outputFolder.lastIndexOf(u'/') + 1);
    for (const QString &path : filesMatching(outputFolder, u".out"_s)) {
        const QFileInfo info(path);
        visit(info.fileName().mid(prefixSize), info);
    }
}

bool isJournalName(const QString &fileName)
{
    return fileName.compare(JournalFileName, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ClosingEntry::dateText() const
{
    return isJournal ? u"Neuzavřeno"_s : czechShortDate(writtenAt.date());
}

QString ClosingEntry::timeText() const
{
    return isJournal ? u"!"_s : czechLongTime(writtenAt.time());
}

QList<ClosingEntry> listClosings(const QString &outputFolder, const ClosingsListOptions &options)
{
    QList<ClosingEntry> closings;
    std::optional<ClosingEntry> journal;
    forEachSalesFile(outputFolder, [&](const QString &name, const QFileInfo &info) {
        if (options.leaveOut && options.leaveOut(name))
            return;
        // Any case variant of the journal's name is kept out of the closings, but only the exact
        // name with content becomes the journal entry.
        if (!isJournalName(name))
            closings.append({name, info.lastModified(), false});
        else if (options.withJournal && name == JournalFileName && info.size() > 0)
            journal = ClosingEntry{name, info.lastModified(), true};
    });
    std::sort(closings.begin(), closings.end(), [](const ClosingEntry &a, const ClosingEntry &b) {
        if (a.writtenAt != b.writtenAt)
            return a.writtenAt > b.writtenAt;
        return a.fileName < b.fileName;
    });
    // The journal is added after sorting, so it stays first whatever its time.
    if (journal)
        closings.prepend(*journal);
    return closings;
}

QStringList salesFilesWrittenAfter(const QString &outputFolder, const QDateTime &since)
{
    QStringList found;
    forEachSalesFile(outputFolder, [&](const QString &name, const QFileInfo &info) {
        // The comparison is strictly later: a file written exactly at since is left out.
        if (info.lastModified() > since)
            found.append(name);
    });
    found.sort();
    return found;
}

QString closingFileStem(QDate day)
{
    return czechShortDate(day);
}

} // namespace Talirex
