#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

namespace Talirex {

class FieldReader;
class FieldWriter;

// A table's name as the files keep it: exactly five characters, cut or
// padded with spaces ("12" is stored as "12   "), in the table's file names
// ("12   .stl"), the account header and the corrections log. Names that
// differ only in trailing spaces are the same table.
class TableName
{
public:
    static constexpr int Size = 5;

    TableName() = default; // five spaces
    // Any text, typed or read from a file, becomes a name here.
    TableName(const QString &text);
    // The name of a record's five Windows-1250 bytes (fewer read as spaces).
    static TableName fromRecordBytes(QByteArrayView bytes);

    // "12   "
    QString padded() const { return QString(reinterpret_cast<const QChar *>(m_chars.data()), Size); }
    QString trimmed() const; // "12": without the trailing spaces
    bool isBlank() const { return trimmed().isEmpty(); }

    friend bool operator==(const TableName &, const TableName &) = default;

private:
    // Held in place, not in a QString: a year of takings reads a name from
    // each of a hundred thousand account headers.
    std::array<char16_t, Size> m_chars{u' ', u' ', u' ', u' ', u' '};
};

// A character a waiter may type into a table name: a letter or a digit that
// Windows-1250 holds. Any other would be "?" in the account header, so two
// such tables would merge in the journal and in the takings by table.
bool isTableNameCharacter(QChar c);

// The name as a field of a record: five Windows-1250 bytes.
void tableNameField(FieldReader &reader, TableName &name);
void tableNameField(FieldWriter &writer, const TableName &name);

} // namespace Talirex
