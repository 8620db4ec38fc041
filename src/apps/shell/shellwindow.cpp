/*
 * Builds and runs the shell's frameless main window: a top bar with version, login, remote and
 * clock panels, an icon list of launcher entries beside an information page, and a status bar.
 * startUp must follow construction; it reads the kiosk switch, takes the desktop inhibitors,
 * serves the link, shows the window and publishes an empty login. While the desktop is locked, the
 * resize, state-change and session-end handlers keep the window full screen and open. Only
 * endShell sets m_closeAllowed, after which closeEvent releases the locks and emits ended.
 */
#include "apps/shell/shellwindow.h"

#include "apps/shell/checkaccess.h"
#include "apps/shell/launcherlist.h"
#include "apps/shell/shellicons.h"
#include "apps/shell/shelllinkservice.h"
#include "core/records/stafffile.h"
#include "core/settings/shellsettings.h"
#include "core/settings/workplacesettings.h"
#include "core/text/programversion.h"
#include "ui/helpwindow.h"
#include "ui/keyaction.h"
#include "ui/messagebox.h"
#include "ui/statusprogress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// "0.1" of the version "0.1.0.0".
QString shortVersion()
{
    // Keeps sections 0 to 1 of the dot-separated version; a version with no dot comes back whole.
    return fileVersionText().section(u'.', 0, 1);
}

// A sunken framed label coloured from two roles of the application's active palette; a width of
// zero or less leaves the width free for the layout to stretch.
QLabel *panel(QWidget *parent, int width, QPalette::ColorRole background, QPalette::ColorRole text)
{
    auto *label = new QLabel(parent);
    if (width > 0)
        label->setFixedWidth(width);
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Active, background));
    colours.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Active, text));
    label->setPalette(colours);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

} // namespace

ShellWindow::ShellWindow(SettingsStore &store, const ShellOptions &options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_store(store),
      m_options(options),
      m_linkService(new ShellLinkService(this))
{
    setWindowTitle(u"Talirex "_s + shortVersion());
    setWindowIcon(shellLogo(64));

    m_programList = new QListWidget(this);
    m_programList->setObjectName(u"programList"_s);
    m_programList->setViewMode(QListView::IconMode);
    m_programList->setIconSize(QSize(32, 32));
    m_programList->setMovement(QListView::Static);
    m_programList->setResizeMode(QListView::Adjust);
    m_programList->setWrapping(true);
    m_programList->setSpacing(10);
    m_programList->setWordWrap(true);
    // Fixed 130 by 80 cells, so wrapped captions line up in a grid.
    m_programList->setGridSize(QSize(130, 80));
    m_programList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_programList->viewport()->setCursor(Qt::PointingHandCursor);
    connect(m_programList, &QListWidget::itemDoubleClicked, this, &ShellWindow::runEntry);

    // Return and Enter act only while the list has focus, and they run the current item just as a
    // double click does.
    addKeyAction(
        m_programList, {Qt::Key_Return, Qt::Key_Enter}, [this] { runEntry(m_programList->currentItem()); },
        Qt::WidgetShortcut);

    m_information = new QTextBrowser(this);
    m_information->setObjectName(u"informationPanel"_s);
    m_information->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without focus the browser never takes keyboard input away from the program list.
    m_information->setFocusPolicy(Qt::NoFocus);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(m_programList, 1);
    middle->addWidget(m_information);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBar = buildTopBar());
    layout->addLayout(middle, 1);
    layout->addWidget(m_statusBar = buildStatusBar());

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &ShellWindow::updateClock);
    // Filled at once, so the clock panel is not empty for the first second.
    updateClock();
    m_clock->start();

#ifndef QT_NO_SESSIONMANAGER
    // Each session-end request goes to refuseSessionEnd, which cancels it unless closing is
    // allowed.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &ShellWindow::refuseSessionEnd);
#endif
}

ShellWindow::~ShellWindow() = default;

QWidget *ShellWindow::buildTopBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"topBar"_s);
    bar->setFixedHeight(topBarHeight);
    bar->setAutoFillBackground(true);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::WindowText,
                     QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    bar->setPalette(colours);
    QFont font(u"Arial"_s);
    font.setPixelSize(13);
    font.setBold(true);
    bar->setFont(font);

    auto *caption = new QLabel(u"  Talirex : verze "_s + shortVersion(), bar);
    caption->setFixedWidth(185);
    // The login panel is fixed at 160 pixels; the remote panel gets stretch 1 below and takes the
    // remaining width.
    m_loginPanel = panel(bar, 160, QPalette::ToolTipBase, QPalette::ToolTipText);
    m_loginPanel->setObjectName(u"loginPanel"_s);
    m_remotePanel = panel(bar, 0, QPalette::Light, QPalette::WindowText);
    m_remotePanel->setObjectName(u"remotePanel"_s);
    m_clockPanel = new QLabel(bar);
    m_clockPanel->setObjectName(u"clockPanel"_s);
    m_clockPanel->setFixedWidth(123);
    m_clockPanel->setAlignment(Qt::AlignCenter);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption);
    layout->addWidget(m_loginPanel);
    layout->addWidget(m_remotePanel, 1);
    layout->addWidget(m_clockPanel);
    return bar;
}

