#include "registerwindow.h"

#include "core/files/sharedfile.h"
#include "core/records/dishlookup.h"
#include "core/records/menufile.h"
#include "core/tables/accountclosing.h"
#include "core/tables/accountpayment.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablesplit.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"
#include "core/text/programversion.h"
#include "core/text/textroutines.h"
#include "dishpicker.h"
#include "ordergrid.h"
#include "paymentdialog.h"
#include "registerprinting.h"
#include "ui/messagebox.h"
#include "ui/progressdialog.h"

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

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

const QString selectionHelp
    = u"Hlavní nabídka:\n\nF3 - Vybrání \n       otevřeného stolu\n\nF4 - Zaplatit stůl\n\n"
      "F9 - Opětovný tisk \n       účtu"_s;
const QString tableHelp
    = u"Pokladna číšníků:\n\nEsc - opustit stůl\n\nF4 - Změnit kód stolu\n\nF5 - Uzavřít účet\n\n"
      "F6 - Uzavřít jinak\n\nF7 - Číselník jídel\n\nF8 - Rozdělit účet\n\nF9 - Opravy"_s;

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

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

QPlainTextEdit *makeHelpMemo(const QString &text, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(text, parent);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setMaximumWidth(180);
    return memo;
}

void fillList(QTreeWidget *list, const QList<TableListEntry> &entries)
{
    list->clear();
    for (const TableListEntry &entry : entries) {
        auto *item = new QTreeWidgetItem(list, {entry.caption, entry.totalText});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace

RegisterWindow::Options RegisterWindow::optionsFrom(const QStringList &arguments)
{
    Options options;
    for (const QString &argument : arguments.mid(1)) {
        options.debug |= argument.compare(u"/D"_s, Qt::CaseInsensitive) == 0;
        options.standAlone |= argument.compare(u"/SA"_s, Qt::CaseInsensitive) == 0;
    }
    return options;
}

RegisterWindow::RegisterWindow(SettingsStore &store, const StartupSettings &startup, Options options,
                               QWidget *parent)
    : QMainWindow(parent),
      m_store(store),
      m_startup(startup),
      m_options(options),
      m_session(startup.directoryPath(DirectoryRole::Stoly)),
      m_tabNames({u"Stoly"_s})
{
    setObjectName(u"registerWindow"_s);
    setWindowTitle(programCaption(u"Pokladna %s"_s));
    m_useVat = store.readInteger({}, u"UseDPH"_s).value_or(0) == 1;
    for (int vatClass = 1; vatClass <= 3; ++vatClass)
        m_vatRates[vatClass - 1] = readVatRate(store, vatClass);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    m_tabs = new QTabBar(central);
    m_tabs->addTab(m_tabNames.first());
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_totalLabel = new QLabel(central);
    QFont big = m_totalLabel->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_totalLabel->setFont(big);
    m_totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tableEdit = new QLineEdit(central);
    m_tableEdit->setObjectName(u"tableEdit"_s);
    m_tableEdit->setMaxLength(5);
    m_tableEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[\\p{L}\\p{N}]{0,5}"_s), m_tableEdit));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(fixed.pointSize() + 6);
    m_tableEdit->setFont(fixed);
    m_tableEdit->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(u"MMMMMM"_s) + 12);
    auto *tableLabel = new QLabel(u"Číslo &stolu:"_s, central);
    tableLabel->setBuddy(m_tableEdit);
    top->addWidget(tableLabel);
    top->addWidget(m_tableEdit);
    top->addWidget(m_tabs, 1);
    top->addWidget(m_totalLabel);
    top->addSpacing(3);
    layout->addLayout(top);
    m_pages = new QStackedWidget(central);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
    m_hintPanel = new QLabel(this);
    statusBar()->addWidget(m_hintPanel, 1);

    buildSelectionPage();
    buildTableSheet();
    m_picker = new DishPicker(m_menu, this);
    connect(m_tabs, &QTabBar::currentChanged, this, &RegisterWindow::tabClicked);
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
    column->addWidget(m_openTablesList, 2);
    column->addWidget(unpaidLabel);
    column->addWidget(m_unpaidAccountsList, 1);
    layout->addLayout(column, 1);
    layout->addWidget(makeHelpMemo(selectionHelp, m_selectionPage));
    m_pages->addWidget(m_selectionPage);

    watch(m_tableEdit, u"Zde zadejte číslo stolu (F3-Výběr ze seznamu)"_s);
    watch(m_openTablesList, u"Vyberte stůl, který chcete otevřít (Pomocí šipek)"_s);
    watch(m_unpaidAccountsList, u"Zaplacení stolu, tisk opakovaného účtu"_s);
}

void RegisterWindow::buildTableSheet()
{
    m_tablePage = new QWidget(m_pages);
    m_tablePage->setObjectName(u"tablePage"_s);
    auto *layout = new QHBoxLayout(m_tablePage);
    auto *column = new QVBoxLayout;
    m_orderGrid = new OrderGrid(m_tablePage);
    column->addWidget(m_orderGrid, 1);

    auto *entry = new QWidget(m_tablePage);
    m_codeEdit = new QLineEdit(entry);
    m_codeEdit->setObjectName(u"codeEdit"_s);
    m_codeEdit->setMaxLength(4);
    m_codeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_s), m_codeEdit));
    m_countEdit = new QLineEdit(entry);
    m_countEdit->setObjectName(u"countEdit"_s);
    m_countEdit->setMaxLength(4);
    m_countEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_s), m_countEdit));
    m_countEdit->setAlignment(Qt::AlignRight);
    m_dishNameLabel = new QLabel(entry);
    m_priceLabel = new QLabel(entry);
    m_totalField = new QLabel(entry);
    for (QLabel *panel : {m_dishNameLabel, m_priceLabel, m_totalField})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_priceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totalField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    entry->setFixedHeight(m_codeEdit->sizeHint().height() + 4);
    connect(m_orderGrid, &OrderGrid::columnsLaidOut, this, &RegisterWindow::layoutEntryFields);
    column->addWidget(entry);
    layout->addLayout(column, 1);
    layout->addWidget(makeHelpMemo(tableHelp, m_tablePage));
    m_pages->addWidget(m_tablePage);

    watch(m_codeEdit, u"Kód jídla - F7 pro číselník"_s);
    watch(m_countEdit, u"Počet položek"_s);
    watch(m_orderGrid, QString());
    connect(m_codeEdit, &QLineEdit::textChanged, this, &RegisterWindow::codeChanged);
    connect(m_orderGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_correctionMode && row >= 0)
            selectLine(row); // a line chosen with the mouse fills the fields too
    });
}

