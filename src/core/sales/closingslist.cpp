#include "core/sales/closingslist.h"

#include "core/text/datetimeformat.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The files whose path is the folder text followed by their name: the
// folder text need not end with a separator ("/data/Out" + "put.out").
struct FolderText {
    QString directory;
    QString namePrefix;

    explicit FolderText(const QString &outputFolder)
    {
        const qsizetype slash = outputFolder.lastIndexOf(u'/');
        directory = slash < 0 ? u"."_s : outputFolder.left(slash + 1);
        namePrefix = outputFolder.mid(slash + 1);
    }

    // Every "*.out" file: the name after the prefix and its information.
    template<typename Visit>
    void forEachSalesFile(Visit visit) const
    {
        const QFileInfoList files = QDir(directory).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &info : files) {
            const QString name = info.fileName();
            if (!name.startsWith(namePrefix) || !name.endsWith(u".out"_s, Qt::CaseInsensitive))
                continue;
            visit(name.mid(namePrefix.size()), info);
        }
    }
};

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
    FolderText(outputFolder).forEachSalesFile([&](const QString &name, const QFileInfo &info) {
        if (options.leaveOut && options.leaveOut(name))
            return;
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
    if (journal)
        closings.prepend(*journal);
    return closings;
}

QStringList salesFilesWrittenAfter(const QString &outputFolder, const QDateTime &since)
{
    QStringList found;
    FolderText(outputFolder).forEachSalesFile([&](const QString &name, const QFileInfo &info) {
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
