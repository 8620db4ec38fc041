/*
 * Builds and parses the text of the shell's SystemDDE item, and decides from its rights line which
 * suite program may run. encodeItemLines and systemItemData produce the Windows-1250 bytes the
 * shell publishes. itemLines turns received bytes back into lines, placementFromSizeLine and
 * rightsFromLine read them, and mayRun compares the rights with requiredRight.
 */
#include "core/link/systemitem.h"

#include "core/records/stafffile.h"
#include "core/text/cp1250.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Talirex {

QByteArray encodeItemLines(const QStringList &lines)
{
    QByteArray data;
    for (const QString &line : lines)
        data += toCp1250(line) + "\r\n";
    // The zero byte ends the text for readers; itemLines stops there.
    data += '\0';
    return data;
}

QByteArray placeholderSystemItem()
{
    return encodeItemLines({u"Size"_s, u"LoginName"_s, u"Rights"_s});
}

QByteArray systemItemData(int top, int width, int height, const QString &loginName, quint16 rights)
{
    // Left is always written as 0. Example: top 40, width 1024 and height 728 give
    // "0,40,1024,728".
    const QString size = u"0,%1,%2,%3"_s.arg(top).arg(width).arg(height);
    // A line break or zero byte in a name taken from the staff file would
    // move or cut off the rights line that the programs read.
    QString name = loginName;
    for (QChar &c : name)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            c = u' ';
    return encodeItemLines({size, name, QString::number(rights)});
}

QStringList itemLines(const QByteArray &data)
{
    const qsizetype end = data.indexOf('\0');
    // Without a zero byte, the whole data counts as text.
    const QString text = fromCp1250(end < 0 ? QByteArrayView(data) : QByteArrayView(data).first(end));
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineBreak);
    // Example: "a\r\nb\r\n" splits into "a", "b" and "", and the trailing empty entry is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {

int numberOr(const QString &field, int fallback)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Takes the text before the first "," and cuts it off with the ",".
QString takeField(QString &rest)
{
    const qsizetype comma = rest.indexOf(u',');
    if (comma < 0)
        return {};
    const QString field = rest.left(comma);
    rest.remove(0, comma + 1);
    return field;
}

} // namespace

WindowPlacement placementFromSizeLine(const QString &line, QSize screen)
{
    QString rest = line;
    WindowPlacement placement;
    // Example with a 1280×800 screen: "5,7" gives left 5 and leaves "7". Top and width come from
    // fields without a comma, which leave the rest as it is, so they become 0 and 1280; height is
    // 7.
    placement.left = numberOr(takeField(rest), 0);
    placement.top = numberOr(takeField(rest), 0);
    placement.width = numberOr(takeField(rest), screen.width());
    placement.height = numberOr(rest, screen.height());
    if (placement.width < 1)
        placement.width = screen.width();
    if (placement.height < 1)
        placement.height = screen.height();
    return placement;
}

quint16 rightsFromLine(const QString &line)
{
    bool ok = false;
    const uint value = line.trimmed().toUInt(&ok);
    // Example: "70000" and "-1" both give 0, no rights.
    return ok && value <= 0xFFFF ? quint16(value) : 0;
}

quint16 requiredRight(SuiteProgram program)
{
    switch (program) {
    case SuiteProgram::Pokladna:
        return 0;
    case SuiteProgram::Trzby:
        return Right::T;
    case SuiteProgram::Spotreba:
        return Right::T;
    case SuiteProgram::Editor:
        return Right::J;
    case SuiteProgram::Zrcadlo:
        return Right::Z;
    case SuiteProgram::Podklady:
        return Right::U;
    case SuiteProgram::Nastav:
        return Right::S;
    }
    // An enum value outside the listed programs needs every bit, so mayRun allows it only when all
    // 16 rights are set.
    return 0xFFFF;
}

bool mayRun(SuiteProgram program, quint16 rights)
{
    const quint16 required = requiredRight(program);
    // Every bit of the required set must be present; a required 0 lets any rights run.
    return (rights & required) == required;
}

} // namespace Talirex