// The entry fields lie under the grid's columns: code, name, price, count, total.
void RegisterWindow::layoutEntryFields()
{
    int x = m_orderGrid->frameWidth() + m_orderGrid->columnWidth(OrderGrid::Number);
    const int y = 2;
    const int height = m_codeEdit->sizeHint().height();
    const std::pair<QWidget *, int> fields[] = {{m_codeEdit, OrderGrid::Code},
                                                {m_dishNameLabel, OrderGrid::Name},
                                                {m_priceLabel, OrderGrid::Price},
                                                {m_countEdit, OrderGrid::Count},
                                                {m_totalField, OrderGrid::Total}};
    for (const auto &[field, column] : fields) {
        const int width = m_orderGrid->columnWidth(column);
        field->setGeometry(x, y, width - 1, height);
        x += width;
    }
}

void RegisterWindow::watch(QWidget *widget, const QString &hint)
{
    m_hints.insert(widget, hint);
    widget->installEventFilter(this);
}

void RegisterWindow::initialize(ProgressDialog *progress)
{
    if (progress)
        progress->setWindowTitle(u"Načítám jídelníček"_s);
    m_menu = loadMenu(m_startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s), [progress](int percent) {
        if (progress)
            progress->setPosition(percent);
    });
    loadStaff(m_startup.filePath(DirectoryRole::Normy, u"personal.nrm"_s), m_staff);
    showSelectionPage();
}

void RegisterWindow::placeWindow(const QRect &area)
{
    if (area.isValid())
        setGeometry(area);
}

QString RegisterWindow::stolyPath() const
{
    return m_startup.directoryPath(DirectoryRole::Stoly);
}

QString RegisterWindow::tableFileOf(const QString &name, const char16_t *extension) const
{
    return tableFilePath(stolyPath(), name, QString::fromUtf16(extension));
}

bool RegisterWindow::tableShown() const
{
    return m_pages->currentWidget() == m_tablePage;
}

QString RegisterWindow::currentTableName() const
{
    return paddedTableName(m_tabNames.value(m_tabs->currentIndex()));
}

QString RegisterWindow::statusHint() const
{
    return m_hintPanel->text();
}

