// pokladna: the cash register.

#include "core/settings/settingsstore.h"
#include "core/settings/workplacesettings.h"
#include "registerwindow.h"
#include "ui/czechtranslations.h"
#include "ui/progressdialog.h"
#include "ui/shelllinkclient.h"
#include "ui/singleinstance.h"

#include <QApplication>

using namespace Talirex;

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installCzechTranslations();
    SingleInstanceGuard guard(u"pokladna"_s);
    if (!guard.claim())
        return 0;

    ProgressDialog progress;
    progress.setWindowTitle(u"Inicializace"_s);
    progress.show();
    QApplication::processEvents();

    SettingsStore store;
    const StartupSettings startup = loadStartupSettings(store);
    const RegisterWindow::Options options = RegisterWindow::optionsFrom(app.arguments());
    RegisterWindow window(store, startup, options);
    guard.setWindow(&window);
    progress.setWindowTitle(u"Inicializace..."_s);

    ShellLinkClient link(SuiteProgram::Pokladna);
    link.setWindow(&window);
    QObject::connect(&link, &ShellLinkClient::placementChanged, &window, &RegisterWindow::placeWindow);
    if (!link.start(app.arguments()))
        return 1;

    window.initialize(&progress);
    progress.hide();
    window.show();
    return app.exec();
}
