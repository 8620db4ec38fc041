/*
 * Converts table names between typed text, the five Windows-1250 bytes of records and the padded
 * text used in file names; characters past the fifth are dropped and missing ones stay spaces.
 */
#include "core/tables/tablename.h"

#include "core/records/binaryfields.h"
#include "core/text/cp1250.h"
#include "core/text/textroutines.h"

namespace Talirex {

TableName::TableName(const QString &text)
{
    for (int i = 0; i < Size && i < text.size(); ++i)
        m_chars[i] = text[i].unicode();
}

TableName TableName::fromRecordBytes(QByteArrayView bytes)
{
    TableName name;
    for (int i = 0; i < Size && i < bytes.size(); ++i) {
        const char byte = bytes[i];
        // ASCII bytes map straight to their character; only bytes from 0x80 go through the
        // code-page table.
        name.m_chars[i] = quint8(byte) < 0x80 ? char16_t(byte) : fromCp1250Char(byte).unicode();
    }
    return name;
}

QString TableName::trimmed() const
{
    return trimTrailingSpaces(padded());
}

bool isTableNameCharacter(QChar c)
{
    // A character passes only if it comes back unchanged from a round trip through Windows-1250.
    return c.isLetterOrNumber() && fromCp1250Char(toCp1250Char(c)) == c;
}

void tableNameField(FieldReader &reader, TableName &name)
{
    char bytes[TableName::Size];
    reader.bytes(bytes, TableName::Size);
    name = TableName::fromRecordBytes(QByteArrayView(bytes, TableName::Size));
}

void tableNameField(FieldWriter &writer, const TableName &name)
{
    writer.bytes(toCp1250(name.padded()));
}

} // namespace Talirex
