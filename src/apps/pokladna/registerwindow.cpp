/*
 * The register's main window has a selection page, which lists open tables and unpaid accounts,
 * and a table sheet where dishes are ordered, corrected, split, closed and paid. m_tabNames and
 * m_tabs are kept in step, with index 0 as the selection tab. changeTab leaves the held table,
 * which prints pending kitchen tickets, drops tabs of tables whose files are gone and loads the
 * next table through m_session. m_mode (Ordering, Correcting, Renaming) decides what Enter, Esc
 * and the F keys do, and eventFilter with handleFieldKey takes the field keys that shortcuts
 * cannot express. initialize loads the menu and staff and recovers interrupted work before showing
 * the selection page.
 */
#include "registerwindow.h"

#include "core/records/dishlookup.h"
#include "core/records/menufile.h"
#include "core/tables/accountclosing.h"
#include "core/tables/accountpayment.h"
#include "core/tables/closedaccount.h"
#include "core/tables/crashrecovery.h"
#include "core/tables/orderentry.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablename.h"
#include "core/tables/tablesplit.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"
#include "correctionmode.h"
#include "dishpicker.h"
#include "orderlinesmodel.h"
#include "orderlinesview.h"
#include "paymentdialog.h"
#include "registerprinting.h"
#include "splittabledialog.h"
#include "tablesheet.h"
#include "ui/filewaitprogress.h"
#include "ui/keyaction.h"
#include "ui/messagebox.h"
#include "ui/progressdialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Help shown beside the selection page; tableHelp below is shown beside the table sheet.
const QString selectionHelp
    = u"Hlavní nabídka:\n\nF3 - Vybrání \n       otevřeného stolu\n\nF4 - Zaplatit stůl\n\n"
      "F9 - Opětovný tisk \n       účtu"_s;
const QString tableHelp
    = u"Pokladna číšníků:\n\nEsc - opustit stůl\n\nF4 - Změnit kód stolu\n\nF5 - Uzavřít účet\n\n"
      "F6 - Uzavřít jinak\n\nF7 - Číselník jídel\n\nF8 - Rozdělit účet\n\nF9 - Opravy"_s;

// A two-column, read-only, whole-row list in a fixed-width font, so padded table names and totals
// line up.
QTreeWidget *makeTableList(const QString &name, const QString &totalHeader, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(2);
    list->setHeaderLabels({u"Stůl"_s, totalHeader});
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return list;
}

// All rows are replaced on each call; the totals column is right-aligned so the amounts stand
// under each other.
void fillList(QTreeWidget *list, const QList<TableListEntry> &entries)
{
    list->clear();
    for (const TableListEntry &entry : entries) {
        auto *item = new QTreeWidgetItem(list, {entry.caption, entry.totalText});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// The table field takes what a table's name may hold; the padding the field
// shows after a table is opened may stay at the end.
class TableNameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Trailing spaces are cut first, so a padded name passes. Every remaining character must
        // pass isTableNameCharacter, and an empty field is Acceptable because all_of over nothing
        // is true.
        const QString name = trimTrailingSpaces(input);
        return std::all_of(name.begin(), name.end(), isTableNameCharacter) ? Acceptable : Invalid;
    }
};

bool isKitchenDish(const NameValueList &menu, quint16 code)
{
    // Only dishes in menu group 1 are tracked for kitchen tickets, both when a table loads and
    // when a line is ordered.
    return lookupDish(menu, code).group == 1;
}

} // namespace

RegisterWindow::Options RegisterWindow::optionsFrom(const QStringList &arguments)
{
    Options options;
    // The first argument is the program path and is skipped. /D and /SA match in any case, and a
    // repeated switch changes nothing because the flags are only ever ORed on.
    for (const QString &argument : arguments.mid(1)) {
        options.debug |= argument.compare(u"/D"_s, Qt::CaseInsensitive) == 0;
        options.standAlone |= argument.compare(u"/SA"_s, Qt::CaseInsensitive) == 0;
    }
    return options;
}

RegisterWindow::RegisterWindow(SettingsStore &store, const StartupSettings &startup, Options options,
                               QWidget *parent)
    : MainWindow(u"Pokladna %s"_s, parent),
      m_store(store),
      m_startup(startup),
      m_options(options),
      m_session(startup.directoryPath(DirectoryRole::Stoly)),
      m_tabNames({u"Stoly"_s})
{
    setObjectName(u"registerWindow"_s);
    // VAT is on only when the stored UseDPH is exactly 1; a missing value counts as 0.
    m_useVat = store.readInteger({}, u"UseDPH"_s).value_or(0) == 1;
    // VAT classes 1 to 3 fill m_vatRates at indexes 0 to 2.
    for (int vatClass = 1; vatClass <= 3; ++vatClass)
        m_vatRates[vatClass - 1] = readVatRate(store, vatClass);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    m_tabs = new QTabBar(central);
    m_tabs->setObjectName(u"tableTabs"_s);
    // Tab 0 stands for the selection page, and every later tab index also indexes m_tabNames.
    m_tabs->addTab(m_tabNames.first());
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_totalLabel = new QLabel(central);
    m_totalLabel->setObjectName(u"totalLabel"_s);
    QFont big = m_totalLabel->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_totalLabel->setFont(big);
    m_totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_correctionMarker = new QLabel(u"Režim oprav"_s, central);
    m_correctionMarker->setObjectName(u"correctionMarker"_s);
    m_correctionMarker->setStyleSheet(
        u"background-color: red; color: white; font-weight: bold; padding: 2px 8px;"_s);
    m_correctionMarker->hide();
    m_tableEdit = new QLineEdit(central);
    m_tableEdit->setObjectName(u"tableEdit"_s);
    // At most five characters; the validator decides which characters are allowed.
    m_tableEdit->setMaxLength(5);
    m_tableEdit->setValidator(new TableNameValidator(m_tableEdit));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(fixed.pointSize() + 6);
    m_tableEdit->setFont(fixed);
    // Wide enough for six of a wide letter plus a margin, so any five-character name shows whole.
    m_tableEdit->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(u"MMMMMM"_s) + 12);
    auto *tableLabel = new QLabel(u"Číslo &stolu:"_s, central);
    tableLabel->setBuddy(m_tableEdit);
    top->addWidget(tableLabel);
    top->addWidget(m_tableEdit);
    top->addWidget(m_tabs, 1);
    top->addWidget(m_correctionMarker);
    top->addWidget(m_totalLabel);
    top->addSpacing(3);
    layout->addLayout(top);
    m_pages = new QStackedWidget(central);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);

    // The sheet must be built before buildActions and CorrectionMode, since both use m_tablePage,
    // m_lines and m_codeEdit, which are set there.
    buildSelectionPage();
    buildTableSheet();
    buildActions();
    m_picker = new DishPicker(m_menu, this);
    // Corrections work on the same session, lines, kitchen tracking and menu as order entry and
    // keep their record in opravy.rec in the Opravy folder.
    m_corrections = std::make_unique<CorrectionMode>(
        this, CorrectionMode::Table{m_session, *m_lines, m_kitchen, m_menu},
        m_startup.filePath(DirectoryRole::Opravy, u"opravy.rec"_s), m_options.debug);
    // Every tab change made in code runs under QSignalBlocker, so only a user's click reaches
    // tabClicked.
    connect(m_tabs, &QTabBar::currentChanged, this, &RegisterWindow::tabClicked);
    // Each page switch enables the actions that belong to the page now shown.
    connect(m_pages, &QStackedWidget::currentChanged, this, &RegisterWindow::updateActions);
    updateActions();
    resize(800, 600);
}

