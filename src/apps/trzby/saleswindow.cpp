/*
 * Builds and drives the takings window: a stack of pages by code, by table and by closings or
 * period, with a corrections panel that can cover them, all fed from one Takings object. Every
 * load goes through loadFiles, which clears the takings, reads each file with progress and
 * cancellation, reports each outcome and then refills both grids. The code grid's selection lives
 * in CodeGridModel and is summed again after each change. initialize reads the menu, groups and
 * staff and then the live journal, while the constructor only fills the grids from empty takings.
 */
#include "apps/trzby/saleswindow.h"

#include "apps/trzby/codegridmodel.h"
#include "core/records/menufile.h"
#include "core/records/selectionfile.h"
#include "core/sales/closingslist.h"
#include "core/sales/correctionsoverview.h"
#include "core/sales/damagemessage.h"
#include "core/sales/tableoverview.h"
#include "core/sales/takings.h"
#include "core/sales/takingsclosing.h"
#include "core/sales/takingsreport.h"
#include "core/sales/takingsview.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"
#include "ui/closingslistview.h"
#include "ui/digitcolumndelegate.h"
#include "ui/documentprinting.h"
#include "ui/exportfile.h"
#include "ui/filewaitprogress.h"
#include "ui/groupsdialog.h"
#include "ui/keyaction.h"
#include "ui/longwork.h"
#include "ui/messagebox.h"
#include "ui/progressdialog.h"
#include "ui/statusprogress.h"
#include "ui/tableoverviewwindow.h"
#include "ui/textgridmodel.h"

#include <QBuffer>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Printer slot index checked by takingsPrinterUsed and passed to both print paths.
constexpr int TakingsSlot = 3;

// Key help shown in the side memo next to the pages; keep it in step with buildKeys.
QString helpText()
{
    return u"F2 - dle kódů\n"
           "F3 - dle stolů\n"
           "F5 - odvod tržeb\n"
           "F6 - opis na tiskárnu\n"
           "F8 - export\n"
           "F9 - přehled oprav\n"
           "Ctrl+F9 - zrušení přehledu oprav\n"
           "Esc - uzávěrky a období\n"
           "\n"
           "Dle kódů:\n"
           "Ins, mezera - označit\n"
           "Ctrl+A - označit vše\n"
           "Ctrl+N - zrušit označení\n"
           "Ctrl+L - načíst výběr\n"
           "Ctrl+S - uložit výběr\n"
           "\n"
           "Dle stolů:\n"
           "Enter - zobrazit stůl\n"
           "\n"
           "Uzávěrky:\n"
           "Enter - načíst označené\n"
           "Ctrl+Enter - načíst aktuální\n"
           "Ctrl+A - označit vše\n"
           "Ins - přepnout označení"_s;
}

// Both grids get the same two group tabs, named by dishGroupName for indexes 0 and 1; the current
// tab index is the group that fillCodeGrid and fillTableGrid pass on.
QTabBar *groupTabs(const QString &objectName, QWidget *parent)
{
    auto *tabs = new QTabBar(parent);
    tabs->setObjectName(objectName);
    tabs->addTab(dishGroupName(0));
    tabs->addTab(dishGroupName(1));
    // NoFocus keeps the keyboard in the grid, where the grid's widget shortcuts are live.
    tabs->setFocusPolicy(Qt::NoFocus);
    return tabs;
}

// Read-only grid with single-row selection; the cursor row is the row that keys such as Insert and
// Enter act on.
QTableView *grid(const QString &objectName, QAbstractItemModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(objectName);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    // Rows are one text line tall plus 4 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setStretchLastSection(false);
    // The cursor row of the grids is navy, as the suite's grids always were.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    view->setPalette(palette);
    return view;
}

// Sunken, right-aligned panel for money and count totals; the 90 pixel minimum keeps it from
// collapsing while empty.
QLabel *panel(const QString &objectName, QWidget *parent, const QString &text = {})
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

// "Celkem:" panels show the money text and one blank.
QString panelMoney(double value)
{
    return moneyText(value) + u' ';
}

// The extracts live in a folder of this process alone, in the user's
// runtime folder (memory) where there is one.
QString extractsTemplate()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + u"/trzby-extracts-XXXXXX"_s;
}

QString periodText(const QDateTime &when)
{
    // Day, month and hour are not padded, while minutes are padded to two digits, so minute 7
    // shows as 07.
    return u"%1.%2.%3 %4:%5"_s.arg(when.date().day())
        .arg(when.date().month())
        .arg(when.date().year())
        .arg(when.time().hour())
        .arg(when.time().minute(), 2, 10, QChar(u'0'));
}

} // namespace

