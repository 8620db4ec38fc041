#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Talirex {

// The suite's text exports: lines of fields joined by one tab, in
// Windows-1250, each line ended by CR LF.
//
// A character Windows-1250 cannot hold is written as "?", as every other
// text file of the suite writes it, so an export never fails for a name.
// A tab, CR or LF inside a field would split it into two fields or lines
// and shift every column after it; it is written as a space.
class TabExport
{
public:
    // One line; no fields gives an empty line.
    void addLine(const QStringList &fields = {});
    // One line of a single text that already holds its tabs ("Celkem:\t\t\t").
    void addText(const QString &line);

    const QByteArray &bytes() const { return m_bytes; }
    int lineCount() const { return m_lines; }

private:
    QByteArray m_bytes;
    int m_lines = 0;
};

// Writes the export as the whole new content of the file. The file is
// written to a temporary file first and renamed over the old one, so a
// failed write leaves the old file (or none) and never half an export.
// On failure the reason goes to errorText.
bool writeTabExport(const QString &path, const TabExport &content, QString *errorText = nullptr);

} // namespace Talirex
