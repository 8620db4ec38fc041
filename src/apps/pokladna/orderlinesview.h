#pragma once

#include <QTableView>

namespace Talirex {

// The order grid: the table's lines (OrderLinesModel) in columns of fixed
// widths that follow the font, "Název" taking the rest of the width, so
// that the entry fields below can line up under them.
class OrderLinesView : public QTableView
{
    Q_OBJECT
public:
    explicit OrderLinesView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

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
