// talirex-data: the suite's command-line data tool for support technicians
// and scripts.

#include "core/settingsstore.h"
#include "core/workplacesetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "Použití / usage:\n"
             "  talirex-data demo DIR    připraví ukázkové pracoviště v DIR\n"
             "                           (prepares a demo workplace in DIR)\n";
    return 2;
}

int demo(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        err() << "Nelze vytvořit složku " << folder << "\n";
        return 3;
    }
    const QString settingsPath = QDir(folder).absoluteFilePath(QStringLiteral("settings.ini"));
    SettingsStore store(settingsPath);
    const WorkplaceSetup setup = prepareWorkplace(store, folder);
    if (!setup.settingsWritten) {
        err() << "Nelze zapsat nastavení do " << settingsPath << "\n";
        return 3;
    }
    if (store.ReadWorkplaceName().isEmpty())
        store.WriteWorkplaceName(QStringLiteral("Hospoda U Talíře"));
    out() << "settings: " << settingsPath << "\n";
    for (const QString &created : setup.createdFolders)
        out() << "folder:   " << created << "\n";
    out() << "Pro práci s pracovištěm nastavte TALIREX_SETTINGS=" << settingsPath << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"demo")
        return demo(args[1]);
    return usage();
}