QStatusBar *ShellWindow::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setFixedHeight(statusBarHeight);
    bar->setSizeGripEnabled(false);
    m_statusText = new QLabel(bar);
    m_statusText->setFixedWidth(150);
    // A panel of the kiosk's status bar, there also while nothing goes on.
    m_progress = new StatusProgress(StatusProgress::WhenIdle::ShownEmpty, bar);
    m_progress->setFixedWidth(150);
    m_progress->setTextVisible(false);
    auto *last = new QLabel(bar);
    last->setFixedWidth(50);
    bar->addWidget(m_statusText);
    bar->addWidget(m_progress);
    bar->addWidget(last);
    return bar;
}

void ShellWindow::startUp()
{
    // The desktop is locked unless the settings allow system keys; this flag drives all the
    // full-screen handling below.
    m_lockDesktop = !readAllowSystemKeys(m_store);
    if (m_options.desktopInhibitors) {
        m_kiosk.inhibitScreenSaver();
        m_kiosk.inhibitShutdown();
    }
    loadInformationPage();
    m_loginName.clear();
    m_rights = 0;
    // A failure is only logged and startup continues; linkServing() reports the result.
    m_linkServing = m_linkService->serve(m_options.linkDirectory);
    if (!m_linkServing)
        qWarning("talirex: the programs cannot reach the shell: %s",
                 qPrintable(m_linkService->errorString()));
    placeWindow();
    fillProgramList();

    activateLocalDirectories(m_store);
    // Each start clears any remembered remote computer and its panel.
    writeRemoteComputer(m_store, QString());
    m_remotePanel->clear();

    // Publishes the empty login together with the window's current geometry.
    publishLogin();
    checkClock();
    writeLastRunTime(m_store, QDateTime::currentDateTime());
    m_programList->setFocus();
}

void ShellWindow::loadInformationPage()
{
    const QUrl logo(u"talirex:logo"_s);
    // The image is registered under the same URL the HTML refers to, so the page needs no image
    // file on disk.
    m_information->document()->addResource(QTextDocument::ImageResource, logo, shellLogo(96));
    m_information->setHtml(
        u"<p align=\"center\"><img src=\"talirex:logo\"></p>"
        "<h1 align=\"center\">Talirex %1</h1>"
        "<p align=\"center\">Systém pro vedení Vašeho restauračního zařízení.</p>"_s.arg(shortVersion()));
}

void ShellWindow::placeWindow()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(QRect(screen->geometry().topLeft(),
                          QSize(screen->geometry().width(), screen->availableGeometry().height())));
    if (m_lockDesktop)
        showFullScreen();
    else
        show();
    activateWindow();
}

