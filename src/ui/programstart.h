#pragma once

#include "core/link/shelllink.h"
#include "core/link/systemitem.h"
#include "core/settings/workplacesettings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace Talirex {

class ProgressDialog;
class SettingsStore;
class ShellLinkClient;
class SingleInstanceGuard;

struct ProgramSetup {
    // The executable's name; one copy per user runs under it.
    QString name;
    // The program's link to the shell; none for the shell, which serves it.
    std::optional<SuiteProgram> shellClient;
    // The "Inicializace" window while the program starts.
    bool progressWindow = true;
    // Where the running copy and the shell are looked for.
    QString runtimeDirectory = ShellLink::runtimeDirectory();
};

// The start of a program, the same for all: Czech translations, one copy
// per user (a second start brings the first to the front and ends with 0),
// the "Inicializace" window, the settings, and the link to the shell, which
// places the window and hands over the login (without the shell, or
// without the right, the program ends with 1).
//
//     QApplication app(argc, argv);
//     ProgramStart start({.name = u"trzby"_s, .shellClient = SuiteProgram::Trzby});
//     if (!start.prepare())
//         return start.exitCode();
//     SalesWindow window(start.settings(), start.startupSettings());
//     if (!start.handOver(&window))
//         return start.exitCode();
//     return start.run();
class ProgramStart
{
public:
    explicit ProgramStart(ProgramSetup setup);
    ~ProgramStart();
    ProgramStart(const ProgramStart &) = delete;
    ProgramStart &operator=(const ProgramStart &) = delete;

    // Translations, the single copy, the progress window and the settings.
    // False when another copy runs; it has been asked to come to the front.
    bool prepare();
    // The window comes to the front on later starts and takes the shell's
    // placement, and a MainWindow its login. False when the program has to
    // end; the reason has been shown.
    bool handOver(QWidget *window);
    // Hides the progress window, shows the window unless it already is
    // shown, and runs the event loop.
    int run();
    // What main() returns when prepare() or handOver() fails.
    int exitCode() const { return m_exitCode; }

    SettingsStore &settings() { return *m_settings; }
    // Read at the first call.
    const StartupSettings &startupSettings();
    // The command line, the program first.
    QStringList arguments() const;
    // Null without a progress window; hidden once the program runs.
    ProgressDialog *progress() const { return m_progress.get(); }
    // Null for the shell.
    ShellLinkClient *link() const { return m_link.get(); }

private:
    bool linkToShell(QWidget *window);

    ProgramSetup m_setup;
    std::unique_ptr<SingleInstanceGuard> m_guard;
    std::unique_ptr<ProgressDialog> m_progress;
    std::unique_ptr<SettingsStore> m_settings;
    std::optional<StartupSettings> m_startup;
    std::unique_ptr<ShellLinkClient> m_link;
    QWidget *m_window = nullptr;
    int m_exitCode = 0;
};

} // namespace Talirex
