/*
 * Tests ShellLinkClient's start-time rights check against items served by ShellServerThread, its
 * response to items published later, and its stand-alone fallback with /SA. It also tests that
 * SingleInstanceGuard activates the first copy and ignores sockets owned by another user. main()
 * doubles as a helper: given "second-copy" or "foreign-server" plus a directory, it runs that
 * helper instead of the tests. The tests start their own executable as a child process this way.
 */
#include "core/records/stafffile.h"
#include "shellserverthread.h"
#include "support/messagerecorder.h"
#include "ui/shelllinkclient.h"
#include "ui/singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <grp.h>
#include <iostream>
#include <unistd.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

// Registers SuiteProgram so it can be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(SuiteProgram)

namespace {

// Both texts are compared exactly with the recorded texts, including the \r\n line break.
const QString rightsMessage = u"Nemáte oprávnění spouštět tento program."_s;
const QString noShellMessage = u"Nelze spustit.\r\nMusíte mít spuštěný Talirex"_s;

// A second copy of a program, run as a child of the test.
int secondCopy(const QString &directory)
{
    // Prints the claim result for the parent to read. The guard is released when the function
    // returns.
    SingleInstanceGuard guard(u"zkouska"_s);
    std::cout << (guard.claim(directory) ? "first" : "second") << std::endl;
    return 0;
}

// Another user's process posing as the shell and as a running copy of a
// program: anybody may connect, every request gets all rights.
int foreignServer(const QString &directory)
{
    // Two servers are needed: the shell link socket, and the instance socket that the name
    // "zkouska" maps to in the directory.
    QLocalServer link, instance;
    // World access lets a client running as a different user connect.
    link.setSocketOptions(QLocalServer::WorldAccessOption);
    instance.setSocketOptions(QLocalServer::WorldAccessOption);
    // If either listen fails the helper exits with 1 and never prints "listening", so the parent's
    // wait fails.
    if (!link.listen(ShellLink::socketPath(ShellLink::Service, ShellLink::Topic, directory))
        || !instance.listen(directory + u"/zkouska.instance"_s))
        return 1;
    QObject::connect(&link, &QLocalServer::newConnection, [&link] {
        while (QLocalSocket *socket = link.nextPendingConnection()) {
            // Each socket gets one reader, shared by the lambda, so a partial frame stays buffered
            // across readyRead calls.
            auto reader = std::make_shared<LinkFrameReader>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, reader] {
                reader->append(socket->readAll());
                // Drains every complete frame. A request is answered with data that echoes its
                // first field and carries an item granting 65535. Any other kind is answered
                // Accepted.
                while (const std::optional<LinkFrame> frame = reader->next()) {
                    if (frame->kind == LinkMessage::Request)
                        socket->write(encodeLinkFrame(
                            {LinkMessage::Data,
                             {frame->fields.at(0), systemItemData(22, 1024, 727, u"Cizí"_s, 65535)}}));
                    else
                        socket->write(encodeLinkFrame({LinkMessage::Accepted, {}}));
                }
            });
        }
    });
    // std::endl flushes, so the parent's waitForReadyRead sees the line.
    std::cout << "listening" << std::endl;
    return QCoreApplication::exec();
}

} // namespace

