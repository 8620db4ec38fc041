#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

class QDBusPendingCall;

namespace Talirex {

// What the desktop can be asked for while the shell runs: no screen saver
// (the session's org.freedesktop.ScreenSaver and logind's idle lock) and no
// system shutdown (a logind block inhibitor). Each request is sent without
// waiting; where a service is missing or says no, nothing happens.
class KioskGuard : public QObject
{
    Q_OBJECT
public:
    explicit KioskGuard(QObject *parent = nullptr);
    ~KioskGuard() override;

    void inhibitScreenSaver();
    void inhibitShutdown();
    void releaseShutdown();
    void releaseAll();

    bool holdsShutdownLock() const { return m_shutdownLock.isValid(); }
    bool holdsScreenSaverLock() const { return m_screenSaverCookie != 0 || m_idleLock.isValid(); }

private:
    void askLogind(const QString &what, const QString &why, QDBusUnixFileDescriptor *lock, bool *released);

    QDBusUnixFileDescriptor m_shutdownLock;
    QDBusUnixFileDescriptor m_idleLock;
    bool m_shutdownReleased = false;
    bool m_idleReleased = false;
    uint m_screenSaverCookie = 0;
};

} // namespace Talirex
