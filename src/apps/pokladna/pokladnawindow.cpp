/*
 * Main window of a waiters' register with two pages in a stacked widget: a selection page listing
 * open tables and unpaid accounts, and a table sheet holding an order grid with entry fields laid
 * under its columns. The tab bar mirrors m_tabNames index by index; tab 0 is the selection page,
 * and changeTab() is where pages switch, always leaving the currently held table file first, which
 * prints pending kitchen tickets. watch() installs this window as event filter on the input
 * widgets, so focus changes show status hints and key presses go through handleKey(), which falls
 * back to handleWindowKey() for function keys. A typed dish code is resolved into the entry
 * fields, confirmCode() copies it into the grid's entry row, and confirmCount() writes the item to
 * the table file before showing it. F5 closes and prints the account, and opening a table that has
 * a closed account first asks for payment.
 */
#include "pokladnawindow.h"

#include "ordergrid.h"
#include "payform.h"
#include "registerprinting.h"
#include "shownormy.h"

#include "core/tables/accountclosing.h"
#include "core/tables/accountpayment.h"
#include "core/text/datetimeformat.h"
#include "core/records/dishlookup.h"
#include "core/records/menufile.h"
#include "core/text/numbertext.h"
#include "core/text/programversion.h"
#include "core/files/sharedfile.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablesplit.h"
#include "core/text/textroutines.h"
#include "ui/messagebox.h"
#include "ui/progressform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Talirex {

