/*
 * Edits INI text in place, keeping every line it does not touch byte for byte. parse splits the
 * text much as QSettings does, into sections and entries: each section holds the offset just past
 * its header line, and each entry holds the full key and the offsets of its value and line. Every
 * edit changes m_text at such offsets, walking the entries from the last so earlier offsets stay
 * valid, then parses again, since every offset after the change has moved. Keys are handled in
 * normalized form, with section and key joined by '/'. Values arrive already escaped from
 * iniTextValue, iniIntegerValue or iniBytesValue.
 */
#include "core/settings/initext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

bool isHexDigit(char32_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

bool isSpace(char ch)
{
    return ch == ' ' || ch == '\t';
}

QByteArrayView trimmed(QByteArrayView text)
{
    // Only spaces and tabs count as blanks here.
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

// "Kobrant\Tisk%E1rna%201" -> "Kobrant/Tiskárna 1"
QString unescapedKey(QByteArrayView text)
{
    QString key;
    QByteArray plain; // raw bytes are UTF-8
    const auto flush = [&] {
        key += QString::fromUtf8(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        bool ok = false;
        if (ch == '\\') {
            // A backslash in a stored key is the level separator '/'.
            plain += '/';
        } else if (ch == '%' && i + 5 < text.size() && text[i + 1] == 'U') {
            const uint code = text.sliced(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                // Pending raw bytes are decoded first, so a UTF-8 sequence is never split by the
                // escaped character.
                flush();
                key += QChar(char16_t(code));
                i += 5;
            } else {
                plain += ch;
            }
        } else if (ch == '%' && i + 2 < text.size()) {
            const uint code = text.sliced(i + 1, 2).toUInt(&ok, 16);
            if (ok) {
                flush();
                key += QChar(char16_t(code));
                i += 2;
            } else {
                plain += ch;
            }
        } else {
            plain += ch;
        }
    }
    flush();
    return key;
}

QString normalizedKey(const QString &key)
{
    // Empty levels drop out, so "/a//b/" becomes "a/b".
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

QString sectionName(QByteArrayView raw)
{
    const QByteArray name = trimmed(raw).toByteArray();
    // A bare "general" names the top-level section, whose keys carry no prefix. "%general" is how
    // a section literally called general is written, and it yields "general".
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return unescapedKey(name.mid(1));
    return unescapedKey(name);
}

QByteArray escapedKey(QStringView key)
{
    QByteArray result;
    for (const QChar qch : key) {
        const char16_t ch = qch.unicode();
        // The reverse of unescapedKey. '/' becomes a backslash; any character other than letters,
        // digits, '_', '-' and '.' becomes %XX up to 0xFF and %UXXXX above. So á gives %E1 and č
        // (0x10D) gives %U010D.
        if (ch == u'/')
            result += '\\';
        else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')
                 || ch == u'_' || ch == u'-' || ch == u'.')
            result += char(ch);
        else if (ch <= 0xFF)
            result += '%' + QByteArray::number(ch, 16).toUpper().rightJustified(2, '0');
        else
            result += "%U" + QByteArray::number(ch, 16).toUpper().rightJustified(4, '0');
    }
    return result;
}

// The value escaping of QSettings: C-like escapes, quotes around a value
// holding ';', ',' or '=' or starting or ending with a blank. Byte data
// keeps to ASCII; text is UTF-8.
QByteArray escapedValue(const QString &text, bool asBytes)
{
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            needsQuotes = true;
        // After a \x or \0 escape, a following hex digit would be read as part of it, so that
        // digit is escaped too: 0x01 followed by 'a' gives \x1\x61. The flag is not reset here, so
        // a whole run of digits is escaped.
        if (escapeNextIfDigit && isHexDigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case u'\0':
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a':
            result += "\\a";
            break;
        case u'\b':
            result += "\\b";
            break;
        case u'\f':
            result += "\\f";
            break;
        case u'\n':
            result += "\\n";
            break;
        case u'\r':
            result += "\\r";
            break;
        case u'\t':
            result += "\\t";
            break;
        case u'\v':
            result += "\\v";
            break;
        case u'"':
            result += "\\\"";
            break;
        case u'\\':
            result += "\\\\";
            break;
        default:
            // Control characters without a named escape become \x. For byte data so does anything
            // from 0x7F up, which keeps the result ASCII.
            if (ch <= 0x1F || (ch >= 0x7F && asBytes)) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (ch < 0x80) {
                result += char(ch);
            } else if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                result += text.sliced(i, 2).toUtf8();
                ++i;
            } else {
                result += QStringView(text).sliced(i, 1).toUtf8();
            }
        }
    }
    // The quotes go around the escaped result. The edge test looks only for a space, since a tab
    // has already been written as \t.
    if (needsQuotes || (!result.isEmpty() && (result.front() == ' ' || result.back() == ' ')))
        return '"' + result + '"';
    return result;
}

} // namespace