class TestShellLinkClient : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void start_data()
    {
        QTest::addColumn<SuiteProgram>("program");
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("message");
        // S|T, which the checks below compare as 12.
        const QByteArray rights12 = systemItemData(22, 1024, 727, u"Jana"_s, Right::S | Right::T);
        // With these rights Nastav, Trzby and Spotreba run, while Editor, Zrcadlo and Podklady are
        // refused with the rights message.
        QTest::newRow("Nastav, rights 12") << SuiteProgram::Nastav << rights12 << true << QString();
        QTest::newRow("Trzby, rights 12") << SuiteProgram::Trzby << rights12 << true << QString();
        QTest::newRow("Spotreba, rights 12") << SuiteProgram::Spotreba << rights12 << true << QString();
        QTest::newRow("Editor, rights 12") << SuiteProgram::Editor << rights12 << false << rightsMessage;
        QTest::newRow("Zrcadlo, rights 12") << SuiteProgram::Zrcadlo << rights12 << false << rightsMessage;
        QTest::newRow("Podklady, rights 12") << SuiteProgram::Podklady << rights12 << false << rightsMessage;
        QTest::newRow("Pokladna, nobody logged in")
            << SuiteProgram::Pokladna << systemItemData(22, 1024, 727, {}, 0) << true << QString();
        QTest::newRow("Podklady, placeholders")
            << SuiteProgram::Podklady << placeholderSystemItem() << false << rightsMessage;
        // An item that never says who is logged in cannot grant a right.
        QTest::newRow("Trzby, one line")
            << SuiteProgram::Trzby << QByteArray("0,22,1024,727\r\n\0", 16) << false << rightsMessage;
        // The same one-line item, with its trailing NUL kept by the explicit length 16, still lets
        // Pokladna run.
        QTest::newRow("Pokladna, one line")
            << SuiteProgram::Pokladna << QByteArray("0,22,1024,727\r\n\0", 16) << true << QString();
    }
    void start()
    {
        QFETCH(SuiteProgram, program);
        QFETCH(QByteArray, item);
        QFETCH(bool, runs);
        QFETCH(QString, message);
        ShellServerThread shell(m_dir.path(), item);
        QVERIFY(shell.listening());

        MessageRecorder recorder;
        QWidget window;
        ShellLinkClient link(program);
        link.setLinkDirectory(m_dir.path());
        link.setWindow(&window);
        int granted = 0;
        link.setGrantedAction([&] { ++granted; });
        // start() returns whether the program may run, and records at most one message.
        QCOMPARE(link.start({u"program"_s}), runs);
        QCOMPARE(recorder.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(recorder.messages().at(0).caption, u"Kontrola práv"_s);
            QCOMPARE(recorder.messages().at(0).icon, MessageIcon::Error);
        }
        // The granted action runs exactly once, and only when the program runs and is not
        // Pokladna.
        QCOMPARE(granted, runs && program != SuiteProgram::Pokladna ? 1 : 0);
        // Placement is only checked for items of at least two lines whose first line is the usual
        // geometry.
        if (itemLines(item).size() >= 2 && itemLines(item).at(0) == u"0,22,1024,727"_s) {
            // Placed whether it may run or not, as the handler does it first.
            QCOMPARE(window.pos(), QPoint(0, 22));
            QCOMPARE(window.size(), QSize(1024, 727));
        }
        if (runs && program != SuiteProgram::Pokladna) {
            QCOMPARE(link.loginName(), u"Jana"_s);
            QCOMPARE(link.rights(), quint16(12));
        }
    }

    void changesRunTheHandlerAgain()
    {
        ShellServerThread shell(m_dir.path(), systemItemData(22, 1024, 727, u"Jana"_s, 12));
        ShellLinkClient link(SuiteProgram::Nastav);
        link.setLinkDirectory(m_dir.path());
        QList<QRect> placements;
        connect(&link, &ShellLinkClient::placementChanged, this,
                [&](const QRect &r) { placements.append(r); });
        int granted = 0;
        link.setGrantedAction([&] { ++granted; });
        // Starting consumes the served item: the first grant and the first placement.
        QVERIFY(link.start({}));
        shell.publish(systemItemData(30, 800, 500, u"Petr"_s, 8));
        // The newly published item arrives asynchronously, hence QTRY. The handler then runs a
        // second time.
        QTRY_COMPARE(granted, 2);
        QCOMPARE(link.loginName(), u"Petr"_s);
        // Each placement is QRect(0, y, width, height) from the item, so 30, 800, 500 gives
        // QRect(0, 30, 800, 500).
        QCOMPARE(placements, (QList<QRect>{QRect(0, 22, 1024, 727), QRect(0, 30, 800, 500)}));
    }

    void withoutShell_data()
    {
        QTest::addColumn<SuiteProgram>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Trzby") << SuiteProgram::Trzby << QStringList{u"trzby"_s} << false;
        QTest::newRow("Pokladna") << SuiteProgram::Pokladna << QStringList{u"pokladna"_s} << false;
        QTest::newRow("Pokladna /SA")
            << SuiteProgram::Pokladna << QStringList{u"pokladna"_s, u"/SA"_s} << true;
        QTest::newRow("Trzby /SA") << SuiteProgram::Trzby << QStringList{u"trzby"_s, u"/SA"_s} << false;
    }
    void withoutShell()
    {
        QFETCH(SuiteProgram, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, runs);
        // An empty directory has no link socket to connect to.
        QTemporaryDir nobodyServes;
        MessageRecorder recorder;
        ShellLinkClient link(program);
        link.setLinkDirectory(nobodyServes.path());
        // Only Pokladna with /SA runs stand-alone. Trzby refuses even with /SA, showing the
        // warning.
        QCOMPARE(link.start(arguments), runs);
        QCOMPARE(link.isStandAlone(), runs);
        if (runs) {
            QVERIFY(recorder.messages().isEmpty());
        } else {
            QCOMPARE(recorder.texts(), QStringList{noShellMessage});
            QCOMPARE(recorder.messages().at(0).caption, u"Pozor"_s);
            QCOMPARE(recorder.messages().at(0).icon, MessageIcon::Warning);
        }
    }

    void anotherUsersServerIsNotTrusted()
    {
        // Switching the child to another user needs root, otherwise the test is skipped.
        if (::geteuid() != 0)
            QSKIP("needs root to run a server as another user");
        QTemporaryDir dir;
        // By Qt's permission flags this opens the directory to every user, so the child can create
        // its sockets there.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
        QProcess foreign;
        // The modifier runs in the child before exec and drops it to group and user 65534. If that
        // fails, the child exits with 3 and the read below times out.
        foreign.setChildProcessModifier([] {
            const gid_t nobody = 65534;
            if (::setgroups(1, &nobody) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(3);
        });
        foreign.start(QCoreApplication::applicationFilePath(), {u"foreign-server"_s, dir.path()});
        QVERIFY(foreign.waitForReadyRead(20000));
        QCOMPARE(foreign.readLine().trimmed(), QByteArray("listening"));
        // Kills and reaps the child on every exit path, including an early return from a failed
        // check.
        const auto stop = qScopeGuard([&] {
            foreign.kill();
            foreign.waitForFinished();
        });
        // It is reachable, and would grant everything.
        QLocalSocket probe;
        probe.connectToServer(ShellLink::socketPath(ShellLink::Service, ShellLink::Topic, dir.path()));
        QVERIFY(probe.waitForConnected(5000));

        MessageRecorder recorder;
        ShellLinkClient link(SuiteProgram::Nastav);
        link.setLinkDirectory(dir.path());
        int granted = 0;
        link.setGrantedAction([&] { ++granted; });
        // Despite the server answering with all rights, start() refuses and the granted action
        // never runs.
        QVERIFY(!link.start({u"nastav"_s}));
        QCOMPARE(granted, 0);
        QCOMPARE(recorder.texts(), QStringList{noShellMessage});

        // Nor is its socket taken for a running copy of the program.
        SingleInstanceGuard guard(u"zkouska"_s);
        // The instance socket already listening there, owned by the other user, does not block
        // this claim.
        QVERIFY(guard.claim(dir.path()));
    }

    void secondCopyBringsTheFirstToFront()
    {
        QTemporaryDir dir;
        // Held by unique_ptr so the first copy can be ended partway through the test.
        auto first = std::make_unique<SingleInstanceGuard>(u"zkouska"_s);
        QVERIFY(first->claim(dir.path()));
        QSignalSpy activations(first.get(), &SingleInstanceGuard::activationRequested);

        QProcess copy;
        copy.start(QCoreApplication::applicationFilePath(), {u"second-copy"_s, dir.path()});
        // The child claims, reports "second", asks the first copy to activate, and exits, all
        // within 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(copy.state() == QProcess::NotRunning, 20000);
        QCOMPARE(copy.readAllStandardOutput().trimmed(), QByteArray("second"));
        QTRY_COMPARE(activations.size(), 1);

        // Once the first copy has ended, the next start is a first copy again.
        first.reset();
        // After the reset the released claim is free, so the same child now reports "first".
        copy.start(QCoreApplication::applicationFilePath(), {u"second-copy"_s, dir.path()});
        QVERIFY(copy.waitForFinished(20000));
        QCOMPARE(copy.readAllStandardOutput().trimmed(), QByteArray("first"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Helper modes need exactly two arguments. Any other command line runs the test class.
    if (argc == 3 && QByteArray(argv[1]) == "second-copy")
        return secondCopy(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "foreign-server")
        return foreignServer(QString::fromLocal8Bit(argv[2]));
    TestShellLinkClient test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shelllinkclient.moc"