RegisterWindow::~RegisterWindow() = default;

void RegisterWindow::buildSelectionPage()
{
    m_selectionPage = new QWidget(m_pages);
    m_selectionPage->setObjectName(u"selectionPage"_s);
    auto *layout = new QHBoxLayout(m_selectionPage);
    auto *column = new QVBoxLayout;
    m_openTablesList = makeTableList(u"openTablesList"_s, u"Útrata"_s, m_selectionPage);
    m_unpaidAccountsList = makeTableList(u"unpaidAccountsList"_s, u"K úhradě"_s, m_selectionPage);
    auto *openLabel = new QLabel(u"&Otevřené stoly:"_s, m_selectionPage);
    openLabel->setBuddy(m_openTablesList);
    auto *unpaidLabel = new QLabel(u"&Nezaplacené účty:"_s, m_selectionPage);
    unpaidLabel->setBuddy(m_unpaidAccountsList);
    column->addWidget(openLabel);
    // Open tables get twice the stretch of the unpaid accounts list.
    column->addWidget(m_openTablesList, 2);
    column->addWidget(unpaidLabel);
    column->addWidget(m_unpaidAccountsList, 1);
    layout->addLayout(column, 1);
    layout->addWidget(createHelpMemo(selectionHelp, m_selectionPage));
    m_pages->addWidget(m_selectionPage);

    // Watching sets the status hint and routes the widget's focus and key events through
    // eventFilter.
    watch(m_tableEdit, u"Zde zadejte číslo stolu (F3-Výběr ze seznamu)"_s);
    watch(m_openTablesList, u"Vyberte stůl, který chcete otevřít (Pomocí šipek)"_s);
    watch(m_unpaidAccountsList, u"Zaplacení stolu, tisk opakovaného účtu"_s);
}

void RegisterWindow::buildTableSheet()
{
    m_tablePage = new QWidget(m_pages);
    m_tablePage->setObjectName(u"tablePage"_s);
    auto *layout = new QHBoxLayout(m_tablePage);
    m_sheet = new TableSheet(m_menu, m_tablePage);
    // These point into the sheet and stay valid as long as it does.
    m_lines = &m_sheet->lines();
    m_codeEdit = m_sheet->codeField();
    m_countEdit = m_sheet->countField();
    layout->addWidget(m_sheet, 1);
    layout->addWidget(createHelpMemo(tableHelp, m_tablePage));
    m_pages->addWidget(m_tablePage);

    watch(m_codeEdit, u"Kód jídla - F7 pro číselník"_s);
    watch(m_countEdit, u"Počet položek"_s);
    // The grid has no hint, but it is watched so that eventFilter sees its Enter, Tab and Delete.
    watch(m_sheet->grid(), QString());
    connect(m_sheet, &TableSheet::currentRowChanged, this, [this](int row) {
        if (correcting())
            m_sheet->selectLine(row); // a line chosen with the mouse fills the fields too
    });
}

QAction *RegisterWindow::addCommand(QWidget *owner, const QString &text, const QList<QKeySequence> &keys,
                                    Qt::ShortcutContext context, std::function<void()> command)
{
    // The command runs on the given keys within the given shortcut context; the returned action
    // can be switched on or off later.
    QAction *action = addKeyAction(owner, keys, std::move(command), context);
    action->setText(text);
    return action;
}