SalesWindow::SalesWindow(SettingsStore &store, const StartupSettings &startup, QWidget *parent)
    : MainWindow(u"Přehled tržeb %s"_s, parent),
      m_store(store),
      m_startup(startup),
      m_extractsDir(extractsTemplate()),
      m_loaded(new QLabel(u"Aktuální tržba"_s, this)),
      m_outer(new QStackedWidget(this)),
      m_pages(new QStackedWidget(this)),
      m_overview(new TableOverviewWindow(this))
{
    // Takings gets the extracts folder only when it was created; otherwise it gets an empty path.
    m_takings
        = std::make_unique<Takings>(m_groups, m_extractsDir.isValid() ? m_extractsDir.path() : QString());
    // The status hint label comes from MainWindow and may be missing, which is why setStatusText
    // checks it for null.
    m_status = findChild<QLabel *>(u"statusHint"_s);
    statusProgress()->setObjectName(u"statusProgress"_s);

    m_loaded->setObjectName(u"loadedLabel"_s);
    m_loaded->setFrameShape(QFrame::Panel);
    m_loaded->setFrameShadow(QFrame::Raised);
    QFont big = m_loaded->font();
    big.setBold(true);
    m_loaded->setFont(big);

    // Pages are added as code, table, closings, and they are always switched by widget rather than
    // by index.
    m_codePage = buildCodePage();
    m_tablePage = buildTablePage();
    m_closingsPage = buildClosingsPage();
    m_pages->addWidget(m_codePage);
    m_pages->addWidget(m_tablePage);
    m_pages->addWidget(m_closingsPage);
    // m_outer swaps between the page stack and the corrections panel, so the panel covers
    // whichever page was showing.
    m_corrections = buildCorrectionsPanel();
    m_outer->addWidget(m_pages);
    m_outer->addWidget(m_corrections);

    auto *central = new QWidget(this);
    auto *left = new QVBoxLayout;
    left->addWidget(m_loaded);
    left->addWidget(m_outer, 1);
    auto *layout = new QHBoxLayout(central);
    layout->addLayout(left, 1);
    layout->addWidget(createHelpMemo(helpText(), central));
    setCentralWidget(central);

    // Keys are added after the pages because the grid shortcuts attach to m_codeGrid and
    // m_tableGrid, which the page builders create.
    buildKeys();
    // m_to starts at now so printTakings has a period end even before any file is loaded.
    m_to = dateTimeToDouble(QDateTime::currentDateTime());
    // The grids are filled from the still-empty takings, so each gets its blank row before the
    // closings page is shown.
    fillCodeGrid();
    fillTableGrid();
    showClosingsPage();
}

SalesWindow::~SalesWindow() = default;

QWidget *SalesWindow::buildCodePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"codePage"_s);
    m_codeTabs = groupTabs(u"codeTabs"_s, page);
    m_codeModel = new CodeGridModel(this);
    m_codeGrid = grid(u"codeGrid"_s, m_codeModel, page);
    // One digit delegate, parented to the grid, serves all three numeric columns.
    auto *digits = new DigitColumnDelegate(m_codeGrid);
    for (const int column : {CodeGridModel::Price, CodeGridModel::Pieces, CodeGridModel::Total})
        m_codeGrid->setItemDelegateForColumn(column, digits);
    // Fixed pixel widths for the short columns; only the name column stretches.
    m_codeGrid->setColumnWidth(CodeGridModel::Code, 32);
    m_codeGrid->setColumnWidth(CodeGridModel::Price, 65);
    m_codeGrid->setColumnWidth(CodeGridModel::Pieces, 45);
    m_codeGrid->setColumnWidth(CodeGridModel::Total, 70);
    m_codeGrid->horizontalHeader()->setSectionResizeMode(CodeGridModel::Name, QHeaderView::Stretch);

    m_codeSum = panel(u"codeSum"_s, page);
    m_selectionStat = new QLabel(page);
    m_selectionStat->setObjectName(u"selectionStat"_s);
    m_selectedPieces = panel(u"selectedPieces"_s, page);
    m_selectedMoney = panel(u"selectedMoney"_s, page);
    // The selected pieces and money are green to match the green selected rows.
    for (QLabel *selected : {m_selectedPieces, m_selectedMoney})
        selected->setStyleSheet(u"color: green;"_s);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_selectionStat, 1);
    bottom->addWidget(m_selectedPieces);
    bottom->addWidget(m_selectedMoney);
    bottom->addWidget(new QLabel(u"Celkem:"_s, page));
    bottom->addWidget(m_codeSum);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_codeTabs);
    layout->addWidget(m_codeGrid, 1);
    layout->addLayout(bottom);

    // Switching the group tab rebuilds the grid for that group; the selection survives because it
    // is kept as code texts.
    connect(m_codeTabs, &QTabBar::currentChanged, this, [this] { fillCodeGrid(); });
    return page;
}

