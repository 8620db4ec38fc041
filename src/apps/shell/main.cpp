// talirex: the shell of the suite.

#include "apps/shell/txform.h"
#include "ui/czechtranslations.h"
#include "ui/singleinstance.h"

#include <QApplication>

using namespace Talirex;


int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Talirex"));
    app.setQuitOnLastWindowClosed(false);
    installCzechTranslations();

    // Two shells would fight over the link and the kiosk.
    SingleInstanceGuard guard(QStringLiteral("talirex"));
    if (!guard.claim())
        return 0;

    SettingsStore store;
    ShellOptions options;
    options.installationDirectory = QCoreApplication::applicationDirPath();
    TTXForm form(store, options);
    guard.setWindow(&form);
    QObject::connect(&form, &TTXForm::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.startUp();
    return app.exec();
}
