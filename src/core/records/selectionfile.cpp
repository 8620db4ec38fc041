/*
 * Reads and writes selections: text files in the norms folder named NAME.szn, holding one
 * four-digit dish code per line in CP1250. readSelection keeps the codes up to the first line that
 * is not a code, and saving writes each code on its own CRLF-ended line.
 */
#include "core/records/selectionfile.h"

#include "core/text/cp1250.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

bool isDishCodeText(QByteArrayView line)
{
    // Exactly four ASCII digits; a blank or a sign anywhere fails.
    if (line.size() != 4)
        return false;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

RecordsRead<QString> readSelection(QIODevice &device)
{
    RecordsRead<QString> result;
    const qint64 start = device.pos();
    const QByteArray content = device.readAll();
    qsizetype lineStart = 0;
    while (lineStart < content.size()) {
        qsizetype lineEnd = content.indexOf('\n', lineStart);
        const qsizetype next = lineEnd < 0 ? content.size() : lineEnd + 1;
        if (lineEnd < 0)
            lineEnd = content.size();
        QByteArrayView line(content.constData() + lineStart, lineEnd - lineStart);
        // Lines may end in LF or CRLF, and the last line may have no ending at all.
        if (line.endsWith('\r'))
            line.chop(1);
        // Empty lines are skipped and do not count as damage.
        if (!line.isEmpty()) {
            if (!isDishCodeText(line)) {
                // The offset is in the device, counted from where reading began; the codes before
                // the bad line are kept.
                result.markDamaged(start + lineStart, u"line is not a dish code"_s);
                break;
            }
            result.records.append(fromCp1250(line));
        }
        lineStart = next;
    }
    return result;
}

QByteArray selectionBytes(const QStringList &codes)
{
    QByteArray bytes;
    for (const QString &code : codes)
        bytes += toCp1250(code) + "\r\n";
    return bytes;
}

RecordsRead<QString> loadSelection(const QString &path)
{
    return readSharedFile(path, [](QIODevice &device) { return readSelection(device); });
}

FileWriteResult saveSelection(const QString &path, const QStringList &codes)
{
    return rewriteFile(path, selectionBytes(codes));
}

QString selectionPath(const QString &normsFolder, const QString &name)
{
    // The folder text is joined as it stands, so it must already end with a separator.
    return normsFolder + name + u".szn";
}

bool isSafeSelectionName(const QString &name)
{
    // A leading dot rules out ".", ".." and hidden names; a slash or backslash would place the
    // file outside the folder.
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    return std::ranges::none_of(
        name, [](QChar c) { return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control; });
}

QStringList selectionNames(const QString &normsFolder)
{
    QStringList names;
    const QStringList files
        = QDir(normsFolder).entryList({u"*.szn"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        const QString name = file.chopped(4);
        // "X.SZN" would not be found again under "X.szn"; a name nobody
        // could type is no choice either.
        if (file.endsWith(u".szn") && isSafeSelectionName(name))
            names.append(name);
    }
    return names;
}

} // namespace Talirex
