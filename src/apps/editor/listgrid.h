#pragma once

#include "apps/editor/listcelldelegate.h"
#include "core/files/tabexport.h"
#include "core/menu/menulists.h"
#include "core/text/sortorder.h"

#include <QStringList>
#include <QTableView>

#include <functional>

namespace Talirex {

class FindDialog;
class ListGridModel;

struct GridColumn {
    QString header;
    int width = 0; // 0: the column takes what the others leave
    CellKind kind = CellKind::Name;
    QString mask; // suite notation, for Masked and Price cells
    bool hidden = false;
};

struct ListGridSetup {
    // One entry per column of the rows (core/menu/menulists.h); columns
    // beyond the list are kept in the rows but never shown.
    QList<GridColumn> columns;
    std::function<QString(const QString &)> normalizeCode;
    VatChoices vat;
    QStringList choices; // the items of the Choice column
    int nameColumn = 1;
    // No column beyond the name can be chosen while the name is empty.
    bool nameRequired = false;
    // The code is drawn centred (a dish's four digits), else left-aligned.
    bool centredCode = false;
};

// The grid both editors are built on: one row per record as texts, code in
// column 0. It keeps the user to the editing rules (no other cell while the
// code is empty, codes normalised and unique when typed, prices completed,
// names Windows-1250 only) and does the commands the two editors share:
// insert, delete, copy, paste, marks, sorting, the finds, selecting a fault
// and the export's rows.
class ListGrid : public QTableView
{
    Q_OBJECT
public:
    explicit ListGrid(ListGridSetup setup, QWidget *parent = nullptr);
    ~ListGrid() override;

    ListGridModel *listModel() const { return m_model; }
    const ListGridSetup &setup() const { return m_setup; }

    // Replaces every row (none gives one empty row); the cursor goes to the top.
    void setRows(const QList<QStringList> &rows);
    QList<QStringList> rows() const;
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    int currentRowOrFirst() const;

    // Sets the mark column of a row whose code was typed or pasted (a dish
    // with a recipe); without it the mark stays as it is.
    void setMarkOfCode(int markColumn, std::function<bool(const QString &code)> markOf);

    void insertRow();
    void deleteRow();
    void copyRow();
    void pasteRow();
    void sortBy(int column, SortKind kind);

    void findCode();
    void findText(int column, const QString &title, bool price);

    // Selects the fault's cell, emptying it or starting its editing.
    void showFault(const RowFault &fault, const QString &caption);

    // The marks of rows by their code, in the order marked.
    const QStringList &markedCodes() const { return m_marked; }
    void setMarkedCodes(const QStringList &codes);
    void toggleMark();
    void markAll();

    // "title", an empty line, then the row's cells of the columns given.
    TabExport exportContent(const QString &title, const QList<int> &columns) const;

Q_SIGNALS:
    // The user started to edit the mark column of the row.
    void markCellOpened(int row);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    std::optional<QString> commitCell(int row, int column, const QString &typed);
    std::optional<QString> commitCode(int row, const QString &typed);
    // markedAt: where the row's mark stood among the marks before the code
    // was typed (-1: the row was not marked).
    void askRecode(const QPersistentModelIndex &cell, const QPersistentModelIndex &other, const QString &code,
                   qsizetype markedAt);
    // The mark of a row whose code changed follows the row; an empty code drops it.
    void renameMark(const QString &before, const QString &after);
    void updateMark(int row);
    int allowedColumn(int row, int column) const;
    void moveColumn(int step);
    void selectCell(int row, int column);

    ListGridSetup m_setup;
    ListGridModel *m_model;
    QStringList m_clipboard;
    QStringList m_marked;
    int m_markColumn = -1;
    std::function<bool(const QString &)> m_markOf;
    FindDialog *m_codeFind;
    QHash<QString, FindDialog *> m_textFinds;
};

} // namespace Talirex