RegisterPrintContext RegisterWindow::printContext() const
{
    return {m_store, m_menu, m_useVat, m_vatRates};
}

// ---- keys ------------------------------------------------------------------

bool RegisterWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_hintPanel->setText(m_hints.value(widget));
        if (auto *list = qobject_cast<QTreeWidget *>(widget);
            list && !list->currentItem() && list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(0));
        break;
    case QEvent::FocusOut:
        m_hintPanel->clear();
        if (widget == m_codeEdit && m_dishNameLabel->text().isEmpty() && tableShown()) {
            // A line cannot be left without a dish: the focus comes back.
            QTimer::singleShot(0, this, [this] {
                QWidget *now = QApplication::focusWidget();
                if (tableShown() && now && now != m_codeEdit && m_tablePage->isAncestorOf(now)
                    && m_dishNameLabel->text().isEmpty())
                    m_codeEdit->setFocus();
            });
        }
        break;
    case QEvent::KeyPress:
        if (handleKey(widget, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool RegisterWindow::handleKey(QWidget *source, QKeyEvent *event)
{
    const int key = event->key();
    if (source == m_tableEdit) {
        if (isEnter(event)) {
            if (m_renaming)
                renameTable();
            else
                openTypedTable();
            return true;
        }
        if (key == Qt::Key_Escape) {
            escapeCommand(source);
            return true;
        }
        if ((key == Qt::Key_F3 || key == Qt::Key_Down) && !tableShown()) {
            focusList(m_openTablesList);
            return true;
        }
    } else if (source == m_openTablesList || source == m_unpaidAccountsList) {
        auto *list = static_cast<QTreeWidget *>(source);
        if (isEnter(event)) {
            chooseFromList(list);
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_tableEdit->setFocus();
            return true;
        }
        if (key == Qt::Key_F9 && list == m_unpaidAccountsList) {
            reprintReceipt();
            return true;
        }
    } else if (source == m_codeEdit || source == m_countEdit || source == m_orderGrid) {
        if (isEnter(event)) {
            if (source == m_codeEdit)
                confirmCode();
            else if (source == m_countEdit)
                confirmCount();
            return true;
        }
        if (key == Qt::Key_Tab) {
            if (source == m_codeEdit) {
                confirmCode();
                if (!m_dishNameLabel->text().isEmpty())
                    m_countEdit->setFocus();
            } else {
                m_codeEdit->setFocus();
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
        if (key == Qt::Key_Delete && m_correctionMode) {
            deleteLine();
            return true;
        }
    }
    return handleWindowKey(event);
}

bool RegisterWindow::handleWindowKey(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (m_renaming)
        return false; // only Enter and Esc finish renaming
    if (!tableShown()) {
        if (key == Qt::Key_F4) {
            focusList(m_unpaidAccountsList);
            return true;
        }
        return false;
    }
    switch (key) {
    case Qt::Key_F4:
        startRenaming();
        return true;
    case Qt::Key_F5:
        if (ctrl)
            showMessage(this, u"Nemám co tisknout!"_s, u"Tisk účtu"_s, MessageIcon::None);
        else
            closeAccount();
        return true;
    case Qt::Key_F6:
        return true; // closing with a discount does nothing in this version
    case Qt::Key_F7:
        if (m_codeEdit->hasFocus())
            pickDish();
        return true;
    case Qt::Key_F8:
        splitTable();
        return true;
    case Qt::Key_F9:
        toggleCorrectionMode();
        return true;
    default:
        return false;
    }
}

void RegisterWindow::closeEvent(QCloseEvent *event)
{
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
    if (m_renaming || m_correctionMode) {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(int(m_tabNames.indexOf(trimTrailingSpaces(currentTableName()))));
        return;
    }
    changeTab(index);
}

void RegisterWindow::openTypedTable()
{
    const QString name = trimTrailingSpaces(m_tableEdit->text());
    if (name.isEmpty()) {
        changeTab(0);
        return;
    }
    openTab(name);
}

void RegisterWindow::openTab(const QString &name)
{
    qsizetype index = m_tabNames.indexOf(name);
    if (index < 0) {
        m_tabNames.append(name);
        const QSignalBlocker blocker(m_tabs);
        m_tabs->addTab(name);
        index = m_tabNames.size() - 1;
    }
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(int(index));
    }
    changeTab(int(index));
}

void RegisterWindow::changeTab(int index)
{
    leaveTableFile();
    if (index <= 0) {
        showSelectionPage();
        return;
    }
    const QString name = m_tabNames.value(index);
    const QStringList restored = recoverInterruptedSplits(stolyPath());
    for (const QString &table : restored)
        showMessage(this,
                    u"Rozdělení stolu %1 bylo přerušeno. Stůl byl obnoven v původním stavu."_s.arg(table),
                    u"Obnovení stolu"_s, MessageIcon::Warning);
    removeStaleOpenTable(stolyPath(), name);
    if (QFileInfo::exists(tableFileOf(name, TableFile::ClosedExt))
        && !paymentQuestion(paddedTableName(name))) {
        m_tableEdit->setText(u"     "_s);
        openTypedTable();
        return;
    }
    loadTable(name);
}

void RegisterWindow::showSelectionPage()
{
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
    printTickets();
    m_tableEdit->clear();
    m_dishNameLabel->setText(u"Exit"_s);
    m_pages->setCurrentWidget(m_selectionPage);
    m_totalLabel->hide();
    m_tableEdit->setFocus();
    refreshTableLists();
}

bool RegisterWindow::loadTable(const QString &name)
{
    m_totalLabel->show();
    m_tableEdit->setText(paddedTableName(name));
    m_tableEdit->selectAll();
    m_pages->setCurrentWidget(m_tablePage);
    m_orderGrid->reset();
    m_kitchen.clear();
    const bool held = m_session.loadTableFile(name);
    if (held) {
        const QList<ItemRecord> items = m_session.readItems().records;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const OrderLine line = orderLineOf(items[i], m_menu);
            m_orderGrid->appendLine(line);
            if (lookupDish(m_menu, items[i].code).group == 1)
                m_kitchen.trackKitchenItem(items[i], line.name, int(i + 1), true);
        }
    }
    updateTotal();
    newEntryRow();
    m_codeEdit->setFocus();
    return held;
}

void RegisterWindow::leaveTableFile()
{
    const bool leaving = m_session.isHeld();
    m_session.leave();
    // The kitchen hears of a table's new dishes whenever the waiter leaves
    // it, also for another table's tab.
    if (leaving)
        printTickets();
}

void RegisterWindow::escapeCommand(QWidget *source)
{
    if (m_renaming) {
        m_tableEdit->setText(currentTableName());
        renameTable();
        return;
    }
    if (m_correctionMode) {
        setCorrectionMode(false);
        return;
    }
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
    const TableLists lists = readTableLists(stolyPath());
    fillList(m_openTablesList, lists.openTables);
    fillList(m_unpaidAccountsList, lists.unpaidAccounts);
}

void RegisterWindow::focusList(QTreeWidget *list)
{
    if (list->isEnabled() && list->isVisible())
        list->setFocus();
}

void RegisterWindow::chooseFromList(QTreeWidget *list)
{
    const QTreeWidgetItem *item = list->currentItem();
    if (!item)
        return;
    m_tableEdit->setText(item->text(0));
    openTypedTable();
}

// ---- order entry -------------------------------------------------------------

void RegisterWindow::codeChanged()
{
    const std::optional<int> code = parseDishCode(m_codeEdit->text());
    if (!code) {
        m_dishNameLabel->clear();
        m_priceLabel->clear();
        return;
    }
    const DishInfo dish = lookupDish(m_menu, *code);
    m_dishNameLabel->setText(dish.name);
    m_priceLabel->setText(dish.name.isEmpty() ? QString() : moneyText(dish.price));
}

void RegisterWindow::confirmCode()
{
    if (m_dishNameLabel->text().isEmpty())
        return;
    if (m_correctionMode) {
        correctDish();
        return;
    }
    const int row = m_orderGrid->entryRow();
    m_orderGrid->setCell(row, OrderGrid::Code, padZeros(removeSpaces(m_codeEdit->text()), 4));
    m_orderGrid->setCell(row, OrderGrid::Name, m_dishNameLabel->text());
    m_orderGrid->setCell(row, OrderGrid::Price, m_priceLabel->text());
    m_countEdit->setFocus();
}

void RegisterWindow::confirmCount()
{
    if (m_correctionMode) {
        correctCount();
        return;
    }
    const std::optional<qint32> count = parseOrderCount(m_countEdit->text());
    const int row = m_orderGrid->entryRow();
    const std::optional<int> code = parseDishCode(m_orderGrid->cell(row, OrderGrid::Code));
    if (!count)
        return;
    if (!code) {
        // The dish was never confirmed (the focus came here by mouse).
        m_codeEdit->setFocus();
        return;
    }
    ItemRecord record;
    record.code = quint16(*code);
    record.price = priceOfText(m_orderGrid->cell(row, OrderGrid::Price));
    record.count = *count;
    record.writtenAt = dateTimeToDouble(QDateTime::currentDateTime());
    if (!m_session.appendItem(record)) {
        // The line is not shown as ordered when it is not in the file.
        showMessage(this, u"Chyba zapisu"_s, u"Stul"_s, MessageIcon::None);
        return;
    }
    m_orderGrid->setCell(row, OrderGrid::Count, QString::number(*count) + u'x');
    m_orderGrid->setCell(row, OrderGrid::Total, moneyText(lineTotal(record.price, record.count)));
    if (lookupDish(m_menu, record.code).group == 1)
        m_kitchen.trackKitchenItem(record, m_orderGrid->cell(row, OrderGrid::Name), row + 1, false);
    updateTotal();
    newEntryRow();
    m_codeEdit->setFocus();
}

void RegisterWindow::updateTotal()
{
    const QString total = moneyText(m_orderGrid->updateTotal());
    m_totalField->setText(total);
    m_totalLabel->setText(total);
}

void RegisterWindow::newEntryRow()
{
    m_orderGrid->newEntryRow();
    m_codeEdit->clear();
    m_countEdit->clear();
    codeChanged(); // clearing an empty field reports no change
}

void RegisterWindow::pickDish()
{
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
    if (!m_session.isHeld())
        return;
    if (showMessage(this, u"Opravdu chcete tento stůl přejmenovat?"_s, u"Přejmenování stolu"_s,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_session.release();
    m_renaming = true;
    m_formerHint = m_hints.value(m_tableEdit);
    m_hints.insert(m_tableEdit, u"Nový název stolu+Enter / (Esc-zrušit)"_s);
    m_tableEdit->setStyleSheet(u"background-color: lightgray;"_s);
    m_tableEdit->clear();
    m_tableEdit->setFocus();
    m_hintPanel->setText(m_hints.value(m_tableEdit));
}

void RegisterWindow::renameTable()
{
    const QString oldName = currentTableName();
    QString newName = paddedTableName(m_tableEdit->text());
    if (removeSpaces(newName).isEmpty())
        newName = oldName;
    switch (m_session.renameTo(newName)) {
    case TableSession::RenameOutcome::NameTaken:
        showMessage(this, u"Stůl %1 je již otevřen!"_s.arg(trimTrailingSpaces(newName)),
                    u"Nelze přejmenovat"_s, MessageIcon::Error);
        m_tableEdit->setText(oldName);
        return; // renaming goes on
    case TableSession::RenameOutcome::MoveFailed:
        showMessage(this,
                    u"Stůl %1 nelze přejmenovat, jiná pokladna s ním právě pracuje."_s.arg(
                        trimTrailingSpaces(oldName)),
                    u"Nelze přejmenovat"_s, MessageIcon::Error);
        break;
    case TableSession::RenameOutcome::Renamed: {
        const int tab = m_tabs->currentIndex();
        m_tabNames[tab] = trimTrailingSpaces(newName);
        m_tabs->setTabText(tab, m_tabNames[tab]);
        break;
    }
    case TableSession::RenameOutcome::Unchanged:
        break;
    }
    m_renaming = false;
    m_hints.insert(m_tableEdit, m_formerHint);
    m_tableEdit->setStyleSheet(QString());
    m_tableEdit->setText(currentTableName());
    if (!m_session.loadTableFile(currentTableName()))
        showMessage(this, u"Error"_s, u"GRRR"_s, MessageIcon::None);
    m_codeEdit->setFocus();
}

// ---- closing, paying, printing -------------------------------------------

void RegisterWindow::closeAccount()
{
    if (m_correctionMode) {
        showMessage(this, u"Nacházíte se v módu oprav"_s, u"Nelze uzavřít"_s, MessageIcon::Error);
        return;
    }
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
    if (!m_session.isHeld()) {
        notClosed(u"\r\nStůl má otevřený jiná pokladna."_s);
        return;
    }
    const std::optional<qint32> number = takeReceiptNumber(m_store);
    if (!number) {
        notClosed(u"\r\nČíslo účtu nelze zapsat do nastavení."_s);
        return;
    }
    const ClosedAccount closed
        = closeTableAccount(m_session, stolyPath(), *number, QDateTime::currentDateTime());
    if (closed.outcome != CloseOutcome::Closed) {
        notClosed(closed.outcome == CloseOutcome::AccountExists ? u"\r\nStůl má nezaplacený účet."_s
                                                                : QString());
        m_session.loadTableFile(name);
        return;
    }
    printReceiptFile(closed.closedFilePath);
    m_tableEdit->clear();
    changeTab(0);
}

bool RegisterWindow::paymentQuestion(const QString &tableName)
{
    if (showMessage(this, u"Zaplatit?"_s, u"Stůl %1 není ještě zaplacen"_s.arg(tableName),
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
        showMessage(this, u"Soubor %1 nelze otevřít."_s.arg(closedFile), u"Chyba"_s, MessageIcon::Error);
        return false;
    }
    const long double amount = account->total();
    const bool confirmed
        = m_paymentPrompt ? m_paymentPrompt(tableName, amount) : PaymentDialog(this).ask(tableName, amount);
    if (!confirmed)
        return false;

    std::unique_ptr<ProgressDialog> progress;
    const auto keepWaiting = [&] {
        if (!progress) {
            progress = std::make_unique<ProgressDialog>(this);
            progress->setWindowTitle(u"Čekám na uvolnění souboru."_s);
            progress->setPosition(0);
            progress->show();
        }
        QApplication::processEvents();
        return !progress->cancelled() && progress->isVisible();
    };
    const JournalPaths journal{m_startup.filePath(DirectoryRole::Output, u"zavreno.out"_s),
                               m_startup.filePath(DirectoryRole::Output, u"zavreno.bkp"_s)};
    const PaymentOutcome outcome = payClosedAccount(closedFile, journal, keepWaiting);
    progress.reset();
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
    case PaymentOutcome::WriteFailed:
        showMessage(this, u"Účet nebyl zaplacen: do souboru tržeb nelze zapisovat."_s, u"Chyba"_s,
                    MessageIcon::Error);
        return false;
    }
    return false;
}

void RegisterWindow::printReceiptFile(const QString &path)
{
    if (path.isEmpty()) {
        showMessage(this, u"Nemám co tisknout!"_s, u"Tisk účtu"_s, MessageIcon::None);
        return;
    }
    // Held while printing, so that nobody pays it meanwhile.
    SharedFile file(path);
    if (file.open(FileAccess::Read, FileSharing::Exclusive) != OpenOutcome::Opened) {
        showMessage(this, u"Soubor %1 nelze otevřít."_s.arg(path), u"Chyba"_s, MessageIcon::Error);
        return;
    }
    const std::optional<AccountRecord> account = readAccountRecord(file.device());
    if (!account)
        return;
    const SlotPrintResult result = printReceipt(printContext(), *account);
    if (result.status == SlotPrintResult::Status::Failed)
        reportPrintProblem(u"Účet nelze vytisknout."_s, result.message);
}

void RegisterWindow::reprintReceipt()
{
    const QTreeWidgetItem *item = m_unpaidAccountsList->currentItem();
    if (!m_unpaidAccountsList->hasFocus() || !item)
        return;
    if (showMessage(this, u"Opravdu chcete účet vytisknout ještě jednou?"_s, u"Opětovný tisk účtu"_s,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        printReceiptFile(stolyPath() + item->text(0) + QString::fromUtf16(TableFile::ClosedExt));
}

void RegisterWindow::printTickets()
{
    const KitchenTickets tickets = m_kitchen.takeTickets();
    if (tickets.isEmpty())
        return;
    const QString table = m_session.tableName().padded();
    for (bool storno : {false, true}) {
        const QList<KitchenLine> &items = storno ? tickets.stornoItems : tickets.newItems;
        if (items.isEmpty())
            continue;
        const SlotPrintResult result = printKitchenTicket(printContext(), table, items, storno);
        if (result.status == SlotPrintResult::Status::Failed)
            reportPrintProblem(u"Bon pro kuchyni nelze vytisknout."_s, result.message);
    }
}

void RegisterWindow::reportPrintProblem(const QString &what, const QString &message)
{
    showMessage(this, what + u"\r\n"_s + message, u"Chyba tiskárny"_s, MessageIcon::Error);
}

} // namespace Talirex