QWidget *SalesWindow::buildTablePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"tablePage"_s);
    m_tableTabs = groupTabs(u"tableTabs"_s, page);
    // Two columns, table code and money; only column 1 gets the digit delegate.
    m_tableModel = new TextGridModel({u"Kód stolu"_s, u"Tržba"_s}, this);
    m_tableGrid = grid(u"tableGrid"_s, m_tableModel, page);
    m_tableGrid->setItemDelegateForColumn(1, new DigitColumnDelegate(m_tableGrid));
    m_tableGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tableSum = panel(u"tableSum"_s, page);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(u"Celkem:"_s, page));
    bottom->addWidget(m_tableSum);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableTabs);
    layout->addWidget(m_tableGrid, 1);
    layout->addLayout(bottom);

    // Switching the group tab refills the grid for that group.
    connect(m_tableTabs, &QTabBar::currentChanged, this, [this] { fillTableGrid(); });
    return page;
}

QWidget *SalesWindow::buildClosingsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"closingsPage"_s);
    m_closings = new ClosingsListView(ClosingsListView::ChecksOnRebuild::FollowFiles, page);
    m_closings->setObjectName(u"closingsList"_s);
    // The list either loads all checked closings or only the one under the cursor.
    connect(m_closings, &ClosingsListView::loadChecked, this, &SalesWindow::loadChecked);
    connect(m_closings, &ClosingsListView::loadCurrent, this, &SalesWindow::loadOne);

    // The period starts where it was last set, as read from the settings, and ends at the moment
    // the page is built.
    const QDateTime start = readLastPeriodStart(m_store);
    const QDateTime now = QDateTime::currentDateTime();
    m_fromDate = new QDateEdit(start.date(), page);
    m_fromTime = new QTimeEdit(start.time(), page);
    m_toDate = new QDateEdit(now.date(), page);
    m_toTime = new QTimeEdit(now.time(), page);
    const QList<std::pair<QDateTimeEdit *, QString>> pickers{{m_fromDate, u"fromDate"_s},
                                                             {m_fromTime, u"fromTime"_s},
                                                             {m_toDate, u"toDate"_s},
                                                             {m_toTime, u"toTime"_s}};
    for (const auto &[picker, name] : pickers) {
        picker->setObjectName(name);
        // qobject_cast tells the date pickers from the time pickers, since the list holds both as
        // QDateTimeEdit.
        picker->setDisplayFormat(qobject_cast<QDateEdit *>(picker) ? u"d.M.yyyy"_s : u"H:mm:ss"_s);
    }
    m_fromDate->setCalendarPopup(true);
    m_toDate->setCalendarPopup(true);
    // The start of the period is remembered at every change.
    const auto remember
        = [this] { writeLastPeriodStart(m_store, QDateTime(m_fromDate->date(), m_fromTime->time())); };
    // Only the start is stored; the end is not written back, so on the next run it starts at the
    // current time again.
    connect(m_fromDate, &QDateEdit::dateChanged, this, remember);
    connect(m_fromTime, &QTimeEdit::timeChanged, this, remember);

    auto *button = new QPushButton(u"&Zpracovat období"_s, page);
    button->setObjectName(u"periodButton"_s);
    // The button loads the files written after the start, limited to the chosen period.
    connect(button, &QPushButton::clicked, this, &SalesWindow::loadPeriod);

    auto *listLabel = new QLabel(u"Podle &uzávěrek:"_s, page);
    listLabel->setBuddy(m_closings);
    auto *left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(m_closings, 1);

    auto *period = new QGridLayout;
    auto *fromLabel = new QLabel(u"&Od:"_s, page);
    fromLabel->setBuddy(m_fromDate);
    auto *toLabel = new QLabel(u"&Do:"_s, page);
    toLabel->setBuddy(m_toDate);
    period->addWidget(new QLabel(u"Podle období:"_s, page), 0, 0, 1, 3);
    period->addWidget(fromLabel, 1, 0);
    period->addWidget(m_fromDate, 1, 1);
    period->addWidget(m_fromTime, 1, 2);
    period->addWidget(toLabel, 2, 0);
    period->addWidget(m_toDate, 2, 1);
    period->addWidget(m_toTime, 2, 2);
    period->addWidget(button, 3, 1, 1, 2);
    period->setRowStretch(4, 1);

    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(period);
    return page;
}

