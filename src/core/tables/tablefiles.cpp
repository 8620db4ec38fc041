#include "core/tables/tablefiles.h"

#include "core/files/sharedfile.h"
#include "core/records/filelimits.h"
#include "core/records/money.h"
#include "core/tables/tablerecords.h"
#include "core/text/numbertext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

QString tableFilePath(const QString &tablesFolder, const TableName &name, const QString &extension)
{
    return tablesFolder + name.padded() + extension;
}

double accountTotal(const QString &path, bool skipHeader)
{
    SharedFile file(path);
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
    for (qsizetype at = 0; at + ItemRecord::Size <= bytes.size(); at += ItemRecord::Size)
        sum += ItemRecord::fromBytes(bytes.sliced(at, ItemRecord::Size)).lineTotal();
    return sum.value();
}

QStringList filesMatching(const QString &pathPrefix, const QString &suffix)
{
    const qsizetype slash = pathPrefix.lastIndexOf(u'/');
    const QString directory = slash < 0 ? u"."_s : pathPrefix.left(slash + 1);
    const QString namePattern = pathPrefix.mid(slash + 1) + u'*' + suffix;
    const QDir dir(directory);
    QStringList paths;
    const QStringList names
        = dir.entryList({namePattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names)
        paths.append(dir.filePath(name));
    return paths;
}

QList<TableListEntry> listTableFiles(const QString &tablesFolder, const QString &extension)
{
    const bool skipHeader = extension == QStringView(TableFile::ClosedExt);
    QList<TableListEntry> entries;
    const QStringList paths = filesMatching(tablesFolder, extension);
    for (const QString &path : paths) {
        TableListEntry entry;
        const QString name = QFileInfo(path).fileName();
        entry.caption = name.left(name.size() - extension.size());
        entry.total = accountTotal(path, skipHeader);
        entry.totalText = moneyText(entry.total);
        entries.append(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const TableListEntry &a, const TableListEntry &b) {
        const int folded = a.caption.compare(b.caption, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.caption < b.caption;
    });
    return entries;
}

TableLists readTableLists(const QString &tablesFolder)
{
    return {listTableFiles(tablesFolder, QString::fromUtf16(TableFile::OpenExt)),
            listTableFiles(tablesFolder, QString::fromUtf16(TableFile::ClosedExt))};
}

} // namespace Talirex
