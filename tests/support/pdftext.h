#pragma once

// Reading a printed PDF's text back with pdftotext (poppler-utils).

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace Talirex {

using namespace Qt::StringLiterals;

inline QString pdftotextProgram()
{
    return QStandardPaths::findExecutable(u"pdftotext"_s);
}

// The text of the PDF, or an empty string when pdftotext failed.
inline QString pdfText(const QString &pdfFile)
{
    QProcess process;
    process.start(pdftotextProgram(), {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdfFile, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Lines without any blanks, empty lines left out: the PDF's text layer
// spaces words by position, the recording by characters.
inline QStringList compactLines(const QStringList &lines)
{
    QStringList result;
    for (QString line : lines) {
        line.remove(QRegularExpression(u"\\s"_s));
        if (!line.isEmpty())
            result.append(line);
    }
    return result;
}

inline QStringList compactLines(const QString &text)
{
    return compactLines(text.split(u'\n'));
}

} // namespace Talirex