QWidget *SalesWindow::buildCorrectionsPanel()
{
    auto *panelWidget = new QWidget(this);
    panelWidget->setObjectName(u"correctionsPanel"_s);
    auto *title = new QLabel(u"      Přehled oprav"_s, panelWidget);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_correctionsList = new QTreeWidget(panelWidget);
    m_correctionsList->setObjectName(u"correctionsList"_s);
    m_correctionsList->setRootIsDecorated(false);
    m_correctionsList->setHeaderLabels(
        {u"Datum a čas"_s, u"Stůl"_s, u"Kód"_s, u"Název"_s, u"Počet"_s, u"Změnil"_s});
    // Widths are set for the date, name and changed-by columns; the others keep their defaults.
    m_correctionsList->setColumnWidth(0, 100);
    m_correctionsList->setColumnWidth(3, 150);
    m_correctionsList->setColumnWidth(5, 100);
    // The sums show zero until showCorrections fills them.
    m_deletedSum = panel(u"deletedSum"_s, panelWidget, panelMoney(0));
    m_changedSum = panel(u"changedSum"_s, panelWidget, panelMoney(0));
    m_correctionsTotal = panel(u"correctionsTotal"_s, panelWidget, panelMoney(0));

    auto *sums = new QGridLayout;
    sums->addWidget(new QLabel(u"Rozdíl ve smazaných:"_s, panelWidget), 0, 0);
    sums->addWidget(m_deletedSum, 0, 1);
    sums->addWidget(new QLabel(u"Rozdíl ve změnách:"_s, panelWidget), 1, 0);
    sums->addWidget(m_changedSum, 1, 1);
    sums->addWidget(new QLabel(u"Rozdíl CELKEM:"_s, panelWidget), 2, 0);
    sums->addWidget(m_correctionsTotal, 2, 1);
    sums->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(panelWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(m_correctionsList, 1);
    layout->addLayout(sums);
    return panelWidget;
}

void SalesWindow::buildKeys()
{
    // Window-wide keys; the grid keys below use Qt::WidgetShortcut, so they act only while their
    // grid has focus, which lets Ctrl+A select all codes only inside the code grid.
    addKey(Qt::Key_F2, [this] { showByCode(); });
    addKey(Qt::Key_F3, [this] { showByTable(); });
    addKey(Qt::Key_F5, [this] { closeTakingsNow(); });
    addKey(Qt::Key_F6, [this] { printTakings(); });
    addKey(Qt::Key_F8, [this] { exportTakings(); });
    addKey(Qt::Key_F9, [this] { showCorrections(); });
    addKey(Qt::CTRL | Qt::Key_F9, [this] { putCorrectionsAside(); });
    addKey(Qt::Key_Escape, [this] { escape(); });

    addKeyAction(
        m_codeGrid, {Qt::Key_Insert, Qt::Key_Space},
        [this] {
            // With no current row there is nothing to toggle.
            const int row = m_codeGrid->currentIndex().row();
            if (row < 0)
                return;
            m_codeModel->toggle(row);
            // After a toggle the cursor moves one row down, so holding Insert marks row after row;
            // on the last row it stays put.
            if (row + 1 < m_codeModel->rowCount())
                m_codeGrid->selectRow(row + 1);
            // Every change to the selection is followed by refreshSelectionSummary, because the
            // model does not update the summary labels.
            refreshSelectionSummary();
        },
        Qt::WidgetShortcut);
    addKeyAction(
        m_codeGrid, {Qt::CTRL | Qt::Key_A},
        [this] {
            m_codeModel->selectAll();
            refreshSelectionSummary();
        },
        Qt::WidgetShortcut);
    addKeyAction(
        m_codeGrid, {Qt::CTRL | Qt::Key_N},
        [this] {
            m_codeModel->selectNone();
            refreshSelectionSummary();
        },
        Qt::WidgetShortcut);
    addKeyAction(
        m_codeGrid, {Qt::CTRL | Qt::Key_L}, [this] { loadSelection(); }, Qt::WidgetShortcut);
    addKeyAction(
        m_codeGrid, {Qt::CTRL | Qt::Key_S}, [this] { saveSelection(); }, Qt::WidgetShortcut);
    // Enter on the table grid opens the overview of the table under the cursor.
    addKeyAction(
        m_tableGrid, {Qt::Key_Return, Qt::Key_Enter}, [this] { showTableOverview(); }, Qt::WidgetShortcut)
        ->setText(u"Zobrazit stůl"_s);
}

QString SalesWindow::outputFolder() const
{
    // Callers join file names to this path by plain concatenation, so the path is expected to end
    // with a separator.
    return m_startup.directoryPath(DirectoryRole::Output);
}

QString SalesWindow::normsFolder() const
{
    return m_startup.directoryPath(DirectoryRole::Normy);
}

void SalesWindow::setStatusText(const QString &text)
{
    if (m_status)
        m_status->setText(text);
}

void SalesWindow::setLoadedText(const QString &text)
{
    m_loaded->setText(text);
}

QString SalesWindow::loadedText() const
{
    return m_loaded->text();
}

void SalesWindow::initialize(ProgressDialog *progress)
{
    // Forwards positions to the dialog, and does nothing when there is none; loadMenu reports
    // through it.
    const auto position = [progress](int percent) {
        if (progress)
            progress->setPosition(percent);
    };
    if (progress)
        progress->setWindowTitle(u"Načítám jídla"_s);
    m_menu = loadMenu(m_startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s), position);
    // The groups are derived from the menu, so they are rebuilt after the menu is read.
    m_groups = MenuGroups(m_menu);
    if (progress)
        progress->setWindowTitle(u"Načítám soubor \"personal.nrm\""_s);
    m_staff.clear();
    loadStaff(m_startup.filePath(DirectoryRole::Normy, u"personal.nrm"_s), m_staff);
    if (progress)
        progress->setWindowTitle(u"Načítám data"_s);
    // The live journal is read with no lower bound, up to now.
    loadFiles({outputFolder() + JournalFileName}, 0, dateTimeToDouble(QDateTime::currentDateTime()),
              progress);
    setLoadedText(u"Aktuální tržba"_s);
    if (progress)
        progress->hide();
    // Showing the closings page also rebuilds its list from the output folder.
    showClosingsPage();
}