// The keys of the window, as actions without a visible menu. Where a key
// means something only in one field or on one page, the action belongs to
// that widget; the F keys of the table sheet are off while the table's new
// name is typed. Enter, Tab and Delete are taken in eventFilter.
void RegisterWindow::buildActions()
{
    // Esc leaves what the table field or the sheet is doing; in the lists
    // it only goes back to the table field.
    QAction *escape
        = addCommand(m_tableEdit, u"Opustit stůl"_s, {Qt::Key_Escape}, Qt::WidgetWithChildrenShortcut,
                     [this] { escapeCommand(QApplication::focusWidget()); });
    // The same Esc action on the table page reaches every child there, so Esc from the code, count
    // or grid fields also runs escapeCommand with the focused widget.
    m_tablePage->addAction(escape);
    QAction *backToTable = addCommand(m_openTablesList, u"Číslo stolu"_s, {Qt::Key_Escape},
                                      Qt::WidgetShortcut, [this] { m_tableEdit->setFocus(); });
    // Both lists share one Esc action that only gives the focus back to the table field.
    m_unpaidAccountsList->addAction(backToTable);

    // The selection page.
    m_chooseOpenTableAction
        = addCommand(m_tableEdit, u"Vybrání otevřeného stolu"_s, {Qt::Key_F3, Qt::Key_Down},
                     Qt::WidgetShortcut, [this] { focusList(m_openTablesList); });
    // F4 means pay on the selection page and rename on the sheet. updateActions keeps at most one
    // of the two window-wide F4 actions enabled, and both are off while renaming.
    m_payTableAction = addCommand(this, u"Zaplatit stůl"_s, {Qt::Key_F4}, Qt::WindowShortcut,
                                  [this] { focusList(m_unpaidAccountsList); });
    // F9 in the unpaid list reprints; reprintReceipt also checks focus and selection itself.
    addCommand(m_unpaidAccountsList, u"Opětovný tisk účtu"_s, {Qt::Key_F9}, Qt::WidgetShortcut,
               [this] { reprintReceipt(); });

    // The table sheet.
    m_sheetActions = {
        addCommand(this, u"Změnit kód stolu"_s, {Qt::Key_F4}, Qt::WindowShortcut,
                   [this] { startRenaming(); }),
        addCommand(this, u"Uzavřít účet"_s, {Qt::Key_F5}, Qt::WindowShortcut, [this] { closeAccount(); }),
        addCommand(this, u"Tisk účtu"_s, {Qt::CTRL | Qt::Key_F5}, Qt::WindowShortcut,
                   [this] { showMessage(this, u"Nemám co tisknout!"_s, u"Tisk účtu"_s, MessageIcon::None); }),
        addCommand(m_codeEdit, u"Číselník jídel"_s, {Qt::Key_F7}, Qt::WidgetShortcut, [this] { pickDish(); }),
        addCommand(this, u"Rozdělit účet"_s, {Qt::Key_F8}, Qt::WindowShortcut, [this] { splitTable(); }),
        addCommand(this, u"Opravy"_s, {Qt::Key_F9}, Qt::WindowShortcut, [this] { toggleCorrectionMode(); }),
    };
    // Closing with a discount does nothing in this version.
    addCommand(this, u"Uzavřít jinak"_s, {Qt::Key_F6}, Qt::WindowShortcut, [] {})->setEnabled(false);

    // The lines, from the code field, the count field and the grid alike.
    for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
        addCommand(m_tablePage, u"Posun v položkách"_s, {QKeySequence(key)}, Qt::WidgetWithChildrenShortcut,
                   [this, key] { m_sheet->moveSelection(key, correcting()); });
}

void RegisterWindow::updateActions()
{
    const bool sheet = tableShown();
    // The selection-page actions work only while the sheet is hidden.
    m_chooseOpenTableAction->setEnabled(!sheet);
    m_payTableAction->setEnabled(!sheet);
    // Only Enter and Esc finish renaming.
    for (QAction *action : std::as_const(m_sheetActions))
        action->setEnabled(sheet && m_mode != Mode::Renaming);
    // Shown in correction mode, and also while renaming from it, because correcting() looks
    // through Renaming to the earlier mode.
    m_correctionMarker->setVisible(sheet && correcting());
}

void RegisterWindow::watch(QWidget *widget, const QString &hint)
{
    setStatusHint(widget, hint);
    // The window becomes the filter, so eventFilter sees every watched widget's events first.
    widget->installEventFilter(this);
}

void RegisterWindow::initialize(ProgressDialog *progress)
{
    if (progress)
        progress->setWindowTitle(u"Načítám jídelníček"_s);
    QString menuRefused;
    m_menu = loadMenu(
        m_startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s),
        [progress](int percent) {
            // The loader reports progress even without a dialog, so the null case is checked for
            // each call.
            if (progress)
                progress->setPosition(percent);
        },
        &menuRefused);
    // A refused menu is reported, and start-up still goes on with whatever loadMenu returned.
    if (!menuRefused.isEmpty())
        showMessage(this, menuRefused, u"Načítám jídelníček"_s, MessageIcon::Error);
    loadStaff(m_startup.filePath(DirectoryRole::Normy, u"personal.nrm"_s), m_staff);
    // Whatever a crash interrupted is finished or undone before the first table opens.
    const QStringList restored
        = recoverRegisterFolders(tablesFolder(), m_startup.directoryPath(DirectoryRole::Output), m_store);
    // Each restored table gets its own warning before the first table can be opened.
    for (const QString &table : restored)
        showMessage(this,
                    u"Rozdělení stolu %1 bylo přerušeno. Stůl byl obnoven v původním stavu."_s.arg(table),
                    u"Obnovení stolu"_s, MessageIcon::Warning);
    showSelectionPage();
}

QString RegisterWindow::tablesFolder() const
{
    return m_startup.directoryPath(DirectoryRole::Stoly);
}

QString RegisterWindow::tableFileOf(const QString &name, const char16_t *extension) const
{
    return tableFilePath(tablesFolder(), name, QString::fromUtf16(extension));
}

bool RegisterWindow::tableShown() const
{
    return m_pages->currentWidget() == m_tablePage;
}

QString RegisterWindow::currentTableName() const
{
    // value() gives an empty name for an index out of range, such as -1 when no tab is current.
    return TableName(m_tabNames.value(m_tabs->currentIndex())).padded();
}

RegisterPrintContext RegisterWindow::printContext() const
{
    // Holds references to the window's store and menu, so a context must not outlive the window.
    return {m_store, m_menu, m_useVat, m_vatRates};
}