namespace {

// Keys listed here are the ones handleKey() and handleWindowKey() act on while the selection page
// is shown: F3 focuses the open-table list, F4 the unpaid-account list, F9 on that list reprints.
const QString selectionHelp = QStringLiteral(
    "Hlavní nabídka:\n\nF3 - Vybrání \n       otevřeného stolu\n\nF4 - Zaplatit stůl\n\n"
    "F9 - Opětovný tisk \n       účtu");
const QString tableHelp = QStringLiteral(
    "Pokladna číšníků:\n\nEsc - opustit stůl\n\nF4 - Změnit kód stolu\n\nF5 - Uzavřít účet\n\n"
    "F6 - Uzavřít jinak\n\nF7 - Číselník jídel\n\nF8 - Rozdělit účet\n\nF9 - Opravy");

// Accepts both the main Return key and the keypad Enter.
bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Two columns, table name and a total, whole rows selected and never edited; the fixed-width font
// keeps the totals aligned.
QTreeWidget *makeTableList(const QString &name, const QString &totalHeader, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(2);
    list->setHeaderLabels({u"Stůl"_qs, totalHeader});
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return list;
}

// The memo never takes focus, so Tab and clicks keep focus on the watched widgets whose filter
// drives the keys.
QPlainTextEdit *makeHelpMemo(const QString &text, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(text, parent);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setMaximumWidth(180);
    return memo;
}

// Rebuilding drops the current item; eventFilter selects the first row again when the list next
// gets focus.
void fillList(QTreeWidget *list, const QList<TableListEntry> &entries)
{
    list->clear();
    for (const TableListEntry &entry : entries) {
        auto *item = new QTreeWidgetItem(list, {entry.caption, entry.totalText});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace

// argv[0] is skipped and both switches compare case-insensitively; flags are only ever set, so
// repeats are harmless and unknown arguments are ignored, e.g. {"pokladna", "/sa"} gives
// standAlone true and debug false.
TPokladnaWindow::Options TPokladnaWindow::optionsFrom(const QStringList &arguments)
{
    Options options;
    for (const QString &argument : arguments.mid(1)) {
        options.debug |= argument.compare(u"/D"_qs, Qt::CaseInsensitive) == 0;
        options.standAlone |= argument.compare(u"/SA"_qs, Qt::CaseInsensitive) == 0;
    }
    return options;
}

TPokladnaWindow::TPokladnaWindow(SettingsStore &store, const StartupSettings &startup, Options options,
                                 QWidget *parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_startup(startup)
    , m_options(options)
    , m_session(startup.directoryPath(DirectoryRole::Stoly))
    , m_tabNames({u"Stoly"_qs})
{
    setObjectName(u"TPokladnaWindow"_qs);
    setWindowTitle(ProgramCaption(u"Pokladna %s"_qs));
    // VAT is on only when UseDPH reads exactly 1; a missing value counts as 0. Rates of classes 1
    // to 3 land in indices 0 to 2.
    m_useVat = store.readInteger({}, u"UseDPH"_qs).value_or(0) == 1;
    for (int vatClass = 1; vatClass <= 3; ++vatClass)
        m_vatRates[vatClass - 1] = readVatRate(store, vatClass);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    m_tabs = new QTabBar(central);
    m_tabs->addTab(m_tabNames.first());
    m_tabs->setFocusPolicy(Qt::NoFocus);
    TotalP = new QLabel(central);
    QFont big = TotalP->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    TotalP->setFont(big);
    TotalP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StulNum = new QLineEdit(central);
    StulNum->setObjectName(u"StulNum"_qs);
    StulNum->setMaxLength(5);
    // Typing accepts zero to five letters or digits.
    StulNum->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[\\p{L}\\p{N}]{0,5}"_qs), StulNum));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(fixed.pointSize() + 6);
    StulNum->setFont(fixed);
    // One character wider than the five-character limit, plus 12 pixels of margin.
    StulNum->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(u"MMMMMM"_qs) + 12);
    auto *tableLabel = new QLabel(u"Číslo &stolu:"_qs, central);
    tableLabel->setBuddy(StulNum);
    top->addWidget(tableLabel);
    top->addWidget(StulNum);
    top->addWidget(m_tabs, 1);
    top->addWidget(TotalP);
    top->addSpacing(3);
    layout->addLayout(top);
    m_pages = new QStackedWidget(central);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
    m_hintPanel = new QLabel(this);
    statusBar()->addWidget(m_hintPanel, 1);

    buildSelectionPage();
    buildTableSheet();
    m_picker = new TShowNormy(m_menu, this);
    // Connected only after the first tab exists, so adding it emits nothing into tabClicked.
    connect(m_tabs, &QTabBar::currentChanged, this, &TPokladnaWindow::tabClicked);
    resize(800, 600);
}

TPokladnaWindow::~TPokladnaWindow() = default;

void TPokladnaWindow::buildSelectionPage()
{
    VybstulSheet = new QWidget(m_pages);
    VybstulSheet->setObjectName(u"VybstulSheet"_qs);
    auto *layout = new QHBoxLayout(VybstulSheet);
    auto *column = new QVBoxLayout;
    StolyList = makeTableList(u"StolyList"_qs, u"Útrata"_qs, VybstulSheet);
    ClStolyList = makeTableList(u"ClStolyList"_qs, u"K úhradě"_qs, VybstulSheet);
    auto *openLabel = new QLabel(u"&Otevřené stoly:"_qs, VybstulSheet);
    openLabel->setBuddy(StolyList);
    auto *unpaidLabel = new QLabel(u"&Nezaplacené účty:"_qs, VybstulSheet);
    unpaidLabel->setBuddy(ClStolyList);
    column->addWidget(openLabel);
    column->addWidget(StolyList, 2);
    column->addWidget(unpaidLabel);
    column->addWidget(ClStolyList, 1);
    layout->addLayout(column, 1);
    layout->addWidget(makeHelpMemo(selectionHelp, VybstulSheet));
    m_pages->addWidget(VybstulSheet);

    // These hints appear in the status bar when each widget gains focus.
    watch(StulNum, u"Zde zadejte číslo stolu (F3-Výběr ze seznamu)"_qs);
    watch(StolyList, u"Vyberte stůl, který chcete otevřít (Pomocí šipek)"_qs);
    watch(ClStolyList, u"Zaplacení stolu, tisk opakovaného účtu"_qs);
}

void TPokladnaWindow::buildTableSheet()
{
    StulSheet = new QWidget(m_pages);
    StulSheet->setObjectName(u"StulSheet"_qs);
    auto *layout = new QHBoxLayout(StulSheet);
    auto *column = new QVBoxLayout;
    PolozkyGrid = new OrderGrid(StulSheet);
    column->addWidget(PolozkyGrid, 1);

    auto *entry = new QWidget(StulSheet);
    KodEdit = new QLineEdit(entry);
    KodEdit->setObjectName(u"KodEdit"_qs);
    KodEdit->setMaxLength(4);
    // Dish codes are typed as up to four digits.
    KodEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_qs), KodEdit));
    PocetEdit = new QLineEdit(entry);
    PocetEdit->setObjectName(u"PocetEdit"_qs);
    PocetEdit->setMaxLength(4);
    PocetEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_qs), PocetEdit));
    PocetEdit->setAlignment(Qt::AlignRight);
    NameEd = new QLabel(entry);
    CenaEd = new QLabel(entry);
    Celkem = new QLabel(entry);
    for (QLabel *panel : {NameEd, CenaEd, Celkem})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CenaEd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Celkem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The strip has no layout; layoutEntryFields() places its children by hand, so its height is
    // fixed to fit one line edit.
    entry->setFixedHeight(KodEdit->sizeHint().height() + 4);
    // Each time the grid lays out its columns the entry fields are realigned under them.
    connect(PolozkyGrid, &OrderGrid::columnsLaidOut, this, &TPokladnaWindow::layoutEntryFields);
    column->addWidget(entry);
    layout->addLayout(column, 1);
    layout->addWidget(makeHelpMemo(tableHelp, StulSheet));
    m_pages->addWidget(StulSheet);

    watch(KodEdit, u"Kód jídla - F7 pro číselník"_qs);
    watch(PocetEdit, u"Počet položek"_qs);
    watch(PolozkyGrid, QString());
    connect(KodEdit, &QLineEdit::textChanged, this, &TPokladnaWindow::codeChanged);
    connect(PolozkyGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Outside correction mode, moving the grid cursor leaves the entry fields alone.
        if (m_correctionMode && row >= 0)
            selectLine(row); // a line chosen with the mouse fills the fields too
    });
}