void ShellWindow::fillProgramList()
{
    // Clearing first makes a repeated call rebuild the list rather than append to it.
    m_programList->clear();
    for (const LauncherEntry &entry : buildProgramList(m_options.installationDirectory)) {
        auto *item = new QListWidgetItem(shellIcon(entry.iconName), entry.caption, m_programList);
        // The target is stored in UserRole, where runEntry reads it back.
        item->setData(Qt::UserRole, entry.target);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    // Row 0 is the first present program, or the login entry when no program was found.
    m_programList->setCurrentRow(0);
}

void ShellWindow::checkClock()
{
    if (clockWentBack(m_store, QDateTime::currentDateTime()))
        showMessage(this,
                    u"Od posledního spuštění programu se změnily systémové hodiny.\r\n"
                    "Vaše data mohou být takto poškozena.\r\n"
                    "Poraďte se s dodavatelem software"_s,
                    u"Problém systému"_s, MessageIcon::Warning);
}

void ShellWindow::updateClock()
{
    m_clockPanel->setText(QDateTime::currentDateTime().toString(u"d.M.yyyy  H:mm"_s));
}

QByteArray ShellWindow::systemItem() const
{
    return m_linkService->systemItem();
}

void ShellWindow::publishLogin()
{
    const int top = m_topBar->height();
    // The height between the top and status bars, clamped at zero for a window smaller than the
    // two bars together.
    const int height = qMax(0, this->height() - top - m_statusBar->height());
    m_linkService->setSystemLines(top, width(), height, m_loginName, m_rights);
    m_loginPanel->setText(m_loginName);
}

void ShellWindow::login()
{
    const AccessResult result = checkAccess(this, 0, m_store);
    if (result.granted) {
        m_loginName = result.name;
        m_rights = result.rights;
    } else {
        showMessage(this, u"Chyba v identifikaci\r\nUživatel nepřihlášen"_s, u"Kontrola přístupu"_s,
                    MessageIcon::Information);
        m_loginName.clear();
        m_rights = 0;
    }
    publishLogin();
}

void ShellWindow::startRemoteProcessing()
{
    // Requires right V; the rights are those of the current login and are zero when nobody is
    // logged in.
    if (!(m_rights & Right::V)) {
        showMessage(this, u"Nemáte přístup k této funkci"_s, u"Kontrola přístupu"_s, MessageIcon::Error);
        return;
    }
    // The settings must list at least two computers before anything further happens.
    if (readComputers(m_store).size() < 2) {
        showMessage(this, u"Nejsou definovány žádné vzdálené počítače"_s, u"Nelze provést"_s,
                    MessageIcon::Error);
        return;
    }
    // The remote copying dialog comes with remote processing.
}

void ShellWindow::endShell()
{
    // The shutdown block is let go only for a user with right V; otherwise it is held until
    // releaseAll runs in closeEvent.
    if (m_rights & Right::V)
        m_kiosk.releaseShutdown();
    // Must be set before close(), or closeEvent would ignore the request.
    m_closeAllowed = true;
    close();
}

void ShellWindow::runEntry(QListWidgetItem *item)
{
    // A key meant for an open dialog must not start another entry.
    if (!item || QApplication::activeModalWidget())
        return;
    const QString target = item->data(Qt::UserRole).toString();
    if (target == LauncherTarget::login)
        login();
    else if (target == LauncherTarget::remote)
        startRemoteProcessing();
    else if (target == LauncherTarget::end)
        endShell();
    else if (target == helpFilePath(m_options.installationDirectory))
        openHelp(target);
    else
        QProcess::startDetached(target, {}, m_options.installationDirectory);
    // Without a window manager nobody hands the keyboard back after a dialog.
    if (isVisible() && (target == LauncherTarget::login || target == LauncherTarget::remote))
        activateWindow();
}

void ShellWindow::openHelp(const QString &path)
{
    // Created once and reused; QPointer turns null if the help window is destroyed, and a new one
    // is then created.
    if (!m_help)
        m_help = new HelpWindow(this);
    // A missing help file leaves the help window unshown.
    if (!m_help->openFile(path))
        return;
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void ShellWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The information page always takes half the window width.
    m_information->setFixedWidth(width() / 2);
    // The system item is published again after every size change.
    publishLogin();
    // A window merely resized keeps its full-screen state while no longer
    // covering the screen; it is brought back like any other change.
    const QScreen *screen = this->screen();
    if (m_lockDesktop && !m_closeAllowed && isVisible() && screen && size() != screen->geometry().size())
        QTimer::singleShot(0, this, &ShellWindow::restoreFullScreen);
}

void ShellWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closeAllowed) {
        // Ignoring the event keeps the window open for any close that does not come through
        // endShell.
        event->ignore();
        return;
    }
    writeLastRunTime(m_store, QDateTime::currentDateTime());
    // Releases the logind locks and the screen saver cookie before ended is emitted.
    m_kiosk.releaseAll();
    if (m_help)
        m_help->close();
    event->accept();
    // main connects ended with a queued connection, so quitting happens only after this event
    // returns.
    Q_EMIT ended();
}

void ShellWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_lockDesktop || m_closeAllowed || !isVisible())
        return;
    // Any state without full screen, or any minimized state, is undone on the next turn of the
    // event loop.
    if (!(windowState() & Qt::WindowFullScreen) || (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, &ShellWindow::restoreFullScreen);
}

void ShellWindow::restoreFullScreen()
{
    if (m_closeAllowed || !isVisible())
        return;
    // A resize may leave the window full screen in name only: its size is
    // set back first.
    const QScreen *screen = this->screen();
    const bool minimized = windowState() & Qt::WindowMinimized;
    // Example: a full-screen window shrunk to 800x600 on a 1920x1080 screen keeps its full-screen
    // flag, so only its geometry is reset here.
    if (screen && !minimized && size() != screen->geometry().size())
        setGeometry(screen->geometry());
    // A minimized window, or one without full-screen state, needs the state itself restored.
    if (minimized || !(windowState() & Qt::WindowFullScreen))
        showFullScreen();
}

void ShellWindow::refuseSessionEnd(QSessionManager &manager)
{
#ifndef QT_NO_SESSIONMANAGER
    if (m_closeAllowed)
        return;
    // When interaction is not allowed no message can be shown, but the request is cancelled either
    // way.
    if (manager.allowsInteraction()) {
        showMessage(this, u"Nemáte oprávnění ukončit program"_s, u"Žádost o ukončení"_s, MessageIcon::Error);
        // Interaction is handed back after the message, and the request is then cancelled.
        manager.release();
    }
    manager.cancel();
#else
    Q_UNUSED(manager);
#endif
}

} // namespace Talirex