QByteArray iniTextValue(const QString &text)
{
    // A leading '@' is doubled, so text that starts with it stays apart from the @ByteArray( form
    // of iniBytesValue.
    return escapedValue(text.startsWith(u'@') ? u'@' + text : text, false);
}

QByteArray iniIntegerValue(qint32 value)
{
    return QByteArray::number(value);
}

QByteArray iniBytesValue(const QByteArray &bytes)
{
    // fromLatin1 maps each byte to one character up to 0xFF, which the byte escaping then writes
    // as ASCII; byte 0xE1 becomes \xe1.
    return escapedValue(u"@ByteArray("_s + QString::fromLatin1(bytes) + u')', true);
}

IniText::IniText(const QByteArray &text)
    : m_text(text)
{
    // Parsed at once, so entries and sections match the text from the start.
    parse();
}

// Reads the text the way QSettings splits it into lines: a quoted part and a
// backslash before the line end carry on over line ends, ';' outside quotes
// starts a comment, the first '=' parts key from value.
void IniText::parse()
{
    m_entries.clear();
    m_sections.clear();
    // The top-level section is always present, with its insertion point at offset 0.
    m_sections.append({QString(), 0});
    const qsizetype size = m_text.size();
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype lineStart = pos;
        while (pos < size && isSpace(m_text[pos]))
            ++pos;
        const qsizetype contentStart = pos;
        qsizetype equals = -1;
        qsizetype contentEnd = -1; // where a comment starts
        bool inQuotes = false;
        while (pos < size) {
            const char ch = m_text[pos];
            // A line break ends the line, except inside quotes before any comment has started.
            if ((ch == '\n' || ch == '\r') && (!inQuotes || contentEnd >= 0))
                break;
            if (contentEnd < 0) {
                if (ch == '\\') {
                    // A backslash takes the next character with it. So an escaped quote does not
                    // toggle quoting, and a backslash before LF or CRLF joins the next line.
                    pos += (pos + 2 < size && m_text[pos + 1] == '\r' && m_text[pos + 2] == '\n') ? 3 : 2;
                    continue;
                }
                if (ch == '"')
                    inQuotes = !inQuotes;
                else if (ch == ';' && !inQuotes)
                    contentEnd = pos;
                else if (ch == '=' && equals < 0)
                    equals = pos;
            }
            ++pos;
        }
        // The backslash step can overshoot the end of the text by one.
        pos = std::min(pos, size);
        if (contentEnd < 0)
            contentEnd = pos;
        if (pos < size && m_text[pos] == '\r')
            ++pos;
        if (pos < size && m_text[pos] == '\n')
            ++pos;
        const QByteArrayView content = QByteArrayView(m_text).sliced(contentStart, contentEnd - contentStart);
        // A header's name ends at ']' or, without one, at the comment or line end. Its end offset
        // is just past the header line, which is where setValue inserts new keys.
        if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            m_sections.append(
                {sectionName(content.sliced(1, (close < 0 ? content.size() : close) - 1)), pos});
        } else if (equals >= 0 && equals < contentEnd) {
            const QString key
                = unescapedKey(trimmed(QByteArrayView(m_text).sliced(contentStart, equals - contentStart)));
            const QString &section = m_sections.last().name;
            // The value runs from just after '=' to the comment or line end, blanks included. The
            // line span starts before the leading blanks and includes the line break.
            m_entries.append({normalizedKey(section.isEmpty() ? key : section + u'/' + key), equals + 1,
                              contentEnd, lineStart, pos});
        }
    }
}