bool SalesWindow::loadFiles(const QStringList &paths, double from, double to, ProgressDialog *startup)
{
    // Each load replaces what was loaded before, and m_from and m_to record the range that
    // printTakings reports.
    m_takings->clear();
    m_from = from;
    m_to = to;
    // While the startup dialog is visible, progress goes to it; otherwise it goes to the status
    // bar through LongWork.
    const bool startupWindowShown = startup && startup->isVisible();
    LongWork work(this, startupWindowShown ? nullptr : statusProgress());
    FileWaitProgress wait(this);
    qsizetype read = 0;
    // read counts the files handled; the loop stops before the next file once the user stops the
    // work, so read below the file count means a partial load.
    for (; read < paths.size(); ++read) {
        if (!work.keepGoing())
            break;
        // The per-file counter shows only for several files outside startup, for example "(2. ze
        // 5)" for the second of five.
        if (!startup && paths.size() != 1)
            setStatusText(u"Zpracovávám..(%1. ze %2)"_s.arg(read + 1).arg(paths.size()));
        SalesReadOptions options;
        options.from = from;
        options.to = to;
        options.progress = [&](int percent) {
            if (startupWindowShown)
                startup->setPosition(percent);
            else
                work.setProgress(percent);
            return true;
        };
        options.keepWaiting = wait.keepWaiting();
        // Outcomes are reported file by file, so one damaged file shows a message and the rest
        // still load.
        reportOutcome(paths[read], m_takings->readFile(paths[read], options));
    }
    setStatusText({});
    // Both grids are refilled even after a stop, showing what was read so far.
    fillCodeGrid();
    fillTableGrid();
    // True only when every path was tried; an empty list also counts as whole.
    return read == paths.size();
}

void SalesWindow::reportOutcome(const QString &path, const SalesReadOutcome &outcome)
{
    using Status = SalesReadOutcome::Status;
    // Only problem statuses show a message; each one is reported on its own.
    switch (outcome.status) {
    case Status::Damaged:
        showMessage(this, damagedDataMessage(path, outcome), damagedDataCaption(), MessageIcon::Warning);
        break;
    case Status::Abandoned:
        showMessage(this, u"Soubor právě používá jiný program a nebyl načten:\r\n"_s + path, u"Pozor"_s,
                    MessageIcon::Warning);
        break;
    case Status::Failed:
        showMessage(this, outcome.message, u"Chyba"_s, MessageIcon::Error);
        break;
    case Status::Read:
    case Status::Missing: // a missing journal: nothing was sold yet
    case Status::Stopped:
        break;
    }
}

void SalesWindow::loadChecked(const QStringList &fileNames)
{
    QStringList paths;
    for (const QString &name : fileNames)
        paths.append(outputFolder() + name);
    // Closings are read whole: no lower bound, and now as the upper one.
    const bool whole = loadFiles(paths, 0, dateTimeToDouble(QDateTime::currentDateTime()));
    // A stop takes precedence over an empty choice; with no paths loadFiles returns true, so an
    // empty list gets the nothing-chosen text.
    setLoadedText(!whole                ? u"Zpracování zastaveno"_s
                  : fileNames.isEmpty() ? u"Nebylo nic vybráno"_s
                                        : u"Tržby z vybraných uzávěrek"_s);
}

