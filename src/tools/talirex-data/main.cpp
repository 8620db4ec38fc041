// talirex-data: the suite's command-line data tool for support technicians
// and scripts.

#include "core/files/sharedfile.h"
#include "core/inspect/datafilecheck.h"
#include "core/inspect/recordjson.h"
#include "core/login/builtinuser.h"
#include "core/records/stafffile.h"
#include "core/settings/settingsstore.h"
#include "tools/demo/demoworkplace.h"
#include "tools/talirex-data/takingscommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <optional>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Shared buffered stream over stdout. Whoever writes raw bytes to stdout with fwrite must flush
// this stream first, or its text can come out after those bytes.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Shared stream over stderr for messages and help. Unlike stdout, it is flushed explicitly only by
// usage.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// %1 takes the list of kind names from dataFileKindOptions, and %2 takes the takings command's own
// help lines, so each stays defined in one place.
QString helpText()
{
    return u"Použití / usage:\n"
           "  talirex-data demo DIR\n"
           "      připraví ukázkové pracoviště v DIR\n"
           "      (prepares a demo workplace in DIR)\n"
           "  talirex-data dump SOUBOR [--kind DRUH]\n"
           "      vypíše záznamy souboru jako JSON, jeden objekt na řádek; druh se\n"
           "      pozná podle jména souboru, --kind ho určí\n"
           "      (prints the file's records as JSON, one object per line; the kind\n"
           "      follows from the file name, --kind sets it)\n"
           "      *.stl, *.stt, <stůl>.tmp: items; *.stc: closed-account;\n"
           "      *.out, *.stx, zavreno.bkp: accounts (\"line_count\" = položky + 1,\n"
           "      the items plus one)\n"
           "  talirex-data verify DIR\n"
           "      zkontroluje každý známý soubor pod DIR, jeden řádek na soubor\n"
           "      (checks every known file under DIR, one line per file)\n"
           "  talirex-data set-admin SETTINGS KOD < heslo\n"
           "      nastaví kód a heslo vestavěného uživatele; heslo je první řádek\n"
           "      standardního vstupu, uloží se jen jeho solený otisk\n"
           "      (sets the built-in user's code and password; the password is the\n"
           "      first line of standard input, only a salted digest is stored)\n"
           "%2"
           "  talirex-data --help\n"
           "\n"
           "Druhy / kinds: %1\n"
           "\n"
           "Návratové kódy / exit codes:\n"
           "  0  vše v pořádku (all whole)\n"
           "  1  poškozený soubor (a file is damaged or unreadable)\n"
           "  2  chybné použití (wrong usage)\n"
           "  3  soubor nebo složku nelze číst (the file or folder cannot be read)\n"_s.arg(
               dataFileKindOptions().join(u", "), takingsHelp());
}

// Prints the optional problem and then the full help to stderr, and returns 2, the exit code for
// wrong usage. Callers return its result directly.
int usage(const QString &problem = {})
{
    if (!problem.isEmpty())
        err() << problem << "\n";
    err() << helpText();
    err().flush();
    return 2;
}

// Flushing out() first keeps the text already buffered in the QTextStream ahead of the raw bytes
// written next.
void writeOut(const QByteArray &bytes)
{
    out().flush();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Returns 3 when the folder cannot be made or the demo cannot be fully written. The lines in made
// are printed even on failure, so the user sees what was created before the error.
int demo(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        err() << "Nelze vytvořit složku " << folder << "\n";
        return 3;
    }
    // The absolute path is both given to the store and printed for TALIREX_SETTINGS, so the
    // printed value works from any working directory.
    const QString settingsPath = QDir(folder).absoluteFilePath(u"settings.ini"_s);
    SettingsStore store(settingsPath);
    const DemoWorkplace demo = createDemoWorkplace(store, folder);
    out() << "settings: " << settingsPath << "\n";
    for (const QString &line : demo.made)
        out() << line << "\n";
    if (!demo.ok()) {
        err() << demo.error << "\n";
        return 3;
    }
    out() << "Přihlášení (kód / heslo) / logins (code / password):\n";
    for (const DemoEmployee &employee : demoStaff())
        out() << "  " << employee.code << " / " << employee.password << "  " << employee.name << " ("
              << rightsText(employee.rights).trimmed() << ")\n";
    out() << "Pro práci s pracovištěm nastavte TALIREX_SETTINGS=" << settingsPath << "\n";
    return 0;
}

// The password is read from stdin before any checks, and readLine drops the line ending. An empty
// code or password ends with usage (exit 2) before the settings file is touched; a failed write
// gives 3.
int setAdmin(const QString &settingsPath, const QString &code)
{
    QTextStream input(stdin);
    const QString password = input.readLine();
    if (code.isEmpty() || password.isEmpty())
        return usage(u"Kód i heslo musí být neprázdné / code and password must not be empty"_s);
    SettingsStore store(settingsPath);
    if (!setBuiltInUser(store, code, password)) {
        err() << "Nelze zapsat nastavení do " << settingsPath << "\n";
        return 3;
    }
    out() << "Vestavěný uživatel nastaven v " << settingsPath << "\n";
    return 0;
}

