#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Talirex {

// The text of an INI file in the format QSettings reads, changed one value
// at a time. Only the lines of the values set or removed change; every other
// line (comments, hand-written lines QSettings cannot read, values in a
// different spelling) stays byte for byte as it was.
//
// Keys are paths with slashes ("Software/Kobrant/CompName"). A new value
// goes into the section named after the first part of its key, as QSettings
// writes it ("[Software]" and "Kobrant\CompName=..."), right under the
// section's header, where no unclosed quote above can take it in; a value
// that exists under any spelling QSettings understands is changed where it
// stands.
class IniText
{
public:
    explicit IniText(const QByteArray &text = {});

    // `value` is an encoded value (iniTextValue and its siblings).
    void setValue(const QString &key, const QByteArray &value);
    void removeValue(const QString &key);
    // Removes every value whose key lies under the path ("Net/PC2" takes
    // "Net/PC2/Server" and "Net/PC2/Directories/Normy", not "Net/PC22/...").
    void removeValuesUnder(const QString &path);
    // The keys of all values, in file order (a repeated key more than once).
    QStringList keys() const;

    QByteArray text() const { return m_text; }
    // The encoded value as the text holds it now (the last copy of a
    // repeated key); nothing when the key is missing.
    std::optional<QByteArray> rawValue(const QString &key) const;

private:
    struct Entry {
        QString key; // the full key, slashes, as QSettings reads it
        qsizetype valueStart = 0; // the value after "="
        qsizetype valueEnd = 0; // before the line end
        qsizetype lineStart = 0;
        qsizetype lineEnd = 0; // after the line end
    };
    struct Section {
        QString name;
        qsizetype end = 0; // after its header line, where new values go
    };

    void parse();

    QByteArray m_text;
    QList<Entry> m_entries;
    QList<Section> m_sections;
};

// Values encoded as QSettings writes them: a text, a 32-bit integer, and
// byte data ("@ByteArray(...)").
QByteArray iniTextValue(const QString &text);
QByteArray iniIntegerValue(qint32 value);
QByteArray iniBytesValue(const QByteArray &bytes);

} // namespace Talirex
