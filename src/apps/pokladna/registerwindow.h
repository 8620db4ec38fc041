#pragma once

#include "core/records/stafffile.h"
#include "core/settings/settingsstore.h"
#include "core/settings/workplacesettings.h"
#include "core/tables/correctionlog.h"
#include "core/tables/kitchenlists.h"
#include "core/tables/tablesession.h"
#include "core/text/namevaluelist.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

namespace Talirex {

class OrderGrid;
class ProgressDialog;
class DishPicker;
struct RegisterPrintContext;

// The cash register's one window: the selection page, where a table is
// typed or chosen from the open tables and unpaid accounts, and the table
// sheet, where its lines are shown and new ones ordered by code and count.
class RegisterWindow : public QMainWindow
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

    bool tableShown() const;
    QString currentTableName() const;
    const NameValueList &menu() const { return m_menu; }
    QLineEdit *tableField() const { return m_tableEdit; }
    QLineEdit *codeField() const { return m_codeEdit; }
    QLineEdit *countField() const { return m_countEdit; }
    OrderGrid *grid() const { return m_orderGrid; }
    QTreeWidget *openTablesList() const { return m_openTablesList; }
    QTreeWidget *unpaidList() const { return m_unpaidAccountsList; }
    QLabel *nameLabel() const { return m_dishNameLabel; }
    QLabel *totalLabel() const { return m_totalLabel; }
    QTabBar *tableTabs() const { return m_tabs; }
    QString statusHint() const;
    DishPicker *dishPicker() const { return m_picker; }
    bool inCorrectionMode() const { return m_correctionMode; }

    // The payment dialog's answer; tests replace it.
    using PaymentPrompt = std::function<bool(const QString &tableName, long double amount)>;
    void setPaymentPrompt(PaymentPrompt prompt) { m_paymentPrompt = std::move(prompt); }

public Q_SLOTS:
    void placeWindow(const QRect &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSelectionPage();
    void buildTableSheet();
    void watch(QWidget *widget, const QString &hint);
    void layoutEntryFields();

    bool handleKey(QWidget *source, QKeyEvent *event);
    bool handleWindowKey(QKeyEvent *event);

    // Tables
    void tabClicked(int index);
    void openTypedTable();
    void openTab(const QString &name);
    void changeTab(int index);
    void showSelectionPage();
    bool loadTable(const QString &name);
    void leaveTableFile();
    void escapeCommand(QWidget *source);
    void refreshTableLists();
    void focusList(QTreeWidget *list);
    void chooseFromList(QTreeWidget *list);

    // Order entry
    void codeChanged();
    void confirmCode();
    void confirmCount();
    void updateTotal();
    void newEntryRow();
    void pickDish();

    // Renaming
    void startRenaming();
    void renameTable();

    // Corrections (F9): one change of one line after identification
    void toggleCorrectionMode();
    void setCorrectionMode(bool on);
    void selectLine(int row);
    void moveSelection(int key);
    void correctDish();
    void correctCount();
    void deleteLine();
    CorrectionRecord correctionRecord(quint8 kind) const;
    void trackCorrectedLine(const ItemRecord &record, const QString &name, int line);
    void dumpKitchenLists(int line);

    // Splitting (F8)
    void splitTable();

    // Closing and paying
    void closeAccount();
    bool paymentQuestion(const QString &tableName);
    void printReceiptFile(const QString &path);
    void reprintReceipt();
    void printTickets();

    QString stolyPath() const;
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
    bool m_renaming = false;
    bool m_correctionMode = false;
    QChar m_corrector;
    std::unique_ptr<CorrectionLog> m_correctionLog;
    QString m_formerHint;
    PaymentPrompt m_paymentPrompt;

    QLabel *m_totalLabel = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_selectionPage = nullptr;
    QWidget *m_tablePage = nullptr;
    QLineEdit *m_tableEdit = nullptr;
    QTreeWidget *m_openTablesList = nullptr;
    QTreeWidget *m_unpaidAccountsList = nullptr;
    OrderGrid *m_orderGrid = nullptr;
    QLineEdit *m_codeEdit = nullptr;
    QLabel *m_dishNameLabel = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLineEdit *m_countEdit = nullptr;
    QLabel *m_totalField = nullptr;
    QLabel *m_hintPanel = nullptr;
    DishPicker *m_picker = nullptr;
    QHash<QWidget *, QString> m_hints;
};

} // namespace Talirex
