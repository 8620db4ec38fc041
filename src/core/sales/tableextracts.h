#pragma once

#include "core/sales/salesreader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <deque>
#include <optional>

namespace Talirex {

// The per-table extracts of the takings: the account records of one table
// copied byte for byte from the sales files of the last load, in the order
// they were read. The table overview shows them.
//
// They are gathered in memory, in chunks: a year of closings is some tens
// of megabytes, and writing them out at every load would cost more than
// reading the year. Beyond a bound the chunks go on to files of a folder of
// the running program alone ("12   .stx"), so a load of any length stays
// within that bound; a second takings program on another workstation has
// its own folder, and neither ever deletes the other's extracts.
//
// A table name that is not a safe file name (letters, digits and spaces)
// gets no extract; readers that feed this visitor set strictTableNames, so
// such a header stops the file as damage.
class TableExtracts : public SalesVisitor
{
public:
    static constexpr qsizetype ChunkSize = 64 * 1024;
    static constexpr qsizetype DefaultMaxInMemory = 64 * 1024 * 1024;

    explicit TableExtracts(QString folder, qsizetype maxInMemory = DefaultMaxInMemory);
    ~TableExtracts() override;
    TableExtracts(const TableExtracts &) = delete;
    TableExtracts &operator=(const TableExtracts &) = delete;

    // Forgets what was gathered and deletes what went to the folder.
    void clear();

    // The extract of a table, by its name as stored ("12   ") or trimmed;
    // nothing when the last load held no account of it, or when part of it
    // could not be written to the folder or read back from it.
    std::optional<QByteArray> bytesOf(const QString &tableName) const;
    const QString &folder() const { return m_folder; }

    bool takesAccountsWhole() const override { return true; }
    void account(const AccountHeader &, QByteArrayView, qint64) override { }
    void item(const ItemRecord &, QByteArrayView) override { }
    void accountEnd(QByteArrayView bytes) override;

private:
    struct Extract {
        QString path; // empty: the name is no safe file name
        QList<QByteArray> chunks; // all full but the last
        qsizetype lastUsed = 0; // bytes of the last chunk in use
        bool spilled = false; // earlier bytes are in the file
        bool lost = false; // a write to the file failed: the rest is of no use
    };
    static qsizetype usedIn(const Extract &extract, qsizetype chunk);
    Extract &extractOf(QByteArrayView nameBytes);
    void append(Extract &extract, QByteArrayView bytes);
    QByteArray takeChunk();
    void spill(); // every extract's chunks to its file

    QString m_folder;
    qsizetype m_maxChunks;
    std::deque<Extract> m_extracts; // in place while others are added
    QHash<quint64, Extract *> m_byName; // by the five name bytes
    // A pub has some dozens of tables: most accounts find theirs here
    // without hashing.
    struct Recent {
        quint64 bits = ~quint64(0); // never five bytes' worth
        Extract *extract = nullptr;
    };
    std::array<Recent, 256> m_recent{};
    QList<QByteArray> m_spareChunks; // of the load before, reused
    qsizetype m_chunksInUse = 0;
};

} // namespace Talirex
