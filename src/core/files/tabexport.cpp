/*
 * TabExport turns each line into Windows-1250 bytes ended by CR LF, first making any tab, CR or LF
 * inside a field (or any CR or LF inside a whole text line) a space. writeTabExport hands all the
 * gathered bytes to writeFileDurably as the file's content.
 */
#include "core/files/tabexport.h"

#include "core/files/durablefile.h"
#include "core/text/cp1250.h"

namespace Talirex {

namespace {

// The field is taken by value, so its characters are replaced in a copy and the caller's string
// stays as it was.
QString withoutSeparators(QString field)
{
    for (QChar &c : field)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return field;
}

} // namespace

void TabExport::addLine(const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_bytes += '\t';
        m_bytes += toCp1250(withoutSeparators(fields[i]));
    }
    m_bytes += "\r\n";
    ++m_lines;
}

void TabExport::addText(const QString &line)
{
    QString text = line;
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    m_bytes += toCp1250(text);
    m_bytes += "\r\n";
    ++m_lines;
}

bool writeTabExport(const QString &path, const TabExport &content, QString *errorText)
{
    return writeFileDurably(path, content.bytes(), {}, errorText);
}

} // namespace Talirex