// An explicit --kind takes precedence over the file name. An unknown kind either way is wrong
// usage (2). A missing path, a path that is not a regular file, or a failed open gives 3. The file
// is opened for reading while other programs may keep reading and writing it.
int dump(const QString &path, const QString &kindOption)
{
    std::optional<DataFileKind> kind;
    if (kindOption.isEmpty()) {
        kind = dataFileKindOfName(path);
        if (!kind)
            return usage(u"Neznámý druh souboru %1, zadejte --kind "
                         "(unknown kind of file, use --kind)"_s.arg(path));
    } else {
        kind = dataFileKindOfOption(kindOption);
        if (!kind)
            return usage(u"Neznámý druh / unknown kind: "_s + kindOption);
    }
    SharedFile file(path);
    if (!QFileInfo(path).isFile()
        || file.open(FileAccess::Read, FileSharing::OthersMayReadAndWrite) != OpenOutcome::Opened) {
        err() << "Soubor nelze číst / cannot read the file: " << path;
        if (!file.errorText().isEmpty())
            err() << " (" << file.errorText() << ")";
        err() << "\n";
        return 3;
    }
    // Each record is written as it is read: any size of file, the same memory.
    out().flush();
    const DataFileDamage damage = scanDataFile(file.device(), *kind, [](const QByteArray &json) {
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        std::fputc('\n', stdout);
    });
    // A read error wins over damage. The exit is 3 and no damage line is written. stdout is
    // flushed first so the records already emitted come before the error message.
    if (file.device().error() != QFileDevice::NoError) {
        std::fflush(stdout);
        err() << "Chyba čtení / read error: " << file.device().errorString() << "\n";
        return 3;
    }
    // The damage line comes after the records read up to the damage point, so the last line tells
    // where and why reading stopped. The exit is then 1.
    if (!damage.isWhole())
        writeOut(damageJson(damage.damagedAt, damage.reason) + '\n');
    std::fflush(stdout);
    return damage.isWhole() ? 0 : 1;
}

// The folder being unreadable gives 3. Each check prints a tab-separated path and verdict. The
// extra warning line for world-readable files does not change the exit code; only a file whose
// state is not Whole makes it 1.
int verify(const QString &folder)
{
    bool readable = false;
    const QList<DataFileCheck> checks = checkDataFolder(folder, &readable);
    if (!readable) {
        err() << "Složku nelze číst / cannot read the folder: " << folder << "\n";
        return 3;
    }
    bool allWhole = true;
    for (const DataFileCheck &check : checks) {
        out() << check.path << '\t' << check.verdict() << '\n';
        if (check.readableByOthers)
            out() << check.path << '\t'
                  << "warning: čitelný pro všechny uživatele, hesla lze odhalit / readable by every user, "
                     "the passwords can be recovered\n";
        allWhole = allWhole && check.state == DataFileCheck::State::Whole;
    }
    out().flush();
    return allWhole ? 0 : 1;
}

} // namespace

// Commands are matched on their exact argument count, so "demo" with an extra argument falls
// through to usage (2). The takings command receives its remaining arguments unchecked.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help")) {
        out() << helpText();
        return 0;
    }
    if (args.size() == 2 && args[0] == u"demo")
        return demo(args[1]);
    if (args.size() == 3 && args[0] == u"set-admin")
        return setAdmin(args[1], args[2]);
    if (args.size() == 2 && args[0] == u"verify")
        return verify(args[1]);
    if (!args.isEmpty() && args[0] == u"takings")
        return takingsCommand(args.mid(1));
    if (!args.isEmpty() && args[0] == u"dump") {
        QString path;
        QString kind;
        // Accepts "--kind X" and "--kind=X"; the 7 in mid is the length of "--kind=". A later
        // --kind overrides an earlier one. A trailing "--kind" with no value, a second path, or
        // any other option is an unexpected argument.
        for (qsizetype i = 1; i < args.size(); ++i) {
            if (args[i] == u"--kind" && i + 1 < args.size())
                kind = args[++i];
            else if (args[i].startsWith(u"--kind="))
                kind = args[i].mid(7);
            else if (path.isEmpty() && !args[i].startsWith(u"--"))
                path = args[i];
            else
                return usage(u"Nečekaný argument / unexpected argument: "_s + args[i]);
        }
        // Only --kind without a path leads here, and it reports usage without a problem line.
        if (path.isEmpty())
            return usage();
        return dump(path, kind);
    }
    return usage();
}
