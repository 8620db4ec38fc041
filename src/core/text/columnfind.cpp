/*
 * Finds rows in a column of cell texts, either by exact match or by upper-cased substring under
 * Czech rules, and builds the Czech texts of the find dialog.
 */
#include "core/text/columnfind.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace Talirex {

std::optional<int> findExactCell(const QStringList &cells, const QString &text)
{
    const qsizetype row = cells.indexOf(text);
    if (row < 0)
        return std::nullopt;
    return int(row);
}

QString findUpperCase(const QString &text)
{
    return QLocale(QLocale::Czech).toUpper(text);
}

std::optional<int> findCellContaining(const QStringList &cells, const QString &text, int currentRow,
                                      FindDirection direction)
{
    const QString wanted = findUpperCase(text);
    if (wanted.isEmpty())
        return std::nullopt;
    const int count = int(cells.size());
    const int step = direction == FindDirection::Down ? 1 : -1;
    // From no current row a downward search starts at row 0; otherwise it starts one step past the
    // current row, so repeating a find skips the current match. An upward search from past the end
    // starts at the last row.
    int row = currentRow < 0 && direction == FindDirection::Down ? 0 : currentRow + step;
    if (direction == FindDirection::Up && row >= count)
        row = count - 1;
    for (; row >= 0 && row < count; row += step)
        if (findUpperCase(cells[row]).contains(wanted))
            return row;
    return std::nullopt;
}

QString findCaption()
{
    return u"Hledání.."_s;
}

QString codeNotFoundMessage()
{
    return u"Kód nebyl nalezen!"_s;
}

QString textNotFoundMessage(const QString &text)
{
    // The text is shown upper-cased, as it was compared.
    return u"Řetězec \"%1\" nebyl nalezen!"_s.arg(findUpperCase(text));
}

QString priceNotFoundMessage(const QString &text)
{
    return u"Cena %1 nenalezena!"_s.arg(findUpperCase(text));
}

} // namespace Talirex
