#pragma once

#include "core/sales/closingslist.h"

#include <QStringList>
#include <QTreeWidget>

class QAction;

namespace Talirex {

// The list of closings to load, with check boxes: a narrow check column,
// "Datum" and "Čas"; several entries can be selected. Its keys act while
// the list has the keyboard:
//   Enter       "Načíst označené"   loadChecked(the checked files, in list order)
//   Ctrl+Enter  "Načíst aktuální"   loadCurrent(the selected entry's file)
//   Ctrl+A      "Označit vše"
//   Ins         "Přepnout označení" (no menu item) toggles the selected
//               entry's check and selects the entry below
// The right mouse button offers the first three.
class ClosingsListView : public QTreeWidget
{
    Q_OBJECT

public:
    // What a rebuild does with the checks of the closings that stay.
    enum class ChecksOnRebuild {
        FollowFiles, // a check stays with its file, wherever the file moves
        Cleared,
    };

    explicit ClosingsListView(ChecksOnRebuild checks, QWidget *parent = nullptr);

    // Shows the entries in their order. The journal entry is always checked.
    void setEntries(const QList<ClosingEntry> &entries);

    QStringList fileNames() const; // in list order
    QStringList checkedFileNames() const; // in list order
    void setChecked(int row, bool checked);
    // The selected entry (the current one when several are): its row, -1
    // when nothing is selected.
    int selectedRow() const;
    QString dateText(int row) const;
    QString fileName(int row) const;

    void loadCheckedNow(); // Enter
    void loadSelectedNow(); // Ctrl+Enter; nothing without a selected entry
    void checkAll(); // Ctrl+A
    void toggleSelected(); // Ins

    QAction *loadCheckedAction() const { return m_loadChecked; }
    QAction *loadSelectedAction() const { return m_loadSelected; }
    QAction *checkAllAction() const { return m_checkAll; }
    QAction *toggleAction() const { return m_toggle; }

Q_SIGNALS:
    void loadChecked(const QStringList &fileNames);
    void loadCurrent(const QString &fileName, const QString &dateText);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    ChecksOnRebuild m_checks;
    QAction *m_loadChecked;
    QAction *m_loadSelected;
    QAction *m_checkAll;
    QAction *m_toggle;
};

} // namespace Talirex
