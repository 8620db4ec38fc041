#pragma once

#include "core/files/sharedfile.h"
#include "core/tables/tablerecords.h"
#include "core/text/namevaluelist.h"

#include <QDialog>
#include <QSet>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Talirex {

struct RegisterPrintContext;

// Splitting a table `TTableDivide`: the table's lines as single pieces;
// marked pieces (Ins) move to the target table (F6); the next target is
// proposed until the waiter ends or nothing is left. F8 prints an overview.
class SplitTableDialog : public QDialog
{
    Q_OBJECT
public:
    SplitTableDialog(const QString &stolyPath, const RegisterPrintContext &printing,
                     QWidget *parent = nullptr);
    ~SplitTableDialog() override;

    // Fills the dialog with the table's pieces; false (with its message
    // shown, if any) when there is nothing to split.
    bool loadSplit(const QString &tableName, int splitNumber);

    QTableWidget *grid() const { return m_linesGrid; }
    QLineEdit *targetField() const { return m_targetTableEdit; }
    QPushButton *transferButton() const { return m_transferButton; }
    QLabel *markedSum() const { return m_markedSumLabel; }
    const QList<ItemRecord> &pieces() const { return m_pieces; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool expandTable(const QString &path);
    void toggleMark(int row);
    void updateMarkedSum();
    bool checkTarget();
    void transfer();
    void printOverview();
    void closeWorkFile();

    QString m_stolyPath;
    const RegisterPrintContext &m_printing;
    QString m_sourceName;
    int m_splitNumber = 1;
    QList<ItemRecord> m_pieces;
    QSet<int> m_marked; // piece numbers from 1
    std::unique_ptr<SharedFile> m_workFile;
    // The table being split stays held, so that no register adds a line
    // that the transfer would not know of.
    std::unique_ptr<SharedFile> m_source;

    QTableWidget *m_linesGrid;
    QLineEdit *m_targetTableEdit;
    QLabel *m_markedSumLabel;
    QPushButton *m_transferButton;
    QPushButton *m_finishButton;
    QPushButton *m_printButton;
};

} // namespace Talirex