// The entry fields lie under the grid's columns: code, name, price, count, total.
void TPokladnaWindow::layoutEntryFields()
{
    // Fields start past the frame and the Number column, each one pixel narrower than its column:
    // with frame 1, Number 40 and Code 60, KodEdit sits at x 41 with width 59 and NameEd starts at
    // 101.
    int x = PolozkyGrid->frameWidth() + PolozkyGrid->columnWidth(OrderGrid::Number);
    const int y = 2;
    const int height = KodEdit->sizeHint().height();
    const std::pair<QWidget *, int> fields[] = {{KodEdit, OrderGrid::Code},   {NameEd, OrderGrid::Name},
                                                {CenaEd, OrderGrid::Price},   {PocetEdit, OrderGrid::Count},
                                                {Celkem, OrderGrid::Total}};
    for (const auto &[field, column] : fields) {
        const int width = PolozkyGrid->columnWidth(column);
        field->setGeometry(x, y, width - 1, height);
        x += width;
    }
}

// A second call for the same widget replaces its hint.
void TPokladnaWindow::watch(QWidget *widget, const QString &hint)
{
    m_hints.insert(widget, hint);
    widget->installEventFilter(this);
}

// Must run before the window is used: the menu and staff are loaded here, then the selection page
// is shown. progress may be null, which the lambda checks on every report.
void TPokladnaWindow::initialize(TProgressForm *progress)
{
    if (progress)
        progress->setWindowTitle(u"Načítám jídelníček"_qs);
    m_menu = LoadMenu(m_startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_qs), [progress](int percent) {
        if (progress)
            progress->setPosition(percent);
    });
    LoadStaff(m_startup.filePath(DirectoryRole::Normy, u"personal.nrm"_qs), m_staff);
    showSelectionPage();
}

void TPokladnaWindow::placeWindow(const QRect &area)
{
    // An invalid rectangle keeps the 800x600 size set in the constructor.
    if (area.isValid())
        setGeometry(area);
}

QString TPokladnaWindow::stolyPath() const
{
    return m_startup.directoryPath(DirectoryRole::Stoly);
}

QString TPokladnaWindow::tableFileOf(const QString &name, const char16_t *extension) const
{
    return tableFilePath(stolyPath(), name, QString::fromUtf16(extension));
}

bool TPokladnaWindow::tableShown() const
{
    return m_pages->currentWidget() == StulSheet;
}

QString TPokladnaWindow::currentTableName() const
{
    // QList::value gives an empty name for an index outside the list; the name is padded before it
    // is returned.
    return paddedTableName(m_tabNames.value(m_tabs->currentIndex()));
}

QString TPokladnaWindow::statusHint() const
{
    return m_hintPanel->text();
}

RegisterPrintContext TPokladnaWindow::printContext() const
{
    return {m_store, m_menu, m_useVat, m_vatRates};
}

// ---- keys ------------------------------------------------------------------