void IniText::setValue(const QString &key, const QByteArray &value)
{
    const QString wanted = normalizedKey(key);
    bool found = false;
    // Every entry with the key is rewritten, not just the last. The walk starts from the last so
    // that earlier offsets stay valid.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const Entry &entry = m_entries.at(i);
        if (entry.key != wanted)
            continue;
        // A comment after the value is kept, with the blanks before it.
        QByteArray blanksBeforeComment;
        // valueEnd points at ';' only when a comment cut the value short. The blanks between value
        // and comment are put back after the new value.
        if (entry.valueEnd < entry.lineEnd && m_text.at(entry.valueEnd) == ';') {
            qsizetype at = entry.valueEnd;
            while (at > entry.valueStart && isSpace(m_text.at(at - 1)))
                --at;
            blanksBeforeComment = m_text.sliced(at, entry.valueEnd - at);
        }
        m_text.replace(entry.valueStart, entry.valueEnd - entry.valueStart,
                       QByteArray(value + blanksBeforeComment));
        found = true;
    }
    if (!found) {
        const qsizetype slash = wanted.indexOf(u'/');
        const QString section = slash < 0 ? QString() : wanted.left(slash);
        const QByteArray line
            = escapedKey(slash < 0 ? wanted : QStringView(wanted).sliced(slash + 1)) + '=' + value + '\n';
        auto block = std::find_if(m_sections.rbegin(), m_sections.rend(),
                                  [&](const Section &s) { return s.name == section; });
        // A new key goes right after the header of the last section with that name. A top-level
        // key with no [General] header goes to the very start of the text.
        if (block != m_sections.rend()) {
            const qsizetype at = block->end;
            // A header on the last line without a line break gets one before the new line.
            const bool needsBreak = at > 0 && m_text.at(at - 1) != '\n' && m_text.at(at - 1) != '\r';
            m_text.insert(at, (needsBreak ? QByteArray("\n") : QByteArray()) + line);
        } else {
            // Otherwise a new section is appended after a blank line, starting on a line of its
            // own.
            if (!m_text.isEmpty() && !m_text.endsWith('\n') && !m_text.endsWith('\r'))
                m_text += '\n';
            if (!m_text.isEmpty())
                m_text += '\n';
            m_text += '[' + (section.isEmpty() ? QByteArray("General") : escapedKey(section)) + "]\n" + line;
        }
    }
    parse();
}

std::optional<QByteArray> IniText::rawValue(const QString &key) const
{
    const QString wanted = normalizedKey(key);
    // The last occurrence of a key is the one returned.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
        if (m_entries.at(i).key == wanted)
            return m_text.mid(m_entries.at(i).valueStart,
                              m_entries.at(i).valueEnd - m_entries.at(i).valueStart);
    return std::nullopt;
}

void IniText::removeValue(const QString &key)
{
    const QString wanted = normalizedKey(key);
    // Removes the whole line of every occurrence, comments included.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
        if (m_entries.at(i).key == wanted)
            m_text.remove(m_entries.at(i).lineStart, m_entries.at(i).lineEnd - m_entries.at(i).lineStart);
    parse();
}

void IniText::removeValuesUnder(const QString &path)
{
    const QString prefix = normalizedKey(path) + u'/';
    // An empty or all-slash path would match every key, so it removes nothing.
    if (prefix == u"/")
        return;
    // Only entry lines are removed; section headers stay, even when left empty.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
        if (m_entries.at(i).key.startsWith(prefix))
            m_text.remove(m_entries.at(i).lineStart, m_entries.at(i).lineEnd - m_entries.at(i).lineStart);
    parse();
}

QStringList IniText::keys() const
{
    QStringList result;
    // In text order, duplicates included, as normalized full keys.
    for (const Entry &entry : m_entries)
        result.append(entry.key);
    return result;
}

} // namespace Talirex
