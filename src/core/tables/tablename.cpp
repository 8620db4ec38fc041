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

void tableNameField(FieldReader &reader, TableName &name)
{
    name = TableName(fromCp1250(reader.bytes(TableName::Size)));
}

void tableNameField(FieldWriter &writer, const TableName &name)
{
    writer.bytes(toCp1250(name.padded()));
}

} // namespace Talirex