void SalesWindow::loadOne(const QString &fileName, const QString &dateText)
{
    // An empty name means the list has no current closing, so nothing is loaded.
    if (fileName.isEmpty())
        return;
    setStatusText(u"Zpracovávám...."_s);
    if (loadFiles({outputFolder() + fileName}, 0, dateTimeToDouble(QDateTime::currentDateTime())))
        setLoadedText(u"Tržby z %1"_s.arg(dateText));
    else
        setLoadedText(u"Zpracování zastaveno"_s);
}

void SalesWindow::loadPeriod()
{
    const QDateTime from(m_fromDate->date(), m_fromTime->time());
    const QDateTime to(m_toDate->date(), m_toTime->time());
    setStatusText(u"Vyhledávám data.."_s);
    // Files are chosen by their write time after the start; the from and to range is then passed
    // to each read.
    const QStringList names = salesFilesWrittenAfter(outputFolder(), from);
    setStatusText(u"Vyhledávám data..(%1)"_s.arg(names.size()));
    QStringList paths;
    for (const QString &name : names)
        paths.append(outputFolder() + name);
    const bool whole = loadFiles(paths, dateTimeToDouble(from), dateTimeToDouble(to));
    setLoadedText(whole ? u"Tržby od "_s + periodText(from) + u" do "_s + periodText(to)
                        : u"Zpracování zastaveno"_s);
}

void SalesWindow::fillCodeGrid()
{
    setStatusText(u"Procházím data"_s);
    // codeRows builds the rows of the current tab's group from the totals and the menu, together
    // with their money sum.
    const CodeRows rows = codeRows(m_takings->totals(), m_menu, m_codeTabs->currentIndex());
    m_codeModel->clear();
    for (const CodeRow &row : rows.rows)
        m_codeModel->appendRow(
            {row.code, row.name, row.price, QString::number(row.pieces) + u'x', row.total});
    // An empty result still gets one blank row for the cursor; its empty code keeps it out of any
    // selection.
    if (m_codeModel->rowCount() == 0)
        m_codeModel->appendRow({});
    m_codeSum->setText(panelMoney(rows.sum));
    // The first row is selected only when no row is current.
    if (!m_codeGrid->currentIndex().isValid())
        m_codeGrid->selectRow(0);
    setStatusText({});
    // The summary is computed again because the selected codes may now match different rows.
    refreshSelectionSummary();
}

void SalesWindow::fillTableGrid()
{
    setStatusText(u"Procházím data"_s);
    // tableRows sums the totals per table for the current tab's group.
    const TableRows rows = tableRows(m_takings->totals(), m_tableTabs->currentIndex());
    m_tableModel->clear();
    for (const TableRow &row : rows.rows)
        m_tableModel->appendRow({row.table, row.money});
    // A blank row as in the code grid; showTableOverview ignores it because its table text is
    // empty.
    if (m_tableModel->rowCount() == 0)
        m_tableModel->appendRow({});
    m_tableSum->setText(panelMoney(rows.sum));
    if (!m_tableGrid->currentIndex().isValid())
        m_tableGrid->selectRow(0);
    setStatusText({});
}

void SalesWindow::refreshSelectionSummary()
{
    // Walks the rows rather than the set, so a code with several price rows counts each row, and
    // selected codes absent from this group add nothing.
    int selected = 0;
    qint64 pieces = 0;
    double money = 0;
    for (int row = 0; row < m_codeModel->rowCount(); ++row) {
        if (!m_codeModel->isSelected(row))
            continue;
        ++selected;
        QString count = m_codeModel->text(row, CodeGridModel::Pieces);
        count.chop(1); // the "x"
        pieces += count.toLongLong();
        // A total that cannot be parsed counts as 0.
        money += parseDecimalOr(m_codeModel->text(row, CodeGridModel::Total), 0);
    }
    m_selectedMoney->setText(panelMoney(money));
    m_selectedPieces->setText(QString::number(pieces) + u' ');
    // For example, 2 selected rows out of 10 give "Vybráno 2 z 10"; the blank row counts in the
    // total.
    m_selectionStat->setText(u"  Vybráno %1 z %2"_s.arg(selected).arg(m_codeModel->rowCount()));
}

void SalesWindow::showTakingsPage(QWidget *page)
{
    // Any page switch first leaves the corrections panel, since that panel covers the page stack.
    hideCorrections();
    m_pages->setCurrentWidget(page);
}

void SalesWindow::showByCode()
{
    showTakingsPage(m_codePage);
    fillCodeGrid();
    m_codeGrid->setFocus();
}

void SalesWindow::showByTable()
{
    showTakingsPage(m_tablePage);
    fillTableGrid();
    m_tableGrid->setFocus();
}

