#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Talirex {

// The text of the shell's item "SystemDDE": three lines, each followed by
// CR LF, in Windows-1250, ended by a zero byte.
//   1 "Size"       left, top, width, height of the area a program's window fills
//   2 "LoginName"  who is logged in, empty for nobody
//   3 "Rights"     the rights, unsigned decimal 0..65535

QByteArray encodeItemLines(const QStringList &lines);
// What the item holds before the shell has published anything.
QByteArray placeholderSystemItem();
QByteArray systemItemData(int top, int width, int height, const QString &loginName, quint16 rights);

// The lines of received item data: text up to the first zero byte, split at
// CR LF (or a lone CR or LF), without an empty line after the last break.
QStringList itemLines(const QByteArray &data);

struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlacement &) const = default;
};

// Reads line 1 field by field: the text before the first "," is a field and
// is cut off with its ","; a field without a "," is empty and cuts nothing;
// what remains at the end is the height. A field that is not a number takes
// its default: 0 for left and top, the screen's width and height for width
// and height (also for a width or height below 1, which no window can have).
WindowPlacement placementFromSizeLine(const QString &line, QSize screen);

// Line 3 as a rights set; 0 when it is not a number from 0 to 65535.
quint16 rightsFromLine(const QString &line);

// The programs that read the item and the right each needs to run.
enum class SuiteProgram { Pokladna, Trzby, Spotreba, Editor, Zrcadlo, Podklady, Nastav };
// 0 for the cash register, which takes only the window placement.
quint16 requiredRight(SuiteProgram program);
bool mayRun(SuiteProgram program, quint16 rights);

} // namespace Talirex
