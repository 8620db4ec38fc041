/*
 * Builds table file paths and the register's table lists. Each matching file becomes an entry
 * holding its caption, the total of its item records, and that total as money text. Entries are
 * then sorted by caption. The tables folder acts as a path prefix: the part after its last slash
 * must begin every listed name.
 */
#include "core/tables/tablefiles.h"

#include "core/files/folderfiles.h"
#include "core/files/sharedfile.h"
#include "core/records/filelimits.h"
#include "core/records/money.h"
#include "core/tables/tablerecords.h"
#include "core/text/numbertext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

QString tableFilePath(const QString &tablesFolder, const TableName &name, const QString &extension)
{
    // Parts are joined as given, so the folder must end in its separator or be the intended name
    // prefix.
    return tablesFolder + name.padded() + extension;
}

double accountTotal(const QString &path, bool skipHeader)
{
    SharedFile file(path);
    // A file that cannot be opened, is oversized or fails to read totals 0, like an empty table.
    if (file.open(FileAccess::Read, FileSharing::OthersMayOnlyRead) != OpenOutcome::Opened)
        return 0;
    // A file far beyond any table's size is not read: it totals nothing.
    if (file.sizeWhenOpened() > FileLimit::Table)
        return 0;
    // In one read: the lists total every table at each refresh.
    const std::optional<QByteArray> all = file.readWhole(skipHeader ? AccountHeader::Size : 0);
    if (!all)
        return 0;
    MoneySum sum;
    const QByteArrayView bytes(*all);
    // Closed accounts are read past their AccountHeader. Only whole 32-byte records are summed: 70
    // bytes give records at 0 and 32, and the last 6 bytes are skipped.
    for (qsizetype at = 0; at + ItemRecord::Size <= bytes.size(); at += ItemRecord::Size)
        sum += ItemRecord::fromBytes(bytes.sliced(at, ItemRecord::Size)).lineTotal();
    return sum.value();
}

namespace {

// Where a path prefix points: the directory to read, with its separator
// ("" for the working directory), and the start every name must have.
struct PathPrefix {
    QString directory;
    QString nameStart;
};

PathPrefix splitPathPrefix(const QString &pathPrefix)
{
    const qsizetype slash = pathPrefix.lastIndexOf(u'/');
    // Without a slash, lastIndexOf gives -1, so the directory is empty and the whole prefix is the
    // name start; "/t/12" splits into "/t/" and "12".
    return {pathPrefix.left(slash + 1), pathPrefix.mid(slash + 1)};
}

// As the pattern nameStart + "*" + suffix, without regard to case.
bool nameMatches(const QString &name, const QString &nameStart, QStringView suffix)
{
    // The size check keeps the start and suffix from overlapping: with start "ab" and suffix "bc",
    // "abc" does not match.
    return name.size() >= nameStart.size() + suffix.size() && name.startsWith(nameStart, Qt::CaseInsensitive)
           && name.endsWith(suffix, Qt::CaseInsensitive);
}

TableListEntry listEntry(const QString &directory, const QString &name, QStringView extension)
{
    TableListEntry entry;
    entry.caption = name.left(name.size() - extension.size());
    // Only closed-account files carry a header to skip.
    entry.total = accountTotal(directory + name, extension == QStringView(TableFile::ClosedExt));
    entry.totalText = moneyText(entry.total);
    return entry;
}

void sortByCaption(QList<TableListEntry> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const TableListEntry &a, const TableListEntry &b) {
        // Captions compare without case first; captions differing only in case fall back to exact
        // comparison, so their order is fixed.
        const int folded = a.caption.compare(b.caption, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.caption < b.caption;
    });
}

} // namespace

QStringList filesMatching(const QString &pathPrefix, const QString &suffix)
{
    const PathPrefix prefix = splitPathPrefix(pathPrefix);
    QStringList paths;
    for (const QString &name : regularFileNames(prefix.directory)) {
        if (nameMatches(name, prefix.nameStart, suffix))
            paths.append(prefix.directory + name);
    }
    return paths;
}

QList<TableListEntry> listTableFiles(const QString &tablesFolder, const QString &extension)
{
    const PathPrefix prefix = splitPathPrefix(tablesFolder);
    QList<TableListEntry> entries;
    for (const QString &name : regularFileNames(prefix.directory)) {
        if (nameMatches(name, prefix.nameStart, extension))
            entries.append(listEntry(prefix.directory, name, extension));
    }
    sortByCaption(entries);
    return entries;
}

// Both lists from one reading of the folder.
TableLists readTableLists(const QString &tablesFolder)
{
    const PathPrefix prefix = splitPathPrefix(tablesFolder);
    TableLists lists;
    for (const QString &name : regularFileNames(prefix.directory)) {
        // A name matching the open extension is not tested for the closed one, so each file lands
        // in at most one list.
        if (nameMatches(name, prefix.nameStart, TableFile::OpenExt))
            lists.openTables.append(listEntry(prefix.directory, name, TableFile::OpenExt));
        else if (nameMatches(name, prefix.nameStart, TableFile::ClosedExt))
            lists.unpaidAccounts.append(listEntry(prefix.directory, name, TableFile::ClosedExt));
    }
    sortByCaption(lists.openTables);
    sortByCaption(lists.unpaidAccounts);
    return lists;
}

} // namespace Talirex
