#pragma once

#include "core/files/tabexport.h"
#include "core/sales/salestotals.h"
#include "core/text/namevaluelist.h"

#include <QList>
#include <QString>

namespace Talirex {

// What the by-code and by-table views show of the takings, and the export
// and the data tool built from the same rows.

// "Výčep" (0), "Kuchyně" (1), "Vše" (255).
QString dishGroupName(int group);
inline constexpr int AllGroups = 255;

struct CodeRow {
    QString key; // "0007+52"
    QString code; // "0007"
    QString name; // empty for a code not on the menu
    QString price; // money text
    qint64 pieces = 0;
    QString total; // money text of pieces x price
    double totalValue = 0; // the total as its text reads
    quint8 group = MenuGroups::NotOnMenu;
};

struct TableRow {
    QString table; // as stored, spaces included
    QString money;
    double value = 0; // as the money text reads
};

// The rows of one group (AllGroups: every entry, codes not on the menu
// included), sorted by their key text without regard to case (codes are
// zero-padded, so by code, then by price text), and the sum of the row
// totals as they read, in double.
struct CodeRows {
    QList<CodeRow> rows;
    double sum = 0;
    qint64 pieces = 0;
};
struct TableRows {
    QList<TableRow> rows;
    double sum = 0;
};
CodeRows codeRows(const SalesTotals &totals, const NameValueList &menu, int group);
TableRows tableRows(const SalesTotals &totals, int group);

// The export of F8: "Export - Tržby" and what is loaded, then per group the
// code lines with their sum, then per group the table lines with theirs.
// Codes not on the menu are not written.
TabExport takingsExport(const SalesTotals &totals, const NameValueList &menu, const QString &loadedText);

} // namespace Talirex
