#pragma once

#include "core/records/staffediting.h"
#include "ui/sortabletablemodel.h"

#include <QDialog>

class QTableView;

namespace Talirex {

// The staff grid: one employee per row; the rights show as their letters
// and a blank, the password as "nastaveno" or "chybí".
class StaffModel : public SortableTableModel
{
    Q_OBJECT
public:
    enum Column { Name, BirthNumber, Code, Rights, Password, ColumnCount };

    using SortableTableModel::SortableTableModel;

    void setRows(const QList<StaffRow> &rows);
    const QList<StaffRow> &rows() const { return m_rows; }
    void insertStaffRow(int row, const StaffRow &staffRow);
    void removeStaffRow(int row);
    void setRights(int row, quint16 rights);
    void setPassword(int row, const QString &password);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    void reorderRows(const QList<int> &order) override;

private:
    QList<StaffRow> m_rows;
};

// "Editace zaměstnanců": the staff file of the edited computer's Normy
// folder. Closing asks whether to save; duplicate codes are asked about
// and the file is written crash-safely. A staff file that cannot be read in
// full (held, unreadable, damaged) is shown read-only and never written.
class StaffEditor : public QDialog
{
    Q_OBJECT
public:
    StaffEditor(const QString &staffPath, QWidget *parent = nullptr);

    StaffModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    bool isReadOnly() const { return m_readOnly; }

    void insertRow(); // Insert
    void deleteRow(); // Delete
    void sortByName(); // F5
    // Opens the rights or password dialog for the row.
    void editRights(int row);
    void editPassword(int row);

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Asks to save and saves; false when the closing is cancelled.
    bool finish();
    void fitNameColumn();
    int currentRow() const;

    QString m_path;
    StaffModel *m_model;
    QTableView *m_grid;
    bool m_finished = false;
    bool m_readOnly = false;
};

} // namespace Talirex
