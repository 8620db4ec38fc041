#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Talirex {

// The finds of the grids: by code (the exact text of a cell) and by name or
// price (a piece of text, from the row next to the current one onwards).
// Rows are the indexes of `cells`, one cell of the searched column per row.

enum class FindDirection { Down, Up };

// The first row whose cell is exactly the text: "0012" finds the code 0012,
// "12" does not.
std::optional<int> findExactCell(const QStringList &cells, const QString &text);

// The nearest row after the current one (Down) or before it (Up) whose cell,
// upper-cased, contains the text upper-cased. The search stops at the first
// or last row without wrapping round. A current row of -1 (none) searches
// down from the first row. An empty text finds nothing.
std::optional<int> findCellContaining(const QStringList &cells, const QString &text, int currentRow,
                                      FindDirection direction);

// The upper-casing of the finds, also what their messages show.
QString findUpperCase(const QString &text);

// The messages of the finds, shown with an information icon.
QString findCaption(); // "Hledání.."
QString codeNotFoundMessage(); // "Kód nebyl nalezen!"
QString textNotFoundMessage(const QString &text); // the name find's message, text upper-cased
QString priceNotFoundMessage(const QString &text); // the price find's message, text upper-cased

} // namespace Talirex
