#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QTableView;

namespace Talirex {

class TextGridModel;

// The overview of one table's accounts, item by item: a sizeable window
// (616 x 370, centred) with one read-only grid of six columns "Čas", "Kód",
// "Název", "Cena", "Počet", "Celkem". "Název" takes the width the others
// leave. The window shows what its caller puts in: the takings program an
// extract of the loaded sales, the receipt archive its receipts. Esc closes.
class TableOverviewWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TableOverviewWindow(QWidget *parent = nullptr);

    // "Přehled pro stůl %s" with the table's name.
    void setTableName(const QString &tableName);
    // Rows of six texts (tableOverviewRows, core/sales/tableoverview.h).
    void setRows(const QList<QStringList> &rows);
    // Shows the window modally, centred on the screen.
    int showOverview();

    TextGridModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitNameColumn();

    TextGridModel *m_model;
    QTableView *m_grid;
};

} // namespace Talirex