void SalesWindow::showClosingsPage()
{
    showTakingsPage(m_closingsPage);
    ClosingsListOptions options;
    options.withJournal = true;
    // The list is rebuilt from the output folder each time the page is shown, so closings made
    // since then appear.
    m_closings->setEntries(listClosings(outputFolder(), options));
    m_closings->setFocus();
}

void SalesWindow::hideCorrections()
{
    m_outer->setCurrentWidget(m_pages);
}

void SalesWindow::escape()
{
    showClosingsPage();
}

void SalesWindow::showTableOverview()
{
    // max(0, …) reads the first row when no row is current; the blank row gives an empty name, and
    // nothing opens.
    const QString table = m_tableModel->text(std::max(0, m_tableGrid->currentIndex().row()), 0);
    if (table.isEmpty())
        return;
    setStatusText(u"Zpracovávám..%1"_s.arg(table));
    m_overview->setTableName(table);
    std::optional<QByteArray> bytes = m_takings->extractOf(table);
    // QBuffer works on the byte array in place, so bytes must outlive extract; both live until the
    // method ends.
    QBuffer extract(bytes ? &*bytes : nullptr);
    // A missing extract and a failed open show the same error.
    if (!bytes || !extract.open(QIODevice::ReadOnly)) {
        setStatusText({});
        showMessage(this, u"Nelze otevřít soubor"_s, u"Chyba"_s, MessageIcon::Error);
        return;
    }
    m_overview->setRows(tableOverviewRows(extract, m_menu));
    setStatusText({});
    m_overview->showOverview();
}

bool SalesWindow::takingsPrinterUsed() const
{
    PrinterSlotValues values;
    readPrinterSlotValues(m_store, TakingsSlot, values);
    // Takings are printed only when the takings slot is marked as used in the settings.
    return values.used;
}

void SalesWindow::printTakings()
{
    setStatusText(u"Připravuji tisk..."_s);
    if (!takingsPrinterUsed()) {
        setStatusText({});
        showMessage(this, u"Není povolen tisk tržeb"_s, u"Nelze tisknout"_s, MessageIcon::Error);
        return;
    }
    setStatusText(u"Tisknu přehled tržeb dle kódů"_s);
    // The report states the range of the loaded data, m_from to m_to.
    const TakingsReportContext context{QDateTime::currentDateTime(), m_store.readWorkplaceName(), m_from,
                                       m_to};
    // Two reports, one for group 0 and one for group 1, go out as one job on the takings slot.
    const QList<JobDocument> documents{{takingsReport(m_takings->totals(), m_menu, 0, context)},
                                       {takingsReport(m_takings->totals(), m_menu, 1, context)}};
    const SlotPrintResult printed = printDocumentsOnSlot(m_store, TakingsSlot, u"Tržby"_s, documents);
    setStatusText({});
    // Only a failure shows a message.
    if (printed.status == SlotPrintResult::Status::Failed)
        showMessage(this, printed.message, u"Chyba tisku"_s, MessageIcon::Error);
}

bool SalesWindow::printClosing(const QString &closingPath, const QDateTime &now)
{
    setStatusText(u"Tisknu přehled tržeb dle kódů"_s);
    // The closing is read into its own totals, separate from m_takings.
    SalesTotals closed(m_groups);
    FileWaitProgress wait(this);
    SalesReadOptions options;
    options.keepWaiting = wait.keepWaiting();
    reportOutcome(closingPath, readSalesFile(closingPath, closed, options));
    // The printed period runs from 0 to the moment of closing.
    const TakingsReportContext context{now, m_store.readWorkplaceName(), 0, dateTimeToDouble(now)};
    const QList<JobDocument> documents{{takingsReport(closed, m_menu, 0, context)},
                                       {takingsReport(closed, m_menu, 1, context)}};
    const SlotPrintResult printed = printDocumentsOnSlot(m_store, TakingsSlot, u"Tržby"_s, documents);
    setStatusText({});
    // Returns false only when printing fails; read problems are shown by reportOutcome, but
    // printing still goes ahead.
    if (printed.status == SlotPrintResult::Status::Failed) {
        showMessage(this, printed.message, u"Chyba tisku"_s, MessageIcon::Error);
        return false;
    }
    return true;
}

