/*
 * Builds the launcher's entries: a fixed table of suite programs, each kept only when its
 * executable is present and runnable in the installation directory, followed by four special
 * entries that are always appended.
 */
#include "apps/shell/launcherlist.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Talirex {

QString helpFilePath(const QString &installationDirectory)
{
    return QDir(installationDirectory).filePath(u"help/index.html"_s);
}

QList<LauncherEntry> buildProgramList(const QString &installationDirectory)
{
    struct Program {
        const char16_t *caption;
        const char16_t *executable;
    };
    // Each executable name doubles as the entry's icon name, and the table's order is the
    // launcher's order.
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
        // The target is the absolute path, which the shell starts as it is; a missing or
        // non-executable file drops the entry without notice.
        if (file.isFile() && file.isExecutable())
            entries.append({QString::fromUtf16(program.caption), executable, file.absoluteFilePath()});
    }
    entries.append({u"Přihlášení uživatele"_s, u"IDENTIFY"_s, LauncherTarget::login});
    entries.append({u"Vzdálené zpracování"_s, u"REMOTE"_s, LauncherTarget::remote});
    // The help entry's target is the help file path itself; the shell recognises it by comparing
    // the target with helpFilePath.
    entries.append({u"Nápověda"_s, u"HELP"_s, helpFilePath(installationDirectory)});
    entries.append({u"Konec"_s, u"EXIT"_s, LauncherTarget::end});
    return entries;
}

} // namespace Talirex
