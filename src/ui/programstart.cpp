/*
 * Runs a program's start in three calls, made in this order: prepare, handOver, run. prepare
 * claims the single copy and creates the progress window, the settings store and, for a program
 * that has a shell client, the link. handOver gives the window to the guard and the link and
 * starts the link. run shows the window and enters the event loop. exitCode holds what main
 * returns when prepare or handOver fails. handOver and startupSettings use objects that prepare
 * creates, so they need a successful prepare first.
 */
#include "ui/programstart.h"

#include "core/settings/settingsstore.h"
#include "ui/czechtranslations.h"
#include "ui/mainwindow.h"
#include "ui/progressdialog.h"
#include "ui/shelllinkclient.h"
#include "ui/singleinstance.h"

#include <QApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace Talirex {

ProgramStart::ProgramStart(ProgramSetup setup)
    : m_setup(std::move(setup))
{
}

ProgramStart::~ProgramStart() = default;

bool ProgramStart::prepare()
{
    installCzechTranslations();
    m_guard = std::make_unique<SingleInstanceGuard>(m_setup.name);
    // The running copy has been asked to come to the front, so this start ends normally with 0.
    if (!m_guard->claim(m_setup.runtimeDirectory)) {
        m_exitCode = 0;
        return false;
    }
    if (m_setup.progressWindow) {
        m_progress = std::make_unique<ProgressDialog>();
        m_progress->setWindowTitle(u"Inicializace"_s);
        m_progress->show();
        // Lets the progress window paint before the following steps keep the event loop busy.
        QCoreApplication::processEvents();
    }
    m_settings = std::make_unique<SettingsStore>();
    if (m_setup.shellClient) {
        m_link = std::make_unique<ShellLinkClient>(*m_setup.shellClient);
        m_link->setLinkDirectory(m_setup.runtimeDirectory);
    }
    return true;
}

bool ProgramStart::handOver(QWidget *window)
{
    m_window = window;
    m_guard->setWindow(window);
    if (m_progress)
        m_progress->setWindowTitle(u"Inicializace..."_s);
    // Without a link, as for the shell, there is nothing to start.
    return !m_link || linkToShell(window);
}

bool ProgramStart::linkToShell(QWidget *window)
{
    m_link->setWindow(window);
    // The QPointer lets the granted action check later whether the main window still exists.
    if (QPointer<MainWindow> main = qobject_cast<MainWindow *>(window)) {
        QObject::connect(m_link.get(), &ShellLinkClient::placementChanged, main, &MainWindow::placeWindow);
        // The action may run again whenever the shell grants access, possibly after the window is
        // gone.
        m_link->setGrantedAction([this, main] {
            if (main)
                main->setAccess(m_link->loginName(), m_link->rights());
        });
    }
    if (m_link->start(QCoreApplication::arguments()))
        return true;
    m_exitCode = 1;
    return false;
}

int ProgramStart::run()
{
    if (m_progress)
        m_progress->hide();
    if (m_window && !m_window->isVisible())
        m_window->show();
    return QApplication::exec();
}

const StartupSettings &ProgramStart::startupSettings()
{
    // Loaded on the first call and cached for later calls.
    if (!m_startup)
        m_startup = loadStartupSettings(*m_settings);
    return *m_startup;
}

QStringList ProgramStart::arguments() const
{
    return QCoreApplication::arguments();
}

} // namespace Talirex