void RegisterWindow::setMode(Mode mode)
{
    m_mode = mode;
    // Every mode change refreshes the enabled actions and the correction marker.
    updateActions();
}

bool RegisterWindow::correcting() const
{
    // Renaming started while correcting goes back to correcting.
    return (m_mode == Mode::Renaming ? m_modeBeforeRenaming : m_mode) == Mode::Correcting;
}

// ---- keys ------------------------------------------------------------------

bool RegisterWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // A list entered with no current row selects its first row, so Enter and F9 have an entry
        // to act on at once.
        if (auto *list = qobject_cast<QTreeWidget *>(widget);
            list && !list->currentItem() && list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(0));
        break;
    case QEvent::FocusOut:
        // Leaving the code field without a valid dish is answered after the focus change settles.
        if (widget == m_codeEdit && !m_sheet->typedDish() && tableShown()) {
            // A line cannot be left without a dish: the focus comes back.
            QTimer::singleShot(0, this, [this] {
                // Once the zero-time timer fires, the new focus is known. The focus is pulled back
                // only if it went to another widget on the table page and still no dish is typed,
                // so message boxes and the selection page are not blocked.
                QWidget *now = QApplication::focusWidget();
                if (tableShown() && now && now != m_codeEdit && m_tablePage->isAncestorOf(now)
                    && !m_sheet->typedDish())
                    m_codeEdit->setFocus();
            });
        }
        break;
    case QEvent::KeyPress:
        // A handled key is consumed and never reaches the field.
        if (handleFieldKey(widget, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The keys that mean something else in each field, which a shortcut cannot
// say: Enter confirms what the focused field holds (the table, the chosen
// list entry, the dish, the count), Tab moves on from the code field only
// once it names a dish, and Delete removes a line in correction mode, where
// a line edit would otherwise take Delete for itself before any shortcut.
bool RegisterWindow::handleFieldKey(QWidget *field, QKeyEvent *event)
{
    const int key = event->key();
    // The three sheet widgets share Tab and Delete handling.
    const bool inSheet = field == m_codeEdit || field == m_countEdit || field == m_sheet->grid();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (field == m_tableEdit) {
            if (m_mode == Mode::Renaming)
                renameTable();
            else
                openTypedTable();
        } else if (field == m_openTablesList || field == m_unpaidAccountsList) {
            // The cast holds because field was just compared with both lists.
            chooseFromList(static_cast<QTreeWidget *>(field));
        } else if (field == m_codeEdit) {
            confirmCode();
        } else if (field == m_countEdit) {
            confirmCount();
        }
        return true; // in the grid Enter does nothing
    }
    if (key == Qt::Key_Tab && inSheet) {
        if (field == m_codeEdit) {
            confirmCode();
            // Focus moves to the count only if a dish is now typed; otherwise it stays on the
            // code.
            if (m_sheet->typedDish())
                m_countEdit->setFocus();
        } else {
            // From the count field or the grid, Tab always returns to the code field.
            m_codeEdit->setFocus();
        }
        return true;
    }
    // Outside correction mode Delete falls through, and the line edit deletes text as usual.
    if (key == Qt::Key_Delete && inSheet && correcting()) {
        deleteLine();
        return true;
    }
    return false;
}

void RegisterWindow::closeEvent(QCloseEvent *event)
{
    // Closing from the sheet acts like Esc first. The window closes only if that brought back the
    // selection page; renaming, correcting or a Yes to the unfinished-count question keeps it
    // open.
    if (tableShown())
        escapeCommand(QApplication::focusWidget());
    if (tableShown())
        event->ignore();
    else
        event->accept();
}

// ---- tables ----------------------------------------------------------------

void RegisterWindow::tabClicked(int index)
{
    // A table being renamed or corrected is finished with Enter or Esc first.
    if (m_mode != Mode::Ordering) {
        // The click is undone silently by selecting the current table's tab again, without
        // re-entering tabClicked.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(int(m_tabNames.indexOf(TableName(currentTableName()).trimmed())));
        return;
    }
    changeTab(index);
}

void RegisterWindow::openTypedTable()
{
    // A field that trims to empty goes to the selection tab instead of opening a table.
    const QString name = TableName(m_tableEdit->text()).trimmed();
    if (name.isEmpty()) {
        changeTab(0);
        return;
    }
    openTab(name);
}

void RegisterWindow::openTab(const QString &name)
{
    // An existing tab is reused, so a table name never has two tabs; a new name gets a tab at the
    // end.
    qsizetype index = m_tabNames.indexOf(name);
    if (index < 0) {
        m_tabNames.append(name);
        const QSignalBlocker blocker(m_tabs);
        m_tabs->addTab(name);
        index = m_tabNames.size() - 1;
    }
    {
        // The index is selected with signals blocked, then changeTab runs exactly once directly.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(int(index));
    }
    changeTab(int(index));
}

void RegisterWindow::changeTab(int index)
{
    // Index 0 (or less) gives an empty name, which means the selection page.
    const QString name = index > 0 ? m_tabNames.value(index) : QString();
    // The held table is left before anything else, which prints its pending kitchen tickets.
    leaveTableFile();
    // The target name is kept even if it has no file yet, as it may be a new table.
    dropTabsOfGoneTables(name);
    if (name.isEmpty()) {
        showSelectionPage();
        return;
    }
    // Interrupted splits are checked before every table opens, not only at start-up.
    const QStringList restored = recoverInterruptedSplits(tablesFolder());
    for (const QString &table : restored)
        showMessage(this,
                    u"Rozdělení stolu %1 bylo přerušeno. Stůl byl obnoven v původním stavu."_s.arg(table),
                    u"Obnovení stolu"_s, MessageIcon::Warning);
    removeStaleOpenTable(tablesFolder(), name);
    // An unpaid closed account must be paid before its table reopens. If payment is declined or
    // fails, the field gets five spaces, and openTypedTable trims them to empty and goes back to
    // the selection tab.
    if (QFileInfo::exists(tableFileOf(name, TableFile::ClosedExt))
        && !paymentQuestion(TableName(name).padded())) {
        m_tableEdit->setText(u"     "_s);
        openTypedTable();
        return;
    }
    const TableSession::LoadOutcome loaded = loadTable(name);
    if (loaded == TableSession::LoadOutcome::Loaded)
        return;
    // The waiter stays out of a table he cannot store lines to.
    if (loaded == TableSession::LoadOutcome::HeldElsewhere)
        showMessage(this, u"Stůl %1 má otevřený jiná pokladna."_s.arg(name), u"Stůl je obsazen"_s,
                    MessageIcon::Warning);
    else
        showMessage(this, u"Stůl %1 nelze otevřít."_s.arg(name), u"Chyba"_s, MessageIcon::Error);
    // The failed table's tab goes, and changeTab(0) recurses once with an empty name, ending in
    // showSelectionPage.
    removeTab(int(m_tabNames.indexOf(name)));
    m_tableEdit->clear();
    changeTab(0);
}

void RegisterWindow::removeTab(int index)
{
    // Tab 0 is never removed, and out-of-range indexes are ignored.
    if (index <= 0 || index >= m_tabNames.size())
        return;
    const QSignalBlocker blocker(m_tabs);
    m_tabNames.removeAt(index);
    m_tabs->removeTab(index);
}

// Tabs of tables that were paid, moved, split away or left empty go; the
// tab being changed to stays, as its table may be new.
void RegisterWindow::dropTabsOfGoneTables(const QString &keep)
{
    // Walking backwards keeps the unvisited indexes valid as tabs are removed, and the loop stops
    // before tab 0.
    for (qsizetype i = m_tabNames.size() - 1; i > 0; --i) {
        const QString &name = m_tabNames[i];
        if (name != keep && !QFileInfo::exists(tableFileOf(name, TableFile::OpenExt))
            && !QFileInfo::exists(tableFileOf(name, TableFile::ClosedExt)))
            removeTab(int(i));
    }
    const QSignalBlocker blocker(m_tabs);
    // keep's tab is selected, or tab 0 if keep is empty or has no tab.
    m_tabs->setCurrentIndex(keep.isEmpty() ? 0 : int(qMax<qsizetype>(0, m_tabNames.indexOf(keep))));
}

void RegisterWindow::showSelectionPage()
{
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
    // Any kitchen tickets still pending print here as well; with none, nothing prints.
    printTickets();
    m_tableEdit->clear();
    m_sheet->showDishName(u"Exit"_s);
    m_pages->setCurrentWidget(m_selectionPage);
    m_totalLabel->hide();
    m_tableEdit->setFocus();
    refreshTableLists();
}

TableSession::LoadOutcome RegisterWindow::loadTable(const QString &name)
{
    // The sheet is switched only when the session really holds the table.
    const TableSession::LoadOutcome outcome = m_session.load(name);
    if (outcome != TableSession::LoadOutcome::Loaded)
        return outcome;
    m_totalLabel->show();
    m_tableEdit->setText(TableName(name).padded());
    m_tableEdit->selectAll();
    m_pages->setCurrentWidget(m_tablePage);
    // Kitchen tracking is rebuilt from the stored lines, numbered from 1 in file order, with true
    // as the last argument, whereas confirmCount passes false for newly ordered lines.
    m_kitchen.clear();
    const QList<ItemRecord> items = m_session.readItems().records;
    m_lines->setLines(items);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (isKitchenDish(m_menu, items[i].code))
            m_kitchen.trackKitchenItem(items[i], lookupDish(m_menu, items[i].code).name, int(i + 1), true);
    updateTotal();
    m_sheet->newEntryRow();
    m_codeEdit->setFocus();
    return outcome;
}

void RegisterWindow::leaveTableFile()
{
    // This is read before leave() so that tickets print only when a table was really held.
    const bool leaving = m_session.isHeld();
    m_session.leave();
    // The kitchen hears of a table's new dishes whenever the waiter leaves
    // it, also for another table's tab.
    if (leaving)
        printTickets();
}

void RegisterWindow::escapeCommand(QWidget *source)
{
    // The current name is put back, so renameTable renames to the same name and restores the
    // former mode.
    if (m_mode == Mode::Renaming) {
        m_tableEdit->setText(currentTableName());
        renameTable();
        return;
    }
    if (correcting()) {
        leaveCorrections();
        return;
    }
    // Esc from the count field asks whether to finish the line. Yes keeps the waiter on the sheet,
    // and No, the default, leaves the table.
    if (source == m_countEdit && tableShown()
        && showMessage(this, u"Není zadán počet!\r\nUpravit?"_s, u"Neukončená položka!"_s, MessageIcon::Error,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes)
        return;
    m_tableEdit->clear();
    changeTab(0);
}

void RegisterWindow::refreshTableLists()
{
    // Both lists are read afresh from the tables folder on every call.
    const TableLists lists = readTableLists(tablesFolder());
    fillList(m_openTablesList, lists.openTables);
    fillList(m_unpaidAccountsList, lists.unpaidAccounts);
}

void RegisterWindow::focusList(QTreeWidget *list)
{
    // F3, Down and F4 do nothing while the list is hidden or disabled.
    if (list->isEnabled() && list->isVisible())
        list->setFocus();
}

void RegisterWindow::chooseFromList(QTreeWidget *list)
{
    const QTreeWidgetItem *item = list->currentItem();
    if (!item)
        return;
    // The chosen entry's name goes through the same path as a typed one.
    m_tableEdit->setText(item->text(0));
    openTypedTable();
}

// ---- order entry -------------------------------------------------------------

void RegisterWindow::confirmCode()
{
    // Without a valid dish, Enter does nothing and the code stays to be fixed.
    if (!m_sheet->typedDish())
        return;
    if (correcting()) {
        correctDish();
        return;
    }
    // The code is kept without spaces and padded by padZeros to four characters; the line waits
    // for its count.
    m_lines->setEntryDish({*m_sheet->typedDish(), padZeros(removeSpaces(m_codeEdit->text()), 4)});
    m_countEdit->setFocus();
}

void RegisterWindow::confirmCount()
{
    // A refused count keeps the focus in the count field with its text selected.
    if (!acceptableCount())
        return;
    if (correcting()) {
        correctCount();
        return;
    }
    const std::optional<qint32> count = parseOrderCount(m_countEdit->text());
    const std::optional<OrderLinesModel::Line> dish = m_lines->entryDish();
    // A count that does not parse ends here with no message; acceptableCount lets empty and zero
    // counts through for this.
    if (!count)
        return;
    if (!dish) {
        // The dish was never confirmed (the focus came here by mouse).
        m_codeEdit->setFocus();
        return;
    }
    ItemRecord record = dish->record;
    record.count = *count;
    // Each line is stamped with the time it was written.
    record.writtenAt = dateTimeToDouble(QDateTime::currentDateTime());
    if (!m_session.appendItem(record)) {
        // The line is not shown as ordered when it is not in the file.
        showMessage(this, u"Chyba zapisu"_s, u"Stul"_s, MessageIcon::None);
        return;
    }
    // The line is shown only after it reached the table file.
    m_lines->appendLine({record, dish->codeText});
    if (isKitchenDish(m_menu, record.code))
        m_kitchen.trackKitchenItem(record, lookupDish(m_menu, record.code).name, m_lines->lineCount(), false);
    updateTotal();
    m_sheet->newEntryRow();
    m_codeEdit->setFocus();
}

bool RegisterWindow::acceptableCount()
{
    QString hint;
    switch (checkOrderCount(m_countEdit->text())) {
    case OrderCountProblem::None:
    case OrderCountProblem::NotACount:
        // Any other problem shows a hint and refuses the count.
        return true; // empty or zero: simply not taken
    case OrderCountProblem::NotWhole:
        hint = u"Počet musí být celé číslo (kusy bez čárky)."_s;
        break;
    case OrderCountProblem::TooLarge:
        hint = u"Počet může být nejvýše %1."_s.arg(MaxOrderCount);
        break;
    }
    showMessage(this, hint, u"Chybný počet"_s, MessageIcon::Warning);
    // Typing again replaces the refused count.
    m_countEdit->setFocus();
    m_countEdit->selectAll();
    return false;
}

void RegisterWindow::updateTotal()
{
    // The same total text goes to the sheet and to the large label at the top.
    const QString total = moneyText(m_lines->total());
    m_sheet->showTotal(total);
    m_totalLabel->setText(total);
}

void RegisterWindow::pickDish()
{
    // Placed by the window's geometry; an empty result means nothing was picked and the field
    // stays as it was.
    const std::optional<QString> code = m_picker->pick(geometry());
    if (!code)
        return;
    m_codeEdit->setText(*code);
    m_codeEdit->selectAll();
    m_codeEdit->setFocus();
}

// ---- renaming ----------------------------------------------------------------

void RegisterWindow::startRenaming()
{
    // Only a table this register holds can be renamed.
    if (!m_session.isHeld())
        return;
    if (showMessage(this, u"Opravdu chcete tento stůl přejmenovat?"_s, u"Přejmenování stolu"_s,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The session's hold is released before the new name is typed.
    m_session.release();
    // Renaming started in correction mode returns to correction mode.
    m_modeBeforeRenaming = m_mode;
    setMode(Mode::Renaming);
    // The field's hint is kept so renameTable can put it back.
    m_formerHint = statusHint(m_tableEdit);
    m_tableEdit->setStyleSheet(u"background-color: lightgray;"_s);
    m_tableEdit->clear();
    m_tableEdit->setFocus();
    setStatusHint(m_tableEdit, u"Nový název stolu+Enter / (Esc-zrušit)"_s);
}

void RegisterWindow::renameTable()
{
    const QString oldName = currentTableName();
    QString newName = TableName(m_tableEdit->text()).padded();
    // A blank new name keeps the old one.
    if (removeSpaces(newName).isEmpty())
        newName = oldName;
    switch (m_session.renameTo(newName)) {
    case TableSession::RenameOutcome::NameTaken:
        showMessage(this, u"Stůl %1 je již otevřen!"_s.arg(TableName(newName).trimmed()),
                    u"Nelze přejmenovat"_s, MessageIcon::Error);
        // Given back selected, so that the next name typed replaces it.
        m_tableEdit->setText(oldName);
        m_tableEdit->setFocus();
        m_tableEdit->selectAll();
        return; // renaming goes on
    case TableSession::RenameOutcome::MoveFailed:
        showMessage(this,
                    u"Stůl %1 nelze přejmenovat, jiná pokladna s ním právě pracuje."_s.arg(
                        TableName(oldName).trimmed()),
                    u"Nelze přejmenovat"_s, MessageIcon::Error);
        break;
    case TableSession::RenameOutcome::Renamed: {
        const QString renamed = TableName(newName).trimmed();
        // A tab left over from an earlier table of that name gives way.
        if (const qsizetype other = m_tabNames.indexOf(renamed); other > 0)
            removeTab(int(other));
        // The current tab is renamed in both m_tabNames and m_tabs, keeping the two in step.
        const int tab = m_tabs->currentIndex();
        m_tabNames[tab] = renamed;
        m_tabs->setTabText(tab, renamed);
        break;
    }
    case TableSession::RenameOutcome::Unchanged:
        break;
    }
    // Every outcome except NameTaken ends renaming here and restores the former mode and hint.
    setMode(m_modeBeforeRenaming);
    setStatusHint(m_tableEdit, m_formerHint);
    m_tableEdit->setStyleSheet(QString());
    m_tableEdit->setText(currentTableName());
    // The table is loaded again under the current name: the new one after a rename, the old one
    // otherwise.
    if (!m_session.loadTableFile(currentTableName()))
        showMessage(this, u"Error"_s, u"GRRR"_s, MessageIcon::None);
    m_codeEdit->setFocus();
}

// ---- corrections (F9) ----------------------------------------------------------

void RegisterWindow::toggleCorrectionMode()
{
    // An empty table has nothing to correct, and corrections start only after a staff member is
    // identified.
    if (correcting() || m_lines->lineCount() == 0)
        return;
    if (m_corrections->identify(m_staff))
        enterCorrections();
}

void RegisterWindow::enterCorrections()
{
    // If the correction mode refuses to begin, the sheet stays in ordering.
    if (!m_corrections->begin())
        return;
    setMode(Mode::Correcting);
    // The entry row is hidden and the last line is selected, so the fields edit existing lines.
    m_lines->hideEntryRow();
    m_sheet->selectLine(m_lines->rowCount() - 1);
    m_codeEdit->setFocus();
}

void RegisterWindow::leaveCorrections()
{
    m_corrections->end();
    // During renaming only the mode to return to changes, so renaming ends in ordering.
    if (m_mode == Mode::Renaming)
        m_modeBeforeRenaming = Mode::Ordering;
    else
        setMode(Mode::Ordering);
    m_sheet->newEntryRow();
    m_codeEdit->setFocus();
}

void RegisterWindow::correctDish()
{
    const int row = m_sheet->currentRow();
    if (row < 0 || !m_sheet->typedDish())
        return;
    // The totals refresh only when the change went through, and the count field comes next either
    // way.
    if (m_corrections->changeDish(row, {*m_sheet->typedDish(), m_codeEdit->text()}, currentTableName()))
        updateTotal();
    m_countEdit->setFocus();
}

void RegisterWindow::correctCount()
{
    const std::optional<qint32> count = parseOrderCount(m_countEdit->text());
    const int row = m_sheet->currentRow();
    if (!count || row < 0)
        return;
    // A refused change keeps correction mode; a done one ends it.
    if (!m_corrections->changeCount(row, *count, currentTableName()))
        return;
    updateTotal();
    leaveCorrections();
}

void RegisterWindow::deleteLine()
{
    const int row = m_sheet->currentRow();
    if (row < 0)
        return;
    // A declined removal keeps correction mode; a removed or failed one ends it.
    switch (m_corrections->removeLine(row, currentTableName())) {
    case CorrectionMode::Removal::Declined:
        return;
    case CorrectionMode::Removal::Removed:
        updateTotal();
        break;
    case CorrectionMode::Removal::Failed:
        break;
    }
    leaveCorrections();
}

// ---- splitting (F8) ------------------------------------------------------------

void RegisterWindow::splitTable()
{
    // The name is taken before Esc, because Esc leaves the table.
    const QString source = currentTableName();
    // On the sheet in ordering mode this leaves the table, so its file is no longer held while the
    // dialog splits it; in correction mode it only ends the corrections.
    escapeCommand(QApplication::focusWidget());
    const RegisterPrintContext context = printContext();
    SplitTableDialog dialog(tablesFolder(), context, this);
    if (dialog.loadSplit(source, 1))
        dialog.exec();
    // On the selection page this runs changeTab(0) again, which drops tabs of tables that no
    // longer have files and refreshes the lists.
    escapeCommand(QApplication::focusWidget());
}

// ---- closing, paying, printing -------------------------------------------

void RegisterWindow::closeAccount()
{
    if (correcting()) {
        showMessage(this, u"Nacházíte se v módu oprav"_s, u"Nelze uzavřít"_s, MessageIcon::Error);
        return;
    }
    // The focus is read before the question takes it.
    const bool countUnfinished = m_countEdit->hasFocus();
    if (showMessage(this, u"Účet bude uzavřen\r\nPokračovat?"_s, u"Zavření účtu"_s, MessageIcon::Information,
                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (countUnfinished
        && showMessage(this, u"Není zadán počet!\r\nUpravit?"_s, u"Neukončená položka!"_s, MessageIcon::Error,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes)
        return;
    const QString name = currentTableName();
    const auto notClosed = [this](const QString &why) {
        showMessage(this, u"Účet nebyl uzavřen."_s + why, u"Varování!"_s, MessageIcon::Warning);
    };
    // A table this register does not hold is never closed.
    if (!m_session.isHeld()) {
        notClosed(u"\r\nStůl má otevřený jiná pokladna."_s);
        return;
    }
    const ClosedAccount closed = closeTableWithNextNumber(
        m_session, {m_store, tablesFolder(), m_startup.directoryPath(DirectoryRole::Output)},
        QDateTime::currentDateTime());
    // On failure the table file is loaded again, so the waiter can go on working on the table.
    if (closed.outcome != CloseOutcome::Closed) {
        notClosed(closed.outcome == CloseOutcome::AccountExists ? u"\r\nStůl má nezaplacený účet."_s
                                                                : QString());
        m_session.loadTableFile(name);
        return;
    }
    // The receipt prints from the closed file just written, and then the waiter returns to the
    // selection page.
    printReceiptFile(closed.closedFilePath);
    m_tableEdit->clear();
    changeTab(0);
}

// Returns true once the account counts as settled, so the caller may open the table; false keeps
// it shut.
bool RegisterWindow::paymentQuestion(const QString &tableName)
{
    if (showMessage(this, u"Zaplatit?"_s, u"Stůl %1 není ještě zaplacen"_s.arg(tableName),
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    const QString closedFile = tableFileOf(tableName, TableFile::ClosedExt);
    const JournalPaths journal{m_startup.filePath(DirectoryRole::Output, u"zavreno.out"_s),
                               m_startup.filePath(DirectoryRole::Output, u"zavreno.bkp"_s)};
    const QString shownName = TableName(tableName).trimmed();
    // A crash after the account reached the journal left its file behind.
    if (settleUnpaidAccount(closedFile, journal) == PaymentOutcome::AlreadyInJournal) {
        showMessage(this, u"Účet stolu %1 už je zaplacen."_s.arg(shownName), u"Zaplacení účtu"_s,
                    MessageIcon::Information);
        return true;
    }
    const ClosedAccountRead read = readClosedAccount(closedFile);
    const std::optional<AccountRecord> account = read.account;
    if (!account) {
        // A file that disappeared after the question means the account was settled meanwhile.
        if (read.outcome == ClosedAccountRead::Outcome::NotOpened && !QFileInfo::exists(closedFile))
            showMessage(this, u"Účet stolu %1 už je zaplacen."_s.arg(shownName), u"Zaplacení účtu"_s,
                        MessageIcon::Information);
        else
            showMessage(this, u"Soubor %1 nelze otevřít."_s.arg(closedFile), u"Chyba"_s, MessageIcon::Error);
        return false;
    }
    read.file->close(); // released before the dialog: printing may hold it meanwhile
    const long double amount = account->total();
    const bool confirmed
        = m_paymentPrompt ? m_paymentPrompt(tableName, amount) : PaymentDialog(this).ask(tableName, amount);
    if (!confirmed)
        return false;

    PaymentOutcome outcome;
    {
        // The wait dialog exists only for the payment call.
        FileWaitProgress wait(this);
        // Only the account whose amount was collected is paid.
        outcome = payClosedAccount(closedFile, journal, wait.keepWaiting(), &account->header);
    }
    switch (outcome) {
    case PaymentOutcome::Paid:
    case PaymentOutcome::AlreadyInJournal:
        return true;
    case PaymentOutcome::Cancelled:
        showMessage(this, u"Účet nebyl uzavřen."_s, u"Varování!"_s, MessageIcon::Warning);
        return false;
    case PaymentOutcome::AccountUnreadable:
        showMessage(this, u"Soubor %1 nelze otevřít."_s.arg(closedFile), u"Chyba"_s, MessageIcon::Error);
        return false;
    case PaymentOutcome::AlreadyPaid:
        showMessage(this, u"Účet stolu %1 už je zaplacen."_s.arg(shownName), u"Zaplacení účtu"_s,
                    MessageIcon::Information);
        return false;
    // The account was replaced after the amount was shown, so its current number and total are
    // reported instead.
    case PaymentOutcome::AccountChanged: {
        const std::optional<AccountRecord> now = readClosedAccount(closedFile).account;
        const QString amountText = now ? moneyText(now->total()) : u"?"_s;
        showMessage(this,
                    u"Účet nebyl zaplacen: stůl %1 má mezitím jiný účet (číslo %2, %3 Kč)."_s.arg(
                        shownName, now ? QString::number(now->header.receiptNumber) : u"?"_s, amountText),
                    u"Varování!"_s, MessageIcon::Warning);
        return false;
    }
    case PaymentOutcome::WriteFailed:
        showMessage(this, u"Účet nebyl zaplacen: do souboru tržeb nelze zapisovat."_s, u"Chyba"_s,
                    MessageIcon::Error);
        return false;
    }
    return false;
}

void RegisterWindow::printReceiptFile(const QString &path)
{
    // An empty path means there is no account to print.
    if (path.isEmpty()) {
        showMessage(this, u"Nemám co tisknout!"_s, u"Tisk účtu"_s, MessageIcon::None);
        return;
    }
    // Held while printing, so that nobody pays it meanwhile.
    const ClosedAccountRead read = readClosedAccount(path);
    if (read.outcome == ClosedAccountRead::Outcome::NotOpened) {
        showMessage(this, u"Soubor %1 nelze otevřít."_s.arg(path), u"Chyba"_s, MessageIcon::Error);
        return;
    }
    // The file opened but gave no account, so nothing is printed or shown.
    if (!read.account)
        return;
    const SlotPrintResult result = printReceipt(printContext(), *read.account);
    // Only a failed print is reported; other statuses pass silently.
    if (result.status == SlotPrintResult::Status::Failed)
        reportPrintProblem(u"Účet nelze vytisknout."_s, result.message);
}

void RegisterWindow::reprintReceipt()
{
    const QTreeWidgetItem *item = m_unpaidAccountsList->currentItem();
    // F9 acts only while the list has the focus and an entry is chosen.
    if (!m_unpaidAccountsList->hasFocus() || !item)
        return;
    if (showMessage(this, u"Opravdu chcete účet vytisknout ještě jednou?"_s, u"Opětovný tisk účtu"_s,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        printReceiptFile(tablesFolder() + item->text(0) + QString::fromUtf16(TableFile::ClosedExt));
}

void RegisterWindow::printTickets()
{
    // Nothing prints when no kitchen lines are pending.
    const KitchenTickets tickets = m_kitchen.takeTickets();
    if (tickets.isEmpty())
        return;
    const QString table = m_session.tableName().padded();
    // New dishes print first and cancellations second, each on its own ticket, and an empty list
    // is skipped.
    for (bool cancellation : {false, true}) {
        const QList<KitchenLine> &items = cancellation ? tickets.cancelledItems : tickets.newItems;
        if (items.isEmpty())
            continue;
        const SlotPrintResult result = printKitchenTicket(printContext(), table, items, cancellation);
        // A failed ticket is reported on its own and does not stop the other one.
        if (result.status == SlotPrintResult::Status::Failed)
            reportPrintProblem(u"Bon pro kuchyni nelze vytisknout."_s, result.message);
    }
}

void RegisterWindow::reportPrintProblem(const QString &what, const QString &message)
{
    showMessage(this, what + u"\r\n"_s + message, u"Chyba tiskárny"_s, MessageIcon::Error);
}

} // namespace Talirex
