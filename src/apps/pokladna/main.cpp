// pokladna: the cash register.

#include "pokladnawindow.h"

#include "core/settings/settingsstore.h"
#include "core/settings/workplacesettings.h"
#include "ui/czechtranslations.h"
#include "ui/progressform.h"
#include "ui/shelllinkclient.h"
#include "ui/singleinstance.h"

#include <QApplication>

using namespace Talirex;


int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installCzechTranslations();
    SingleInstanceGuard guard(u"pokladna"_qs);
    if (!guard.claim())
        return 0;

    TProgressForm progress;
    progress.setWindowTitle(u"Inicializace"_qs);
    progress.show();
    QApplication::processEvents();

    SettingsStore store;
    const StartupSettings startup = LoadStartupSettings(store);
    const TPokladnaWindow::Options options = TPokladnaWindow::optionsFrom(app.arguments());
    TPokladnaWindow window(store, startup, options);
    guard.setWindow(&window);
    progress.setWindowTitle(u"Inicializace..."_qs);

    ShellLinkClient link(SuiteProgram::Pokladna);
    link.setWindow(&window);
    QObject::connect(&link, &ShellLinkClient::placementChanged, &window, &TPokladnaWindow::placeWindow);
    if (!link.start(app.arguments()))
        return 1;

    window.initialize(&progress);
    progress.hide();
    window.show();
    return app.exec();
}
