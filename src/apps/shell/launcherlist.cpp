#include "apps/shell/launcherlist.h"

#include <QDir>
#include <QFileInfo>

namespace Talirex {

QString helpFilePath(const QString &installationDirectory)
{
    return QDir(installationDirectory).filePath(QStringLiteral("help/index.html"));
}

QList<LauncherEntry> BuildProgramList(const QString &installationDirectory)
{
    struct Program {
        const char16_t *caption;
        const char16_t *executable;
    };
    static constexpr Program programs[] = {
        {u"Pokladna", u"pokladna"},
        {u"Zpracování tržeb", u"trzby"},
        {u"Přehled spotřeby surovin", u"spotreba"},
        {u"Databáze jídel, surovin a norem", u"editor"},
        {u"Zpracování zrcadla", u"zrcadlo"},
        {u"Tisk účetních dokladů", u"podklady"},
        {u"Nástroje majitele", u"majitel"},
        {u"Nastavení programu", u"nastav"},
    };

    const QDir directory(installationDirectory);
    QList<LauncherEntry> entries;
    for (const Program &program : programs) {
        const QString executable = QString::fromUtf16(program.executable);
        const QFileInfo file(directory.filePath(executable));
        if (file.isFile() && file.isExecutable())
            entries.append({QString::fromUtf16(program.caption), executable, file.absoluteFilePath()});
    }
    entries.append({QStringLiteral("Přihlášení uživatele"), QStringLiteral("IDENTIFY"), LauncherTarget::Login});
    entries.append({QStringLiteral("Vzdálené zpracování"), QStringLiteral("REMOTE"), LauncherTarget::Remote});
    entries.append({QStringLiteral("Nápověda"), QStringLiteral("HELP"), helpFilePath(installationDirectory)});
    entries.append({QStringLiteral("Konec"), QStringLiteral("EXIT"), LauncherTarget::Close});
    return entries;
}

} // namespace Talirex
