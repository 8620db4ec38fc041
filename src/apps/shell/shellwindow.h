#pragma once

#include "apps/shell/kioskguard.h"
#include "core/link/shelllink.h"
#include "core/settings/settingsstore.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QSessionManager;
class QStatusBar;
class QTextBrowser;
class QTimer;

namespace Talirex {

class ShellLinkService;
class HelpWindow;
class StatusProgress;

struct ShellOptions {
    // Where the programs and the help lie (the directory of the shell's executable).
    QString installationDirectory;
    // Where the link's socket is made.
    QString linkDirectory = ShellLink::runtimeDirectory();
    // Ask the desktop to hold off the screen saver and system shutdown.
    bool desktopInhibitors = true;
};

// The shell's window: covers the screen, offers the suite's programs, logs
// users in and publishes the login to the programs it starts. It closes
// only through "Konec".
class ShellWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int topBarHeight = 22;
    static constexpr int statusBarHeight = 19;

    ShellWindow(SettingsStore &store, const ShellOptions &options, QWidget *parent = nullptr);
    ~ShellWindow() override;

    // Everything from reading the kiosk switch to writing "LastRun"; shows the window.
    void startUp();

    // Writes the lines of "SystemDDE" from the window and the login.
    void publishLogin();
    // "Přihlášení uživatele": a successful check logs the user in, anything
    // else logs the current user out.
    void login();
    // "Vzdálené zpracování".
    void startRemoteProcessing();
    // "Konec": ends the shell whoever is logged in.
    void endShell();
    // Runs the entry: a special command, the help, or a program started
    // detached in the installation directory.
    void runEntry(QListWidgetItem *item);

    QString loginName() const { return m_loginName; }
    quint16 rights() const { return m_rights; }
    bool desktopLocked() const { return m_lockDesktop; }
    bool linkServing() const { return m_linkServing; }
    QByteArray systemItem() const;

Q_SIGNALS:
    // The window has closed for good; the program ends.
    void ended();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildTopBar();
    QStatusBar *buildStatusBar();
    void loadInformationPage();
    void fillProgramList();
    void updateClock();
    void placeWindow();
    void restoreFullScreen();
    void checkClock();
    void openHelp(const QString &path);
    void refuseSessionEnd(QSessionManager &manager);

    SettingsStore &m_store;
    ShellOptions m_options;
    ShellLinkService *m_linkService;
    KioskGuard m_kiosk;
    QString m_loginName;
    quint16 m_rights = 0;
    bool m_lockDesktop = true;
    bool m_linkServing = false;
    bool m_closeAllowed = false;

    QWidget *m_topBar = nullptr;
    QLabel *m_loginPanel = nullptr;
    QLabel *m_remotePanel = nullptr;
    QLabel *m_clockPanel = nullptr;
    QListWidget *m_programList = nullptr;
    QTextBrowser *m_information = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusText = nullptr;
    StatusProgress *m_progress = nullptr;
    QTimer *m_clock = nullptr;
    QPointer<HelpWindow> m_help;
};

} // namespace Talirex
