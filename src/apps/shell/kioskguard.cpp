/*
 * Asks logind on the system bus and the ScreenSaver service on the session bus to hold off idle
 * blanking and shutdown, with asynchronous calls whose answers are stored when they arrive. A
 * logind lock is a file descriptor kept open in a member, while the screen saver's lock is a
 * cookie that must be sent back to UnInhibit. Each logind lock pairs with a released flag, so a
 * release made before the reply arrives wins over the late reply. The destructor releases
 * everything.
 */
#include "apps/shell/kioskguard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

const QString appName = u"Talirex"_s;
const QString screenSaverService = u"org.freedesktop.ScreenSaver"_s;
const QString screenSaverPath = u"/org/freedesktop/ScreenSaver"_s;
constexpr int callTimeout = 5000;

// Runs handler with the reply's value once the call finishes, and only when the reply is not an
// error; errors and timeouts are dropped silently. The watcher is parented to context, so if
// context is destroyed first the handler never runs.
template<typename Reply, typename Handler>
void whenAnswered(QObject *context, const QDBusPendingCall &call, Handler handler)
{
    auto *watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handler](QDBusPendingCallWatcher *finished) {
                         const Reply reply = *finished;
                         if (!reply.isError())
                             handler(reply.value());
                         finished->deleteLater();
                     });
}

} // namespace

KioskGuard::KioskGuard(QObject *parent)
    : QObject(parent)
{
}

KioskGuard::~KioskGuard()
{
    releaseAll();
}

void KioskGuard::askLogind(const QString &what, const QString &why, QDBusUnixFileDescriptor *lock,
                           bool *released)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call
        = QDBusMessage::createMethodCall(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
                                         u"org.freedesktop.login1.Manager"_s, u"Inhibit"_s);
    // Arguments in Inhibit's order: what, who, why, mode; "block" makes logind refuse the action
    // while the descriptor stays open.
    call << what << appName << why << u"block"_s;
    *released = false;
    whenAnswered<QDBusPendingReply<QDBusUnixFileDescriptor>>(
        this, bus.asyncCall(call, callTimeout), [lock, released](const QDBusUnixFileDescriptor &fd) {
            // Released before the answer came: let the lock go at once.
            if (!*released)
                *lock = fd;
        });
}

void KioskGuard::inhibitScreenSaver()
{
    askLogind(u"idle"_s, u"Pokladní pracoviště"_s, &m_idleLock, &m_idleReleased);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath,
                                                       screenSaverService, u"Inhibit"_s);
    call << appName << u"Pokladní pracoviště"_s;
    whenAnswered<QDBusPendingReply<uint>>(this, bus.asyncCall(call, callTimeout),
                                          [this](uint cookie) { m_screenSaverCookie = cookie; });
}

void KioskGuard::inhibitShutdown()
{
    askLogind(u"shutdown"_s, u"Systém Talirex běží"_s, &m_shutdownLock, &m_shutdownReleased);
}

void KioskGuard::releaseShutdown()
{
    m_shutdownReleased = true;
    // Closing our copy of the descriptor ends logind's lock.
    m_shutdownLock = QDBusUnixFileDescriptor();
}

void KioskGuard::releaseAll()
{
    releaseShutdown();
    m_idleReleased = true;
    m_idleLock = QDBusUnixFileDescriptor();
    // A zero cookie means no screen saver answer has been stored, or it was already returned.
    if (m_screenSaverCookie != 0) {
        QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath,
                                                           screenSaverService, u"UnInhibit"_s);
        call << m_screenSaverCookie;
        // Sent without waiting for a reply, so closing is not held up by the session bus.
        QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
        m_screenSaverCookie = 0;
    }
}

} // namespace Talirex
