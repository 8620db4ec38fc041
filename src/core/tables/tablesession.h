#pragma once

#include "core/files/sharedfile.h"
#include "core/tables/tablename.h"
#include "core/tables/tablerecords.h"

#include <QString>

#include <memory>
#include <optional>

namespace Talirex {

// The open-table file of the table a register shows. The register holds it
// for reading and writing while others may only read, so one table is
// served by one register at a time. Every confirmed line is appended and on
// the disk before the waiter sees it as stored.
class TableSession
{
public:
    explicit TableSession(QString tablesFolder);

    enum class LoadOutcome {
        Loaded,
        HeldElsewhere, // another register has the table open
        BadName, // the name cannot be a table's file name
        Failed,
    };
    // Creates the table's file when missing and holds it. Nothing is held
    // unless it is loaded.
    LoadOutcome load(const QString &name);
    bool loadTableFile(const QString &name) { return load(name) == LoadOutcome::Loaded; }
    // The complete item records of the held file, in order.
    RecordsRead<ItemRecord> readItems();
    bool isHeld() const { return m_file && m_file->isOpen(); }
    TableName tableName() const { return m_tableName; }
    QString filePath() const;

    // Appends the record at the end of the file and syncs it. On failure
    // the file is left as it was and false returned ("Chyba zapisu").
    bool appendItem(const ItemRecord &record);

    // In-place corrections of line n (1 = first). Each change is synced.
    std::optional<ItemRecord> readItemAt(int line);
    bool writeItemAt(int line, const ItemRecord &record);
    // Removes the line and moves the following lines up to close the gap,
    // by replacing the file as a whole.
    bool removeItemAt(int line);

    // Leaving the table: the file is released, and deleted when it holds no line.
    void leave();
    // Releases the file without deleting it (renaming closes it first).
    void release();

    enum class RenameOutcome {
        Renamed,
        Unchanged, // same name, or a name of spaces only
        NameTaken, // an open table or an unpaid account of that name exists
        MoveFailed, // the file could not be moved (held elsewhere)
    };
    // Moves the released table's file to the new name. The caller reopens
    // the table (under the new name when renamed, else the old one).
    RenameOutcome renameTo(const QString &newName);

    static bool isUsableTableName(const QString &name);

private:
    QString pathFor(const TableName &name, const char16_t *extension) const;

    QString m_tablesFolder;
    TableName m_tableName;
    std::unique_ptr<SharedFile> m_file;
};

} // namespace Talirex
