#pragma once

#include "core/records/stafffile.h"
#include "core/settings/settingsstore.h"
#include "core/settings/workplacesettings.h"
#include "core/tables/kitchenlists.h"
#include "core/tables/tablerecords.h"
#include "core/tables/tablesession.h"
#include "core/text/namevaluelist.h"
#include "ui/mainwindow.h"

#include <array>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

namespace Talirex {

class CorrectionMode;
class DishPicker;
class OrderLinesModel;
class ProgressDialog;
class TableSheet;
struct RegisterPrintContext;

// The cash register's one window: the selection page, where a table is
// typed or chosen from the open tables and unpaid accounts, and the table
// sheet, where its lines are shown and new ones ordered by code and count.
class RegisterWindow : public MainWindow
{
    Q_OBJECT
public:
    struct Options {
        bool debug = false; // "/D": dumps of the kitchen lists
        bool standAlone = false; // "/SA": runs without the shell
    };
    static Options optionsFrom(const QStringList &arguments);

    RegisterWindow(SettingsStore &store, const StartupSettings &startup, Options options,
                   QWidget *parent = nullptr);
    ~RegisterWindow() override;

    // Loads the menu and the staff, shows the selection page and its lists.
    void initialize(ProgressDialog *progress = nullptr);

    // What the keys of the table sheet do: order new lines, take the table's
    // new name (F4), or correct one line (F9).
    enum class Mode { Ordering, Renaming, Correcting };
    Mode mode() const { return m_mode; }
    bool tableShown() const;
    QString currentTableName() const;

    // The payment dialog's answer; tests replace it.
    using PaymentPrompt = std::function<bool(const QString &tableName, long double amount)>;
    void setPaymentPrompt(PaymentPrompt prompt) { m_paymentPrompt = std::move(prompt); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSelectionPage();
    void buildTableSheet();
    void buildActions();
    QAction *addCommand(QWidget *owner, const QString &text, const QList<QKeySequence> &keys,
                        Qt::ShortcutContext context, std::function<void()> command);
    void updateActions();
    void watch(QWidget *widget, const QString &hint);
    bool handleFieldKey(QWidget *field, QKeyEvent *event);

    // Modes
    void setMode(Mode mode);
    bool correcting() const;

    // Tables
    void tabClicked(int index);
    void openTypedTable();
    void openTab(const QString &name);
    void changeTab(int index);
    void showSelectionPage();
    TableSession::LoadOutcome loadTable(const QString &name);
    void removeTab(int index);
    void dropTabsOfGoneTables(const QString &keep);
    void leaveTableFile();
    void escapeCommand(QWidget *source);
    void refreshTableLists();
    void focusList(QTreeWidget *list);
    void chooseFromList(QTreeWidget *list);

    // Order entry
    void confirmCode();
    void confirmCount();
    bool acceptableCount();
    void updateTotal();
    void pickDish();

    // Renaming
    void startRenaming();
    void renameTable();

    // Corrections (F9)
    void toggleCorrectionMode();
    void enterCorrections();
    void leaveCorrections();
    void correctDish();
    void correctCount();
    void deleteLine();

    // Splitting (F8)
    void splitTable();

    // Closing and paying
    void closeAccount();
    bool paymentQuestion(const QString &tableName);
    void printReceiptFile(const QString &path);
    void reprintReceipt();
    void printTickets();

    QString tablesFolder() const;
    QString tableFileOf(const QString &name, const char16_t *extension) const;
    RegisterPrintContext printContext() const;
    void reportPrintProblem(const QString &what, const QString &message);

    SettingsStore &m_store;
    StartupSettings m_startup;
    Options m_options;
    bool m_useVat = false;
    std::array<float, 3> m_vatRates{5, 22, 99};
    NameValueList m_menu;
    StaffList m_staff;
    KitchenLists m_kitchen;
    TableSession m_session;
    QStringList m_tabNames; // entry 0 stands for the selection page
    Mode m_mode = Mode::Ordering;
    Mode m_modeBeforeRenaming = Mode::Ordering; // renaming may start while correcting
    std::unique_ptr<CorrectionMode> m_corrections;
    QString m_formerHint;
    PaymentPrompt m_paymentPrompt;

    QLabel *m_totalLabel = nullptr;
    QLabel *m_correctionMarker = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_selectionPage = nullptr;
    QWidget *m_tablePage = nullptr;
    QLineEdit *m_tableEdit = nullptr;
    QTreeWidget *m_openTablesList = nullptr;
    QTreeWidget *m_unpaidAccountsList = nullptr;
    TableSheet *m_sheet = nullptr;
    OrderLinesModel *m_lines = nullptr;
    QLineEdit *m_codeEdit = nullptr;
    QLineEdit *m_countEdit = nullptr;
    DishPicker *m_picker = nullptr;
    QAction *m_chooseOpenTableAction = nullptr;
    QAction *m_payTableAction = nullptr;
    QList<QAction *> m_sheetActions; // the table sheet's F keys, off while renaming
};

} // namespace Talirex