void SalesWindow::closeTakingsNow()
{
    // No is the default button, so a stray Enter does not close the takings.
    if (showMessage(this, u"Opravdu si přejete odvést tržby?"_s, u"Odvést tržby?"_s, MessageIcon::Question,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    setStatusText(u"Připravuji tisk..."_s);
    const bool print = takingsPrinterUsed();
    // Without a takings printer the user must confirm a second time; refusing leaves everything as
    // it was.
    if (!print
        && showMessage(this, u"Nebude možno vytisknout přehled tržeb\r\nPřesto odvést?"_s,
                       u"Tisk není povolen!"_s, MessageIcon::Warning, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes) {
        setStatusText({});
        return;
    }
    // The journal is renamed first and the paper shows the file that was
    // closed, whatever was loaded and whatever was paid since.
    const QDateTime now = QDateTime::currentDateTime();
    const TakingsClosing closing = closeTakings(outputFolder(), now);
    setStatusText({});
    // A message from closeTakings is shown even when a closing file was made.
    if (!closing.message.isEmpty())
        showMessage(this, closing.message, u"Odvod tržeb"_s, MessageIcon::Warning);
    // An empty path means nothing was closed, so nothing is printed and the window keeps its data.
    if (closing.closingPath.isEmpty())
        return;
    if (print)
        printClosing(closing.closingPath, now);
    // The list is rebuilt so the new closing appears; then the loaded takings are dropped and both
    // grids are refilled empty.
    showClosingsPage();
    m_takings->clear();
    fillCodeGrid();
    fillTableGrid();
}

void SalesWindow::exportTakings()
{
    const std::optional<QString> path
        = askExportPath(this, u"Export dat do souboru"_s, u"Textový soubor s oddělovači(*.txt)|*.txt"_s);
    if (!path)
        return;
    setStatusText(u"Exportuji data..."_s);
    // The loaded-data label goes into the export to name what the data covers.
    writeExportFile(this, *path, takingsExport(m_takings->totals(), m_menu, loadedText()));
    setStatusText({});
}

void SalesWindow::showCorrections()
{
    setStatusText(u"Zpracovávám soubor oprav.."_s);
    // The log is read from the corrections folder together with the menu and staff loaded in
    // initialize.
    const CorrectionsOverview overview = readCorrectionsOverview(
        m_startup.filePath(DirectoryRole::Opravy, CorrectionsLogName), m_menu, m_staff);
    setStatusText({});
    // InUse and Failed show the message and leave the panel hidden; any other status fills and
    // shows the list.
    if (overview.status == CorrectionsOverview::Status::InUse
        || overview.status == CorrectionsOverview::Status::Failed) {
        showMessage(this, overview.message, u"Přehled oprav"_s, MessageIcon::Warning);
        return;
    }
    m_correctionsList->clear();
    for (const QStringList &row : overview.rows)
        m_correctionsList->addTopLevelItem(new QTreeWidgetItem(row));
    m_deletedSum->setText(moneyText(overview.deleted) + u' ');
    m_changedSum->setText(moneyText(overview.changed) + u' ');
    m_correctionsTotal->setText(moneyText(overview.total()) + u' ');
    m_outer->setCurrentWidget(m_corrections);
    m_correctionsList->setFocus();
}

void SalesWindow::putCorrectionsAside()
{
    if (showMessage(this, u"Smazat přehled oprav?"_s, u"Validace oprav"_s, MessageIcon::Question,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes) {
        // Only on Yes is the log put aside under today's date.
        const LogPutAside aside
            = putCorrectionsLogAside(m_startup.directoryPath(DirectoryRole::Opravy), QDate::currentDate());
        if (aside.status == LogPutAside::Status::InUse || aside.status == LogPutAside::Status::Failed)
            showMessage(this, aside.message, u"Validace oprav"_s, MessageIcon::Warning);
    }
    // The panel is hidden whatever the answer.
    hideCorrections();
}

void SalesWindow::saveSelection()
{
    GroupsDialog dialog(this);
    const std::optional<QString> name = dialog.choose(normsFolder(), u"Uložit"_s);
    if (!name)
        return;
    // QSet values come out in no set order, so they are sorted to give the file a stable order.
    QStringList codes = m_codeModel->selection().values();
    codes.sort();
    // Talirex:: names the free function, which would otherwise be hidden by this member of the
    // same name.
    const FileWriteResult written = Talirex::saveSelection(selectionPath(normsFolder(), *name), codes);
    if (!written.ok())
        showMessage(this, written.error, u"Chyba"_s, MessageIcon::Error);
}

void SalesWindow::loadSelection()
{
    GroupsDialog dialog(this);
    const std::optional<QString> name = dialog.choose(normsFolder(), u"Načíst"_s);
    if (!name)
        return;
    const RecordsRead<QString> read = Talirex::loadSelection(selectionPath(normsFolder(), *name));
    // Loading replaces the selection instead of adding to it; codes not in this grid are kept and
    // show on the other group tab.
    m_codeModel->setSelection(QSet<QString>(read.records.cbegin(), read.records.cend()));
    refreshSelectionSummary();
}

} // namespace Talirex
