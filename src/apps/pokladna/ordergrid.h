#pragma once

#include "core/tables/orderentry.h"

#include <QTableWidget>

namespace Talirex {

// The order grid `PolozkyGrid`: one row per line of the table and one entry
// row below them that holds only the next line number.
//   0 "Č."  1 "Kód"  2 "Název"  3 "Cena"  4 "Počet"  5 "Celkem"
class OrderGrid : public QTableWidget
{
    Q_OBJECT
public:
    enum Column { Number, Code, Name, Price, Count, Total, ColumnCount };

    explicit OrderGrid(QWidget *parent = nullptr);

    // Back to the header and one empty row.
    void reset();
    // Fills the last row with the line's texts and adds a row below it.
    void appendLine(const OrderLine &line);
    // Makes sure the last row is an empty entry row numbered after the
    // lines, and selects it.
    void newEntryRow();
    // Removes the entry row (correction mode shows only lines).
    void removeEntryRow();

    int lineCount() const; // rows holding a line
    int entryRow() const { return rowCount() - 1; }
    OrderLine line(int row) const;
    void setLine(int row, const OrderLine &line);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // Removes a line and numbers the lines below it again.
    void removeLine(int row);

    // Sum of the "Celkem" cells in single precision.
    float updateTotal() const;

Q_SIGNALS:
    // The entry fields under the grid line up with the columns again.
    void columnsLaidOut();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutColumns();
    int fixedColumnWidth(int column) const;
};

} // namespace Talirex
