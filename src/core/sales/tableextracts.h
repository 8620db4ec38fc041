#pragma once

#include "core/sales/salesreader.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace Talirex {

// The per-table extracts of the takings ("12   .stx"): the account records
// of one table copied byte for byte from the sales files of the last load,
// in the order they were read. The table overview reads them.
//
// They are kept in a folder of the running program alone: a second
// takings program on another workstation clears its own extracts at every
// load and must never delete these. A table name that is not a safe file
// name (letters, digits and spaces) gets no extract; readers that feed this
// visitor set strictTableNames, so such a header stops the file as damage.
//
// Bytes are gathered per table and written in large blocks, so a year of
// closings costs a few hundred writes rather than one per record.
class TableExtracts : public SalesVisitor
{
public:
    explicit TableExtracts(QString folder);
    ~TableExtracts() override;
    TableExtracts(const TableExtracts &) = delete;
    TableExtracts &operator=(const TableExtracts &) = delete;

    // Deletes every extract of the folder and forgets what was gathered.
    void clear();
    // Writes what is gathered; the extracts are complete afterwards. A
    // failed write loses those bytes only: the totals do not depend on them.
    void flush();

    // The extract of a table, by its name as stored ("12   ") or trimmed.
    QString pathOf(const QString &tableName) const;
    const QString &folder() const { return m_folder; }

    void account(const AccountHeader &header, QByteArrayView bytes, qint64 offset) override;
    void item(const ItemRecord &item, QByteArrayView bytes) override;

private:
    // Bytes are copied into a buffer that keeps its size from block to
    // block: no allocation per record or per write.
    struct Extract {
        QString path; // empty: the name is no safe file name
        QByteArray buffer;
        qsizetype used = 0;
    };
    void write(Extract &extract);
    void append(Extract &extract, QByteArrayView bytes);
    void release(); // writes every buffer and frees it

    QString m_folder;
    QHash<quint64, Extract> m_extracts; // by the five name bytes
    Extract *m_current = nullptr;
    qsizetype m_buffered = 0; // the buffers' sizes together
};

} // namespace Talirex
