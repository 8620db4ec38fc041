#pragma once

#include "core/tables/tablerecords.h"
#include "core/text/namevaluelist.h"

#include <QAbstractTableModel>
#include <QList>

#include <optional>

namespace Talirex {

// The lines of the table the register shows, one row per item record of
// its file, and below them the entry row where the next line is ordered:
//   0 "Č."  1 "Kód"  2 "Název"  3 "Cena"  4 "Počet"  5 "Celkem"
// Every text comes from a record (names from the menu): nothing shown is
// ever read back. The entry row shows its number and, once the waiter has
// confirmed a dish, that dish's code, name and price.
class OrderLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Number, Code, Name, Price, Count, Total, ColumnCount };

    // A line: its record, and its code as shown (as typed for lines ordered
    // or corrected here, "0012" or "12"; the number for lines read, "12").
    struct Line {
        ItemRecord record;
        QString codeText;
    };

    explicit OrderLinesModel(const NameValueList &menu, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The lines read from the table's file; the entry row is shown empty.
    void setLines(const QList<ItemRecord> &records);
    // A line just written; it goes above the entry row.
    void appendLine(const Line &line);
    void setLine(int row, const Line &line);
    // Removes a line; the lines below move up and take its number.
    void removeLine(int row);

    int lineCount() const { return int(m_lines.size()); }
    const Line &line(int row) const { return m_lines.at(row); }
    QList<ItemRecord> records() const;
    // The table's total as the grid shows it (ordersTotal).
    float total() const;

    // The entry row below the lines, without a dish. Correction mode hides it.
    void showEmptyEntryRow();
    void hideEntryRow();
    bool hasEntryRow() const { return m_entryShown; }
    int entryRow() const { return lineCount(); }
    // The dish confirmed for the entry row (its record has no count yet).
    void setEntryDish(const Line &dish);
    const std::optional<Line> &entryDish() const { return m_entryDish; }

private:
    QString text(const Line &line, int column) const;
    void entryRowChanged();

    const NameValueList &m_menu;
    QList<Line> m_lines;
    bool m_entryShown = true;
    std::optional<Line> m_entryDish;
};

} // namespace Talirex