bool TPokladnaWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Widgets without a registered hint show an empty status text.
        m_hintPanel->setText(m_hints.value(widget));
        // A list gaining focus with rows but no current item gets its first row, so Enter always
        // has a table to open.
        if (auto *list = qobject_cast<QTreeWidget *>(widget); list && !list->currentItem()
                                                                && list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(0));
        break;
    case QEvent::FocusOut:
        m_hintPanel->clear();
        // Leaving the code field without a resolved dish on the table sheet triggers a check
        // deferred until the focus has settled.
        if (widget == KodEdit && NameEd->text().isEmpty() && tableShown()) {
            // A line cannot be left without a dish: the focus comes back.
            QTimer::singleShot(0, this, [this] {
                QWidget *now = QApplication::focusWidget();
                // Focus is pulled back only when it moved to another widget inside the table
                // sheet, so dialogs, other windows and page switches are left alone.
                if (tableShown() && now && now != KodEdit && StulSheet->isAncestorOf(now)
                    && NameEd->text().isEmpty())
                    KodEdit->setFocus();
            });
        }
        break;
    case QEvent::KeyPress:
        // A handled key is consumed so the watched widget never processes it.
        if (handleKey(widget, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TPokladnaWindow::handleKey(QWidget *source, QKeyEvent *event)
{
    const int key = event->key();
    if (source == StulNum) {
        // Enter finishes a rename when one is running, otherwise opens the typed table.
        if (isEnter(event)) {
            if (m_renaming)
                RenameTable();
            else
                openTypedTable();
            return true;
        }
        if (key == Qt::Key_Escape) {
            escapeCommand(source);
            return true;
        }
        // On the table sheet F3 and Down in the table field do nothing here and fall through to
        // the window keys.
        if ((key == Qt::Key_F3 || key == Qt::Key_Down) && !tableShown()) {
            focusList(StolyList);
            return true;
        }
    } else if (source == StolyList || source == ClStolyList) {
        auto *list = static_cast<QTreeWidget *>(source);
        if (isEnter(event)) {
            chooseFromList(list);
            return true;
        }
        if (key == Qt::Key_Escape) {
            StulNum->setFocus();
            return true;
        }
        if (key == Qt::Key_F9 && list == ClStolyList) {
            RepUcetClick();
            return true;
        }
    } else if (source == KodEdit || source == PocetEdit || source == PolozkyGrid) {
        // Enter on the grid itself is consumed without action.
        if (isEnter(event)) {
            if (source == KodEdit)
                confirmCode();
            else if (source == PocetEdit)
                confirmCount();
            return true;
        }
        // Tab is always consumed, so the default focus chain never runs: from the code field it
        // moves to the count only when a dish was resolved; from the count or grid it returns to
        // the code.
        if (key == Qt::Key_Tab) {
            if (source == KodEdit) {
                confirmCode();
                if (!NameEd->text().isEmpty())
                    PocetEdit->setFocus();
            } else {
                KodEdit->setFocus();
            }
            return true;
        }
        if (key == Qt::Key_Escape) {
            escapeCommand(source);
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            moveSelection(key);
            return true;
        }
        // Delete removes a line only in correction mode.
        if (key == Qt::Key_Delete && m_correctionMode) {
            deleteLine();
            return true;
        }
    }
    return handleWindowKey(event);
}

bool TPokladnaWindow::handleWindowKey(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // While renaming, function keys are passed back unhandled.
    if (m_renaming)
        return false; // only Enter and Esc finish renaming
    if (!tableShown()) {
        // On the selection page only F4 is handled here.
        if (key == Qt::Key_F4) {
            focusList(ClStolyList);
            return true;
        }
        return false;
    }
    switch (key) {
    case Qt::Key_F4:
        startRenaming();
        return true;
    case Qt::Key_F5:
        // Ctrl+F5 shows the nothing-to-print message instead of closing.
        if (ctrl)
            ShowMessage(this, u"Nemám co tisknout!"_qs, u"Tisk účtu"_qs, MessageIcon::None);
        else
            Zavritucet1Click();
        return true;
    case Qt::Key_F6:
        return true; // closing with a discount does nothing in this version
    case Qt::Key_F7:
        // F7 opens the picker only from the code field but is consumed everywhere on the sheet.
        if (KodEdit->hasFocus())
            pickDish();
        return true;
    case Qt::Key_F8:
        splitTable();
        return true;
    case Qt::Key_F9:
        Oprava1Click();
        return true;
    default:
        return false;
    }
}

void TPokladnaWindow::closeEvent(QCloseEvent *event)
{
    // escapeCommand() may not leave the table (it ends a rename or correction first, or the waiter
    // chose to finish the count), so the page is checked again and closing is refused while a
    // table is still shown.
    if (tableShown())
        escapeCommand(QApplication::focusWidget());
    if (tableShown())
        event->ignore();
    else
        event->accept();
}

// ---- tables ----------------------------------------------------------------

void TPokladnaWindow::tabClicked(int index)
{
    // A table being renamed or corrected is finished with Enter or Esc first.
    if (m_renaming || m_correctionMode) {
        // Signals are blocked so restoring the tab does not re-enter tabClicked; the padded name
        // is trimmed to match the stored tab names.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(int(m_tabNames.indexOf(TrimTrailingSpaces(currentTableName()))));
        return;
    }
    changeTab(index);
}

void TPokladnaWindow::openTypedTable()
{
    // An empty or all-space name returns to the selection page.
    const QString name = TrimTrailingSpaces(StulNum->text());
    if (name.isEmpty()) {
        changeTab(0);
        return;
    }
    openTab(name);
}

void TPokladnaWindow::openTab(const QString &name)
{
    // An already open name reuses its tab. A new one is appended to m_tabNames and to the bar
    // together, keeping their indices equal.
    qsizetype index = m_tabNames.indexOf(name);
    if (index < 0) {
        m_tabNames.append(name);
        const QSignalBlocker blocker(m_tabs);
        m_tabs->addTab(name);
        index = m_tabNames.size() - 1;
    }
    {
        // With signals blocked, changeTab runs exactly once, from the explicit call below.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(int(index));
    }
    changeTab(int(index));
}

void TPokladnaWindow::changeTab(int index)
{
    // The held file is left before anything else, also when switching straight to another table.
    leaveTableFile();
    if (index <= 0) {
        showSelectionPage();
        return;
    }
    const QString name = m_tabNames.value(index);
    // Interrupted splits are restored before any table is opened, and each restored table is
    // reported.
    const QStringList restored = recoverInterruptedSplits(stolyPath());
    for (const QString &table : restored)
        ShowMessage(this,
                    u"Rozdělení stolu %1 bylo přerušeno. Stůl byl obnoven v původním stavu."_qs.arg(table),
                    u"Obnovení stolu"_qs, MessageIcon::Warning);
    removeStaleOpenTable(stolyPath(), name);
    // When a closed account exists and payment is declined or fails, the five spaces trim to an
    // empty name, so openTypedTable() returns to tab 0.
    if (QFileInfo::exists(tableFileOf(name, TableFile::ClosedExt)) && !paymentQuestion(paddedTableName(name))) {
        StulNum->setText(u"     "_qs);
        openTypedTable();
        return;
    }
    loadTable(name);
}

void TPokladnaWindow::showSelectionPage()
{
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
    // Pending kitchen tickets are printed whenever the selection page is shown.
    PrintTickets();
    StulNum->clear();
    // Keeps NameEd non-empty while the selection page is shown, so the code-field check in
    // eventFilter does not pull focus.
    NameEd->setText(u"Exit"_qs);
    m_pages->setCurrentWidget(VybstulSheet);
    TotalP->hide();
    StulNum->setFocus();
    // The lists are reread from the table directory on every visit.
    RefreshTableLists();
}

bool TPokladnaWindow::loadTable(const QString &name)
{
    TotalP->show();
    StulNum->setText(paddedTableName(name));
    StulNum->selectAll();
    // The sheet is shown even when the file could not be held; items are loaded only from a held
    // file, and the result tells the caller.
    m_pages->setCurrentWidget(StulSheet);
    PolozkyGrid->reset();
    m_kitchen.clear();
    const bool held = m_session.LoadTableFile(name);
    if (held) {
        const QList<ItemRecord> items = m_session.readItems().items;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const OrderLine line = orderLineOf(items[i], m_menu);
            PolozkyGrid->appendLine(line);
            // Group 1 dishes are tracked for the kitchen with one-based line numbers, flagged true
            // as already present when the table is loaded.
            if (LookupDish(m_menu, items[i].code).group == 1)
                m_kitchen.TrackKitchenItem(items[i], line.name, int(i + 1), true);
        }
    }
    UpdateTotal();
    NewEntryRow();
    KodEdit->setFocus();
    return held;
}

void TPokladnaWindow::leaveTableFile()
{
    const bool leaving = m_session.isHeld();
    m_session.leave();
    // The kitchen hears of a table's new dishes whenever the waiter leaves
    // it, also for another table's tab.
    if (leaving)
        PrintTickets();
}

void TPokladnaWindow::escapeCommand(QWidget *source)
{
    // Escape cancels in priority order: a rename (RenameTable receives the current name), then
    // correction mode, then an unfinished count; only otherwise is the table left.
    if (m_renaming) {
        StulNum->setText(currentTableName());
        RenameTable();
        return;
    }
    if (m_correctionMode) {
        SetCorrectionMode(false);
        return;
    }
    // Yes keeps the waiter on the table to finish the count; No, the default, leaves.
    if (source == PocetEdit && tableShown()
        && ShowMessage(this, u"Není zadán počet!\r\nUpravit?"_qs, u"Neukončená položka!"_qs,
                       MessageIcon::Error, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes)
        return;
    StulNum->clear();
    changeTab(0);
}

void TPokladnaWindow::RefreshTableLists()
{
    const TableLists lists = readTableLists(stolyPath());
    fillList(StolyList, lists.openTables);
    fillList(ClStolyList, lists.unpaidAccounts);
}

void TPokladnaWindow::focusList(QTreeWidget *list)
{
    if (list->isEnabled() && list->isVisible())
        list->setFocus();
}

void TPokladnaWindow::chooseFromList(QTreeWidget *list)
{
    const QTreeWidgetItem *item = list->currentItem();
    if (!item)
        return;
    // A list choice goes through the table field, taking the same path as a typed name.
    StulNum->setText(item->text(0));
    openTypedTable();
}

// ---- order entry -------------------------------------------------------------

void TPokladnaWindow::codeChanged()
{
    // An unreadable code clears both fields; an unknown dish yields an empty name, so an empty
    // NameEd marks that no dish is chosen.
    const std::optional<int> code = parseDishCode(KodEdit->text());
    if (!code) {
        NameEd->clear();
        CenaEd->clear();
        return;
    }
    const DishInfo dish = LookupDish(m_menu, *code);
    NameEd->setText(dish.name);
    CenaEd->setText(dish.name.isEmpty() ? QString() : MoneyText(dish.price));
}

void TPokladnaWindow::confirmCode()
{
    // Nothing happens until a dish has been resolved.
    if (NameEd->text().isEmpty())
        return;
    if (m_correctionMode) {
        correctDish();
        return;
    }
    const int row = PolozkyGrid->entryRow();
    // The stored code is padded to four places by PadZeros.
    PolozkyGrid->setCell(row, OrderGrid::Code, PadZeros(RemoveSpaces(KodEdit->text()), 4));
    PolozkyGrid->setCell(row, OrderGrid::Name, NameEd->text());
    PolozkyGrid->setCell(row, OrderGrid::Price, CenaEd->text());
    PocetEdit->setFocus();
}

void TPokladnaWindow::confirmCount()
{
    if (m_correctionMode) {
        correctCount();
        return;
    }
    const std::optional<qint32> count = parseOrderCount(PocetEdit->text());
    const int row = PolozkyGrid->entryRow();
    // The code is read back from the grid's entry row, not from KodEdit, so only a dish confirmed
    // with Enter or Tab can be ordered.
    const std::optional<int> code = parseDishCode(PolozkyGrid->cell(row, OrderGrid::Code));
    if (!count)
        return;
    if (!code) {
        // The dish was never confirmed (the focus came here by mouse).
        KodEdit->setFocus();
        return;
    }
    ItemRecord record;
    record.code = quint16(*code);
    record.price = priceOfText(PolozkyGrid->cell(row, OrderGrid::Price));
    record.count = *count;
    record.writtenAt = dateTimeToDouble(QDateTime::currentDateTime());
    // The item is written to the table file first; the grid shows it as ordered only after that
    // succeeds.
    if (!m_session.appendItem(record)) {
        // The line is not shown as ordered when it is not in the file.
        ShowMessage(this, u"Chyba zapisu"_qs, u"Stul"_qs, MessageIcon::None);
        return;
    }
    // The count is shown with an 'x' suffix, e.g. 3 becomes "3x".
    PolozkyGrid->setCell(row, OrderGrid::Count, QString::number(*count) + u'x');
    PolozkyGrid->setCell(row, OrderGrid::Total, MoneyText(lineTotal(record.price, record.count)));
    if (LookupDish(m_menu, record.code).group == 1)
        m_kitchen.TrackKitchenItem(record, PolozkyGrid->cell(row, OrderGrid::Name), row + 1, false);
    UpdateTotal();
    NewEntryRow();
    KodEdit->setFocus();
}

void TPokladnaWindow::UpdateTotal()
{
    // The grid sums its lines; the same total goes to the entry row and to the large label at the
    // top.
    const QString total = MoneyText(PolozkyGrid->UpdateTotal());
    Celkem->setText(total);
    TotalP->setText(total);
}

void TPokladnaWindow::NewEntryRow()
{
    PolozkyGrid->NewEntryRow();
    KodEdit->clear();
    PocetEdit->clear();
    codeChanged(); // clearing an empty field reports no change
}

void TPokladnaWindow::pickDish()
{
    // The picker is placed relative to this window; a cancelled pick leaves the code unchanged.
    const std::optional<QString> code = m_picker->pick(geometry());
    if (!code)
        return;
    KodEdit->setText(*code);
    KodEdit->selectAll();
    KodEdit->setFocus();
}

// ---- renaming ----------------------------------------------------------------

void TPokladnaWindow::startRenaming()
{
    // Renaming needs a held table file.
    if (!m_session.isHeld())
        return;
    if (ShowMessage(this, u"Opravdu chcete tento stůl přejmenovat?"_qs, u"Přejmenování stolu"_qs,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The file is released for the rename; the former hint is saved so RenameTable can restore it,
    // and the grey background marks rename mode.
    m_session.release();
    m_renaming = true;
    m_formerHint = m_hints.value(StulNum);
    m_hints.insert(StulNum, u"Nový název stolu+Enter / (Esc-zrušit)"_qs);
    StulNum->setStyleSheet(u"background-color: lightgray;"_qs);
    StulNum->clear();
    StulNum->setFocus();
    m_hintPanel->setText(m_hints.value(StulNum));
}

void TPokladnaWindow::RenameTable()
{
    const QString oldName = currentTableName();
    QString newName = paddedTableName(StulNum->text());
    // A blank entry keeps the old name.
    if (RemoveSpaces(newName).isEmpty())
        newName = oldName;
    switch (m_session.renameTo(newName)) {
    case TableSession::RenameOutcome::NameTaken:
        ShowMessage(this, u"Stůl %1 je již otevřen!"_qs.arg(TrimTrailingSpaces(newName)),
                    u"Nelze přejmenovat"_qs, MessageIcon::Error);
        StulNum->setText(oldName);
        // Rename mode stays on and the old name is shown again for another attempt.
        return; // renaming goes on
    case TableSession::RenameOutcome::MoveFailed:
        ShowMessage(this, u"Stůl %1 nelze přejmenovat, jiná pokladna s ním právě pracuje."_qs.arg(
                              TrimTrailingSpaces(oldName)),
                    u"Nelze přejmenovat"_qs, MessageIcon::Error);
        break;
    case TableSession::RenameOutcome::Renamed: {
        const int tab = m_tabs->currentIndex();
        m_tabNames[tab] = TrimTrailingSpaces(newName);
        m_tabs->setTabText(tab, m_tabNames[tab]);
        break;
    }
    case TableSession::RenameOutcome::Unchanged:
        break;
    }
    // Every outcome except NameTaken ends rename mode and reloads the file under the current tab's
    // name, which is the new one after a successful rename.
    m_renaming = false;
    m_hints.insert(StulNum, m_formerHint);
    StulNum->setStyleSheet(QString());
    StulNum->setText(currentTableName());
    if (!m_session.LoadTableFile(currentTableName()))
        ShowMessage(this, u"Error"_qs, u"GRRR"_qs, MessageIcon::None);
    KodEdit->setFocus();
}

// ---- closing, paying, printing -------------------------------------------

void TPokladnaWindow::Zavritucet1Click()
{
    if (m_correctionMode) {
        ShowMessage(this, u"Nacházíte se v módu oprav"_qs, u"Nelze uzavřít"_qs, MessageIcon::Error);
        return;
    }
    // Read before the message box, which takes the focus away from the count field.
    const bool countUnfinished = PocetEdit->hasFocus();
    if (ShowMessage(this, u"Účet bude uzavřen\r\nPokračovat?"_qs, u"Zavření účtu"_qs,
                    MessageIcon::Information, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (countUnfinished
        && ShowMessage(this, u"Není zadán počet!\r\nUpravit?"_qs, u"Neukončená položka!"_qs,
                       MessageIcon::Error, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes)
        return;
    const QString name = currentTableName();
    const auto notClosed = [this](const QString &why) {
        ShowMessage(this, u"Účet nebyl uzavřen."_qs + why, u"Varování!"_qs, MessageIcon::Warning);
    };
    // The table file is not held, meaning another register has it open.
    if (!m_session.isHeld()) {
        notClosed(u"\r\nStůl má otevřený jiná pokladna."_qs);
        return;
    }
    // A receipt number is taken before closing; if it cannot be stored in the settings, the
    // account stays open.
    const std::optional<qint32> number = takeReceiptNumber(m_store);
    if (!number) {
        notClosed(u"\r\nČíslo účtu nelze zapsat do nastavení."_qs);
        return;
    }
    const ClosedAccount closed = closeTableAccount(m_session, stolyPath(), *number, QDateTime::currentDateTime());
    if (closed.outcome != CloseOutcome::Closed) {
        notClosed(closed.outcome == CloseOutcome::AccountExists ? u"\r\nStůl má nezaplacený účet."_qs
                                                                : QString());
        // After a failed close the table file is loaded again so this register holds it once more.
        m_session.LoadTableFile(name);
        return;
    }
    // After printing the receipt the waiter returns to the selection page.
    PrintReceiptFile(closed.closedFilePath);
    StulNum->clear();
    changeTab(0);
}

// Asks, reads the closed account's total exclusively, confirms the amount through the pay form or
// m_paymentPrompt, then records payment; true only when the account ended up paid.
bool TPokladnaWindow::paymentQuestion(const QString &tableName)
{
    if (ShowMessage(this, u"Zaplatit?"_qs, u"Stůl %1 není ještě zaplacen"_qs.arg(tableName),
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    const QString closedFile = tableFileOf(tableName, TableFile::ClosedExt);
    // Read exclusively: a total of 0 from a file held elsewhere must not
    // reach the payment dialog.
    std::optional<AccountRecord> account;
    {
        SharedFile file(closedFile);
        if (file.open(FileAccess::Read, FileSharing::Exclusive) == OpenOutcome::Opened)
            account = readAccountRecord(file.device());
    }
    if (!account) {
        ShowMessage(this, u"Soubor %1 nelze otevřít."_qs.arg(closedFile), u"Chyba"_qs, MessageIcon::Error);
        return false;
    }
    const long double amount = account->total();
    // When set, m_paymentPrompt replaces the pay form.
    const bool confirmed = m_paymentPrompt ? m_paymentPrompt(tableName, amount)
                                           : TPayForm(this).ask(tableName, amount);
    if (!confirmed)
        return false;

    std::unique_ptr<TProgressForm> progress;
    // The progress window is created on the first wait only; events are processed so its cancel
    // can be pressed, and waiting stops once it is cancelled or hidden.
    const auto keepWaiting = [&] {
        if (!progress) {
            progress = std::make_unique<TProgressForm>(this);
            progress->setWindowTitle(u"Čekám na uvolnění souboru."_qs);
            progress->setPosition(0);
            progress->show();
        }
        QApplication::processEvents();
        return !progress->cancelled() && progress->isVisible();
    };
    const JournalPaths journal{m_startup.filePath(DirectoryRole::Output, u"zavreno.out"_qs),
                               m_startup.filePath(DirectoryRole::Output, u"zavreno.bkp"_qs)};
    const PaymentOutcome outcome = payClosedAccount(closedFile, journal, keepWaiting);
    // The progress window is destroyed before any result message appears.
    progress.reset();
    switch (outcome) {
    case PaymentOutcome::Paid:
    // An account already in the journal counts as paid.
    case PaymentOutcome::AlreadyInJournal:
        return true;
    case PaymentOutcome::Cancelled:
        ShowMessage(this, u"Účet nebyl uzavřen."_qs, u"Varování!"_qs, MessageIcon::Warning);
        return false;
    case PaymentOutcome::AccountUnreadable:
        ShowMessage(this, u"Soubor %1 nelze otevřít."_qs.arg(closedFile), u"Chyba"_qs, MessageIcon::Error);
        return false;
    case PaymentOutcome::WriteFailed:
        ShowMessage(this, u"Účet nebyl zaplacen: do souboru tržeb nelze zapisovat."_qs, u"Chyba"_qs,
                    MessageIcon::Error);
        return false;
    }
    return false;
}

void TPokladnaWindow::PrintReceiptFile(const QString &path)
{
    if (path.isEmpty()) {
        ShowMessage(this, u"Nemám co tisknout!"_qs, u"Tisk účtu"_qs, MessageIcon::None);
        return;
    }
    // Held while printing, so that nobody pays it meanwhile.
    SharedFile file(path);
    if (file.open(FileAccess::Read, FileSharing::Exclusive) != OpenOutcome::Opened) {
        ShowMessage(this, u"Soubor %1 nelze otevřít."_qs.arg(path), u"Chyba"_qs, MessageIcon::Error);
        return;
    }
    const std::optional<AccountRecord> account = readAccountRecord(file.device());
    if (!account)
        return;
    // Printing runs while the file is still held exclusively by the open SharedFile.
    const SlotPrintResult result = PrintReceipt(printContext(), *account);
    if (result.status == SlotPrintResult::Status::Failed)
        reportPrintProblem(u"Účet nelze vytisknout."_qs, result.message);
}

void TPokladnaWindow::RepUcetClick()
{
    const QTreeWidgetItem *item = ClStolyList->currentItem();
    // Reprinting needs focus on the unpaid list and a current row; the path joins the table
    // directory, the row's name and the closed-account extension.
    if (!ClStolyList->hasFocus() || !item)
        return;
    if (ShowMessage(this, u"Opravdu chcete účet vytisknout ještě jednou?"_qs, u"Opětovný tisk účtu"_qs,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        PrintReceiptFile(stolyPath() + item->text(0) + QString::fromUtf16(TableFile::ClosedExt));
}

void TPokladnaWindow::PrintTickets()
{
    const KitchenTickets tickets = m_kitchen.takeTickets();
    if (tickets.isEmpty())
        return;
    const QString table = m_session.tableName();
    // New items print first, then cancelled ones, each as a separate ticket; one failed print is
    // reported and the other is still tried.
    for (bool storno : {false, true}) {
        const QList<TOPolozka> &items = storno ? tickets.stornoItems : tickets.newItems;
        if (items.isEmpty())
            continue;
        const SlotPrintResult result = PrintKitchenTicket(printContext(), table, items, storno);
        if (result.status == SlotPrintResult::Status::Failed)
            reportPrintProblem(u"Bon pro kuchyni nelze vytisknout."_qs, result.message);
    }
}

void TPokladnaWindow::reportPrintProblem(const QString &what, const QString &message)
{
    ShowMessage(this, what + u"\r\n"_qs + message, u"Chyba tiskárny"_qs, MessageIcon::Error);
}

} // namespace Talirex
