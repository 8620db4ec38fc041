#pragma once

#include "core/settings/settingsstore.h"
#include "core/text/namevaluelist.h"

#include <QString>
#include <QStringList>

namespace Talirex {

// The computers of the workplace as the setup program keeps them: the
// subkeys of "Net" ("Local" is this computer), each with its directory list
// ("Net\<name>\Directories") and its workstation flag ("Server" off or
// missing: a workstation).

inline const QString LocalComputer = QStringLiteral("Local");

QString computerSubkey(const QString &computer); // "Net\PC2"
NameValueList readComputerDirectories(const SettingsStore &store, const QString &computer);
bool writeComputerDirectories(SettingsStore &store, const QString &computer,
                              const NameValueList &directories);

// A computer's name becomes a settings path and a part of file paths of the
// remote copying, so only plain names are taken.
enum class ComputerNameProblem {
    None,
    Empty,
    Separator, // "/", "\" or a control character
    DotName, // "." or ".."
    Exists, // equal to a known computer, ignoring case
};
ComputerNameProblem checkComputerName(const QString &name, const QStringList &computers);
QString computerNameProblemText(ComputerNameProblem problem);

// Creates the computer's key (with the workstation flag, as a key cannot
// exist without a value) after checking its name.
ComputerNameProblem addComputer(SettingsStore &store, const QString &name, bool *written = nullptr);
// Removes the computer's key with everything under it; refuses names that
// would address anything but one computer.
bool removeComputer(SettingsStore &store, const QString &name);

bool isWorkstation(const SettingsStore &store, const QString &computer);
bool writeWorkstation(SettingsStore &store, const QString &computer, bool workstation);

// The transfers of the shell's remote copying: a set bit of
// "RemoteDisabled" switches one off.
namespace Transfer {
inline constexpr quint8 ToNormy = 1;
inline constexpr quint8 ToTrzby = 2;
inline constexpr quint8 ToStoly = 4;
inline constexpr quint8 ToOpravy = 8;
inline constexpr quint8 FromNormy = 16;
inline constexpr quint8 FromTrzby = 32;
inline constexpr quint8 FromStoly = 64;
inline constexpr quint8 FromOpravy = 128;
} // namespace Transfer

// "Hlavní počítač" sends the menus and collects the takings, tables and
// corrections; "Pracovní stanice" the other way round.
enum class TransferPreset { MainComputer, Workstation };
quint8 presetRemoteDisabled(TransferPreset preset);

// A data folder chosen for a role: absolute, ending with "/".
enum class FolderProblem { None, NotAbsolute, Missing };
FolderProblem checkDataFolder(const QString &path);
QString withTrailingSeparator(const QString &path);

// The Normy folder whose files are edited must be set, absolute and
// existing, or paths made from it would point elsewhere; otherwise the
// message saying what is wrong with it.
QString normsFolderProblem(const QString &folder);

} // namespace Talirex
