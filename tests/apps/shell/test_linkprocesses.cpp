/*
 * Runs one binary in two roles: as a Qt test, and, when started with the single argument "client",
 * as a client process that reads the shell's system item, prints the primary screen size, runs the
 * sales program's link start-up and prints each recorded message. The client's standard output is
 * the only way back. runClient sorts its "line:", "screen:" and "message:" lines into a ClientRun.
 * Shell and client must see the same TALIREX_RUNTIME_DIR, because the link's socket path is built
 * from it. The tests cover a shell in a separate process with nobody logged in, a shell inside
 * this process after a built-in login, and no shell at all.
 */
#include "apps/shell/shellwindow.h"
#include "core/link/shelllink.h"
#include "core/link/systemitem.h"
#include "core/login/builtinuser.h"
#include "core/settings/settingsstore.h"
#include "support/identificationanswer.h"
#include "support/messagerecorder.h"
#include "ui/shelllinkclient.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// A client program: prints the item's lines as it reads them, then runs the
// start-up of the sales program and prints every message it would show.
int clientProcess()
{
    // The recorder is made before the start-up runs, so messages() afterwards holds what the
    // start-up asked to show.
    MessageRecorder recorder;
    LinkClient raw;
    // When the connection or the request fails, no "line:" output is printed at all;
    // clientWithoutShellEnds expects exactly that empty list.
    if (raw.connectTo(ShellLink::Service, ShellLink::Topic))
        if (const std::optional<QByteArray> item = raw.request(ShellLink::SystemItem))
            for (const QString &line : itemLines(*item))
                std::cout << "line:" << line.toStdString() << std::endl;
    // The parent builds the first test's expected program area from this size, so the check holds
    // on any screen.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::cout << "screen:" << screen.width() << "," << screen.height() << std::endl;

    ShellLinkClient link(SuiteProgram::Trzby);
    // The process's own arguments go to start, and its result becomes the exit code: 0 when the
    // program may run, 1 otherwise.
    const bool runs = link.start(QCoreApplication::arguments());
    for (const MessageRequest &message : recorder.messages())
        std::cout << "message:" << message.caption.toStdString() << ":"
                  << QString(message.text).replace(u"\r\n"_s, u"|"_s).toStdString() << std::endl;
    return runs ? 0 : 1;
}

struct ClientRun {
    // Stays -1 when the client has not ended within the 30-second wait.
    int exitCode = -1;
    QStringList lines;
    QStringList messages;
    QSize screen;
};

// Starts this same executable as a client with the given runtime directory, waits up to 30 s, then
// parses its output by prefix.
ClientRun runClient(const QString &runtimeDirectory)
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TALIREX_RUNTIME_DIR"_s, runtimeDirectory);
    client.setProcessEnvironment(environment);
    // applicationFilePath is this test binary, and main turns it into a client because of the
    // "client" argument.
    client.start(QCoreApplication::applicationFilePath(), {u"client"_s});
    ClientRun run;
    // The shell may be this very process, so its events go on meanwhile.
    if (!QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 30000))
        return run;
    run.exitCode = client.exitCode();
    // std::endl ends the last line too, so the final split element is empty and none of the prefix
    // checks takes it.
    const QStringList output = QString::fromUtf8(client.readAllStandardOutput()).split(u'\n');
    for (const QString &line : output) {
        // mid(5) and mid(8) drop the "line:" and "message:" prefixes. For "screen:1920,1080",
        // section(':', 1) gives "1920,1080", whose first comma field is 1920, and section(',', 1)
        // gives 1080.
        if (line.startsWith(u"line:"))
            run.lines.append(line.mid(5));
        else if (line.startsWith(u"message:"))
            run.messages.append(line.mid(8));
        else if (line.startsWith(u"screen:"))
            run.screen
                = QSize(line.section(u':', 1).section(u',', 0, 0).toInt(), line.section(u',', 1).toInt());
    }
    return run;
}

} // namespace

