#pragma once

#include "core/records/stafffile.h"
#include "core/sales/menugroups.h"
#include "core/sales/salesreader.h"
#include "core/settings/settingsstore.h"
#include "core/settings/workplacesettings.h"
#include "core/text/namevaluelist.h"
#include "ui/mainwindow.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

class QDateEdit;
class QLabel;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTimeEdit;
class QTreeWidget;

namespace Talirex {

class ClosingsListView;
class CodeGridModel;
class ProgressDialog;
class TableOverviewWindow;
class Takings;
class TextGridModel;

// The takings program's window: what was sold by dish code (F2) and by
// table (F3), each split into bar and kitchen; the closings page, where
// earlier closings or a period are loaded; closing the takings (F5), the
// printed takings (F6), the corrections overview (F9, Ctrl+F9) and the
// export (F8). Every load goes through Takings (core/sales/takings.h).
class SalesWindow : public MainWindow
{
    Q_OBJECT
public:
    SalesWindow(SettingsStore &store, const StartupSettings &startup, QWidget *parent = nullptr);
    ~SalesWindow() override;

    // Loads the menu, the staff and the journal, then shows the closings
    // page with the journal checked.
    void initialize(ProgressDialog *progress = nullptr);

    // The commands of the keys.
    void showByCode(); // F2
    void showByTable(); // F3
    void closeTakingsNow(); // F5
    void printTakings(); // F6
    void exportTakings(); // F8
    void showCorrections(); // F9
    void putCorrectionsAside(); // Ctrl+F9
    void escape(); // Esc
    void showTableOverview(); // Enter in the by-table grid
    void saveSelection(); // Ctrl+S in the by-code grid
    void loadSelection(); // Ctrl+L in the by-code grid

    // Loads: the checked closings, one closing, the period of the pickers.
    void loadChecked(const QStringList &fileNames);
    void loadOne(const QString &fileName, const QString &dateText);
    void loadPeriod();

    QString loadedText() const;
    // The folder of this program's table extracts.
    QString extractsFolder() const { return m_extractsDir.path(); }
    TableOverviewWindow *tableOverview() const { return m_overview; }

private:
    QWidget *buildCodePage();
    QWidget *buildTablePage();
    QWidget *buildClosingsPage();
    QWidget *buildCorrectionsPanel();
    void buildKeys();

    QString outputFolder() const;
    QString normsFolder() const;
    void setStatusText(const QString &text);
    void setLoadedText(const QString &text);

    // Empties the totals and reads the files one after another; false when
    // a stop request left files unread.
    bool loadFiles(const QStringList &paths, double from, double to, ProgressDialog *startup = nullptr);
    void reportOutcome(const QString &path, const SalesReadOutcome &outcome);
    void fillCodeGrid();
    void fillTableGrid();
    void refreshSelectionSummary();
    void showTakingsPage(QWidget *page);
    void showClosingsPage();
    void hideCorrections();
    bool takingsPrinterUsed() const;
    bool printClosing(const QString &closingPath, const QDateTime &now);

    SettingsStore &m_store;
    StartupSettings m_startup;
    NameValueList m_menu;
    MenuGroups m_groups;
    StaffList m_staff;
    QTemporaryDir m_extractsDir;
    std::unique_ptr<Takings> m_takings;
    double m_from = 0;
    double m_to = 0;

    QLabel *m_loaded;
    QLabel *m_status = nullptr;
    QStackedWidget *m_outer; // the takings pages or the corrections panel
    QStackedWidget *m_pages;
    QWidget *m_codePage = nullptr;
    QWidget *m_tablePage = nullptr;
    QWidget *m_closingsPage = nullptr;
    QWidget *m_corrections = nullptr;

    QTabBar *m_codeTabs = nullptr;
    QTableView *m_codeGrid = nullptr;
    CodeGridModel *m_codeModel = nullptr;
    QLabel *m_codeSum = nullptr;
    QLabel *m_selectionStat = nullptr;
    QLabel *m_selectedPieces = nullptr;
    QLabel *m_selectedMoney = nullptr;

    QTabBar *m_tableTabs = nullptr;
    QTableView *m_tableGrid = nullptr;
    TextGridModel *m_tableModel = nullptr;
    QLabel *m_tableSum = nullptr;

    ClosingsListView *m_closings = nullptr;
    QDateEdit *m_fromDate = nullptr;
    QTimeEdit *m_fromTime = nullptr;
    QDateEdit *m_toDate = nullptr;
    QTimeEdit *m_toTime = nullptr;

    QTreeWidget *m_correctionsList = nullptr;
    QLabel *m_deletedSum = nullptr;
    QLabel *m_changedSum = nullptr;
    QLabel *m_correctionsTotal = nullptr;

    TableOverviewWindow *m_overview;
};

} // namespace Talirex
