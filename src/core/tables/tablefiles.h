#pragma once

#include "core/tables/tablename.h"

#include <QList>
#include <QString>

namespace Talirex {

// Files of the "Stoly" directory, one set per table name: path = folder
// path + padded name + extension ("12   .stl").
namespace TableFile {
inline constexpr char16_t OpenExt[] = u".stl"; // open table: item records
inline constexpr char16_t ClosedExt[] = u".stc"; // closed, unpaid account
inline constexpr char16_t SplitBackupExt[] = u".stt";
inline constexpr char16_t SplitWorkExt[] = u".tmp";
} // namespace TableFile

QString tableFilePath(const QString &tablesFolder, const TableName &name, const QString &extension);

// Sum of count x unit price of every complete item record, optionally after
// the 36-byte account header. Opened for reading while others may only read;
// a missing file or one that a register holds gives 0.
double accountTotal(const QString &path, bool skipHeader);

struct TableListEntry {
    QString caption; // file name without extension: the padded table name
    double total = 0;
    QString totalText; // money text of the total
};

// The entries of one list of the register's selection page: every file
// matching tablesFolder + "*" + extension with its total, sorted by caption.
QList<TableListEntry> listTableFiles(const QString &tablesFolder, const QString &extension);

struct TableLists {
    QList<TableListEntry> openTables; // "*.stl"
    QList<TableListEntry> unpaidAccounts; // "*.stc", totals without the header
};
TableLists readTableLists(const QString &tablesFolder);

// The files matching pathPrefix + "*" + suffix. The prefix is a directory
// path with its trailing "/" or, when that was stored without it, a
// directory plus the start of the file names.
QStringList filesMatching(const QString &pathPrefix, const QString &suffix);

} // namespace Talirex
