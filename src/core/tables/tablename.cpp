#include "core/tables/tablename.h"

#include "core/records/binaryfields.h"
#include "core/text/cp1250.h"
#include "core/text/textroutines.h"

namespace Talirex {

TableName::TableName(const QString &text)
    : m_padded(text.left(Size).leftJustified(Size, u' '))
{
}

QString TableName::trimmed() const
{
    return trimTrailingSpaces(m_padded);
}

QString TableName::blank()
{
    static const QString spaces(Size, u' ');
    return spaces; // shared, so a default name allocates nothing
}

bool isTableNameCharacter(QChar c)
{
    return c.isLetterOrNumber() && fromCp1250Char(toCp1250Char(c)) == c;
}

void tableNameField(FieldReader &reader, TableName &name)
{
    char bytes[TableName::Size];
    reader.bytes(bytes, TableName::Size);
    name = TableName(fromCp1250(QByteArrayView(bytes, TableName::Size)));
}

void tableNameField(FieldWriter &writer, const TableName &name)
{
    writer.bytes(toCp1250(name.padded()));
}

} // namespace Talirex
