#pragma once

#include "core/tables/splitsession.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Talirex {

struct RegisterPrintContext;

// Splitting a table: the table's lines as single pieces (SplitSession);
// marked pieces (Ins) move to the target table (F6); the next target is
// proposed until the waiter ends or nothing is left. F8 prints an overview.
class SplitTableDialog : public QDialog
{
    Q_OBJECT
public:
    SplitTableDialog(const QString &tablesFolder, const RegisterPrintContext &printing,
                     QWidget *parent = nullptr);
    ~SplitTableDialog() override;

    // Fills the dialog with the table's pieces; false (with its message
    // shown, if any) when there is nothing to split.
    bool loadSplit(const QString &tableName, int splitNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showPieces();
    void toggleMark(int row);
    void updateMarkedSum();
    bool checkTarget();
    void transfer();
    void printOverview();

    SplitSession m_split;
    const RegisterPrintContext &m_printing;

    QTableWidget *m_linesGrid;
    QLineEdit *m_targetTableEdit;
    QLabel *m_markedSumLabel;
    QPushButton *m_transferButton;
    QPushButton *m_finishButton;
    QPushButton *m_printButton;
};

} // namespace Talirex
