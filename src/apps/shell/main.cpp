// talirex: the shell of the suite.

#include "apps/shell/shellwindow.h"
#include "ui/czechtranslations.h"
#include "ui/singleinstance.h"

#include <QApplication>

using namespace Talirex;

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(u"Talirex"_s);
    app.setQuitOnLastWindowClosed(false);
    installCzechTranslations();

    // Two shells would fight over the link and the kiosk.
    SingleInstanceGuard guard(u"talirex"_s);
    if (!guard.claim())
        return 0;

    SettingsStore store;
    ShellOptions options;
    options.installationDirectory = QCoreApplication::applicationDirPath();
    ShellWindow form(store, options);
    guard.setWindow(&form);
    QObject::connect(&form, &ShellWindow::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.startUp();
    return app.exec();
}
