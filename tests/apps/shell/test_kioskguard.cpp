#include "apps/shell/kioskguard.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Stands in for the desktop's screen saver.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Each call received, in order, as "Inhibit <application>" or "UnInhibit <cookie>".
    QStringList calls;
public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &)
    {
        calls.append(u"Inhibit "_s + application);
        // A fixed cookie, so the test can expect "UnInhibit 7" when the guard lets go.
        return 7;
    }
    void UnInhibit(uint cookie) { calls.append(u"UnInhibit "_s + QString::number(cookie)); }
};

// Stands in for logind: every lock is a pipe whose reading end the test
// keeps; the lock is held while some copy of the writing end is open.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Lock kind ("shutdown", "idle") to the reading end of its pipe; the destructor closes these.
    QHash<QString, int> readEnds;
    QStringList modes;
    ~FakeLogind() override
    {
        for (int fd : std::as_const(readEnds))
            ::close(fd);
    }
    // True while somebody still holds the lock of that kind.
    bool held(const QString &what) const
    {
        // A kind that was never requested counts as not held.
        const int fd = readEnds.value(what, -1);
        if (fd < 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        char byte;
        // With a zero timeout, poll reports the end readable; a read of 0 bytes means end of file,
        // so every writing end is closed and the lock is gone. Anything else counts as still held.
        return !(::poll(&p, 1, 0) == 1 && ::read(fd, &byte, 1) == 0);
    }
public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &, const QString &,
                                    const QString &mode)
    {
        int ends[2];
        // On failure an invalid descriptor goes back to the caller.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        readEnds.insert(what, ends[0]);
        modes.append(mode);
        // After the local end is closed, the descriptor sent to the caller is the only thing
        // keeping the lock held.
        QDBusUnixFileDescriptor lock(ends[1]); // takes a copy
        ::close(ends[1]);
        return lock;
    }
};

} // namespace

class TestKioskGuard : public QObject
{
    Q_OBJECT

    QProcess m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        // --print-address=1 writes the bus address to standard output, which is read as the first
        // line below.
        m_bus.start(daemon, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        QVERIFY(m_bus.waitForReadyRead(10000));
        const QByteArray address = m_bus.readLine().trimmed();
        // One private bus stands for both the session and the system bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        // The bus variables are set before this first use, so the connection goes to the private
        // daemon.
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void cleanupTestCase()
    {
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void locksAndReleases()
    {
        FakeScreenSaver screenSaver;
        FakeLogind logind;
        QDBusConnection bus = QDBusConnection::sessionBus();
        // ExportAllSlots makes the public slots callable as D-Bus methods at the paths the guard
        // calls.
        QVERIFY(bus.registerObject(u"/org/freedesktop/ScreenSaver"_s, &screenSaver,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.freedesktop.ScreenSaver"_s));
        QVERIFY(bus.registerObject(u"/org/freedesktop/login1"_s, &logind, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.freedesktop.login1"_s));

        {
            KioskGuard guard;
            guard.inhibitScreenSaver();
            guard.inhibitShutdown();
            // QTRY_VERIFY keeps the event loop running until both locks are reported or its
            // timeout runs out.
            QTRY_VERIFY(guard.holdsShutdownLock() && guard.holdsScreenSaverLock());
            QCOMPARE(screenSaver.calls, QStringList{u"Inhibit Talirex"_s});
            QVERIFY(logind.held(u"shutdown"_s));
            QVERIFY(logind.held(u"idle"_s));
            // Both logind locks, shutdown and idle, ask for block mode.
            QCOMPARE(logind.modes, (QStringList{u"block"_s, u"block"_s}));

            // "Konec" by a user with right V lets the shutdown go first.
            guard.releaseShutdown();
            // The guard drops its flag at once. The fake only sees the pipe close later, so the
            // next check polls.
            QVERIFY(!guard.holdsShutdownLock());
            QTRY_VERIFY(!logind.held(u"shutdown"_s));
            QVERIFY(logind.held(u"idle"_s));
        }
        // Ending the shell releases the rest.
        QTRY_VERIFY(!logind.held(u"idle"_s));
        // The guard was destroyed at the end of the block, which closed the idle lock and sent
        // UnInhibit with the cookie from Inhibit.
        QTRY_COMPARE(screenSaver.calls, (QStringList{u"Inhibit Talirex"_s, u"UnInhibit 7"_s}));
        // The services are unregistered so that the next test finds neither of them.
        bus.unregisterService(u"org.freedesktop.ScreenSaver"_s);
        bus.unregisterService(u"org.freedesktop.login1"_s);
    }

    void missingServicesAreSkipped()
    {
        KioskGuard guard;
        guard.inhibitScreenSaver();
        guard.inhibitShutdown();
        // Gives any replies or errors 200 ms to come in before checking that no lock was taken.
        QTest::qWait(200);
        QVERIFY(!guard.holdsShutdownLock());
        QVERIFY(!guard.holdsScreenSaverLock());
        // With nothing held, releaseAll must still return normally.
        guard.releaseAll();
    }
};

// No widgets are used; the core event loop is enough for the D-Bus traffic.
QTEST_GUILESS_MAIN(TestKioskGuard)
#include "test_kioskguard.moc"
