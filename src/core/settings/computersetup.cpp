/*
 * Keeps the workplace's computers in the settings store under "Net". Subkeys and directory
 * sections are built from the computer's name, and names are checked before a key is created or
 * removed. The workstation flag is stored inverted as "Server". The transfer presets and the data
 * folder checks serve the setup pages.
 */
#include "core/settings/computersetup.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Talirex {

QString computerSubkey(const QString &computer)
{
    return u"Net\\"_s + computer;
}

NameValueList readComputerDirectories(const SettingsStore &store, const QString &computer)
{
    return store.readSettingsSection(computerSubkey(computer) + u"\\Directories"_s);
}

bool writeComputerDirectories(SettingsStore &store, const QString &computer, const NameValueList &directories)
{
    return store.writeSettingsSection(computerSubkey(computer) + u"\\Directories"_s, directories);
}

ComputerNameProblem checkComputerName(const QString &name, const QStringList &computers)
{
    if (name.isEmpty())
        return ComputerNameProblem::Empty;
    // Control characters, 0x7F included, count with the separators.
    for (const QChar ch : name)
        if (ch == u'/' || ch == u'\\' || ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return ComputerNameProblem::Separator;
    if (name == u"." || name == u"..")
        return ComputerNameProblem::DotName;
    // Checked last, so a name with several problems reports the earlier rule.
    for (const QString &known : computers)
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return ComputerNameProblem::Exists;
    return ComputerNameProblem::None;
}

QString computerNameProblemText(ComputerNameProblem problem)
{
    switch (problem) {
    case ComputerNameProblem::None:
        return {};
    case ComputerNameProblem::Empty:
        return u"Zadejte název počítače."_s;
    case ComputerNameProblem::Separator:
        return u"Název počítače nesmí obsahovat znaky \"/\" a \"\\\"."_s;
    case ComputerNameProblem::DotName:
        return u"Název počítače nemůže být \".\" ani \"..\"."_s;
    case ComputerNameProblem::Exists:
        return u"Počítač tohoto názvu už je v seznamu."_s;
    }
    return {};
}

ComputerNameProblem addComputer(SettingsStore &store, const QString &name, bool *written)
{
    const QStringList computers = store.listSettingsSections(u"Net"_s);
    const ComputerNameProblem problem = checkComputerName(name, computers);
    // Writing the flag is what creates the key, and only a name without problems is written. A
    // result of None with *written false means the write failed, so callers must check written.
    const bool ok = problem == ComputerNameProblem::None && writeWorkstation(store, name, true);
    if (written)
        *written = ok;
    return problem;
}

bool removeComputer(SettingsStore &store, const QString &name)
{
    // An empty list skips the Exists check, leaving only the rules that keep the name to a single
    // subkey. This way an empty name or ".." can never remove Net itself or the key above it.
    const ComputerNameProblem problem = checkComputerName(name, {});
    return problem == ComputerNameProblem::None && store.removeSection(computerSubkey(name));
}

bool isWorkstation(const SettingsStore &store, const QString &computer)
{
    // A missing Server switch reads as false, so a computer is a workstation unless it is marked
    // as a server.
    return !store.readSwitch(computerSubkey(computer), u"Server"_s).value_or(false);
}

bool writeWorkstation(SettingsStore &store, const QString &computer, bool workstation)
{
    return store.writeSwitch(computerSubkey(computer), u"Server"_s, !workstation);
}

quint8 presetRemoteDisabled(TransferPreset preset)
{
    using namespace Transfer;
    switch (preset) {
    case TransferPreset::MainComputer:
        // 2|4|8|16 = 30, and the workstation's 1|32|64|128 = 225, so the two presets disable
        // complementary bits (30 + 225 = 255).
        return ToTrzby | ToStoly | ToOpravy | FromNormy;
    case TransferPreset::Workstation:
        return ToNormy | FromTrzby | FromStoly | FromOpravy;
    }
    return 0;
}

FolderProblem checkDataFolder(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return FolderProblem::NotAbsolute;
    if (!QFileInfo(path).isDir())
        return FolderProblem::Missing;
    return FolderProblem::None;
}

QString normsFolderProblem(const QString &folder)
{
    const QString advice = u"\r\nNastavte ji na stránce Adresáře (Soubory norem) pro tento počítač."_s;
    // Blank text counts as unset; an empty result means the folder is usable.
    if (folder.trimmed().isEmpty())
        return u"Složka norem není nastavena."_s + advice;
    switch (checkDataFolder(folder)) {
    case FolderProblem::NotAbsolute:
        return u"Složka norem \"%1\" není zadána úplnou cestou."_s.arg(folder) + advice;
    case FolderProblem::Missing:
        return u"Složka norem %1 neexistuje."_s.arg(folder) + advice;
    case FolderProblem::None:
        break;
    }
    return {};
}

QString withTrailingSeparator(const QString &path)
{
    // Only '/' is looked for at the end.
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace Talirex