class TestLinkProcesses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Starts the shell binary in its own process with a private runtime directory and settings
    // file, on the offscreen platform, and without a usable D-Bus.
    void clientReadsTheShellsLines()
    {
        QTemporaryDir dir;
        const QString runtime = dir.filePath(u"run"_s);
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TALIREX_RUNTIME_DIR"_s, runtime);
        environment.insert(u"TALIREX_SETTINGS"_s, dir.filePath(u"settings.ini"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // No D-Bus: the shell must do without the desktop's services.
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        // The system bus points at a socket path in the temporary directory that nothing creates,
        // so no system bus can be reached.
        environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, u"unix:path="_s + dir.filePath(u"nobus"_s));
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral(SHELL_BIN), {});
        QVERIFY(shell.waitForStarted());

        const QString socket = ShellLink::socketPath(ShellLink::Service, ShellLink::Topic, runtime);
        // The socket file appears only once the shell serves the link; waits up to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 20000);

        const ClientRun run = runClient(runtime);
        // The shell is killed only after the client's output has been collected; waitForFinished
        // then reaps it.
        shell.kill();
        shell.waitForFinished();

        // Nobody has logged in: the full-screen shell's program area, no
        // name, no rights, so the sales program refuses to run.
        const QSize screen = run.screen;
        // The area is x 0, y 22, full width, and height minus 22 and 19; on 1024×768 that is 768 −
        // 22 − 19 = 727, as in the next test.
        QCOMPARE(run.lines, (QStringList{u"0,22,%1,%2"_s.arg(screen.width()).arg(screen.height() - 22 - 19),
                                         QString(), u"0"_s}));
        QCOMPARE(run.messages, QStringList{u"Kontrola práv:Nemáte oprávnění spouštět tento program."_s});
        QCOMPARE(run.exitCode, 1);
    }

    // Here the shell lives in this process. runClient's qWaitFor keeps this process's events
    // running, so the shell can answer the client.
    void programStartedAfterLoginGetsIt()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"settings.ini"_s));
        // AllowSysKey set to true keeps the desktop unlocked for this window.
        QVERIFY(store.writeSwitch({}, u"AllowSysKey"_s, true));
        QVERIFY(setBuiltInUser(store, u"SPRAVA"_s, u"tajne heslo"_s));
        ShellOptions options;
        options.installationDirectory = dir.path();
        options.linkDirectory = dir.filePath(u"run"_s);
        options.desktopInhibitors = false;
        ShellWindow shell(store, options);
        shell.startUp();
        shell.resize(1024, 768);
        // Login starts only once the shell is the active window.
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &shell; }));
        answerIdentification(u"SPRAVA"_s, u"tajne heslo"_s);
        shell.login();
        // 65535 sets every bit of the 16-bit rights.
        QCOMPARE(shell.rights(), quint16(65535));

        const ClientRun run = runClient(options.linkDirectory);
        // On 1024×768 the area is "0,22,1024,727", followed by the built-in user's name and all
        // rights.
        QCOMPARE(run.lines, (QStringList{u"0,22,1024,727"_s, u"Univerzální uživatel"_s, u"65535"_s}));
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(run.exitCode, 0);
    }

    void clientWithoutShellEnds()
    {
        QTemporaryDir nobodyServes;
        // An empty runtime directory has no socket, so the connection fails.
        const ClientRun run = runClient(nobodyServes.path());
        QVERIFY(run.lines.isEmpty());
        QCOMPARE(run.messages, QStringList{u"Pozor:Nelze spustit.|Musíte mít spuštěný Talirex"_s});
        QCOMPARE(run.exitCode, 1);
    }
};

int main(int argc, char **argv)
{
    // The QApplication exists in both roles, because the client needs the screen and the link
    // objects need an application.
    QApplication app(argc, argv);
    // Only a single argument equal to "client" selects the client role; any other command line
    // runs the tests.
    if (argc == 2 && QByteArray(argv[1]) == "client")
        return clientProcess();
    TestLinkProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_linkprocesses.moc"
