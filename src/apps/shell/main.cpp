// talirex: the shell of the suite.

#include "apps/shell/shellwindow.h"
#include "ui/programstart.h"

#include <QApplication>

using namespace Talirex;
using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(u"Talirex"_s);
    app.setQuitOnLastWindowClosed(false);
    // Two shells would fight over the link and the kiosk. The shell serves
    // the link instead of joining it, and shows itself when it has started.
    ProgramStart start({.name = u"talirex"_s, .shellClient = std::nullopt, .progressWindow = false});
    if (!start.prepare())
        return start.exitCode();

    ShellOptions options;
    options.installationDirectory = QCoreApplication::applicationDirPath();
    ShellWindow window(start.settings(), options);
    start.handOver(&window);
    QObject::connect(&window, &ShellWindow::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.startUp();
    return start.run();
}
