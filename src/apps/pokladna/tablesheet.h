#pragma once

#include "core/tables/tablerecords.h"
#include "core/text/namevaluelist.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace Talirex {

class OrderLinesModel;
class OrderLinesView;

// The table's lines in the order grid and, lined up under its columns, the
// entry fields where the next line is typed: code, name, price, count and
// total. The name and price follow the code as it is typed.
class TableSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TableSheet(const NameValueList &menu, QWidget *parent = nullptr);

    OrderLinesModel &lines() const { return *m_lines; }
    OrderLinesView *grid() const { return m_grid; }
    QLineEdit *codeField() const { return m_codeEdit; }
    QLineEdit *countField() const { return m_countEdit; }

    // The dish the code field names, as a line would store it (code and
    // price); none while the field names no dish of the menu.
    const std::optional<ItemRecord> &typedDish() const { return m_typedDish; }

    void showTotal(const QString &total);
    void showDishName(const QString &text);
    // An empty entry row below the lines, selected, and empty entry fields.
    void newEntryRow();
    // Selects the line and fills the entry fields with it, so that its code
    // and count can be changed (correction mode).
    void selectLine(int row);
    int currentRow() const;
    // Up and Down move between the lines when `linesOnly` (correction mode);
    // PageUp and PageDown move the selection then and scroll otherwise.
    void moveSelection(int key, bool linesOnly);

Q_SIGNALS:
    // The grid's current row changed (by the mouse, or as rows came and went).
    void currentRowChanged(int row);

private:
    void codeChanged();
    void layoutEntryFields();

    const NameValueList &m_menu;
    OrderLinesModel *m_lines;
    OrderLinesView *m_grid;
    QLineEdit *m_codeEdit;
    QLabel *m_dishNameLabel;
    QLabel *m_priceLabel;
    QLineEdit *m_countEdit;
    QLabel *m_totalField;
    std::optional<ItemRecord> m_typedDish;
    bool m_fillingFromLine = false;
};

} // namespace Talirex
