#include "ui/singleinstance.h"

#include "ui/windowposition.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {
const QByteArray activateRequest = "activate\n";
}

SingleInstanceGuard::SingleInstanceGuard(const QString &programName, QObject *parent)
    : QObject(parent),
      m_programName(programName)
{
    connect(this, &SingleInstanceGuard::activationRequested, this, [this] { bringToFront(m_window); });
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::claim(const QString &directory)
{
    QDir().mkpath(directory);
    const QString path = QDir(directory).absoluteFilePath(m_programName + u".instance"_s);
    // Two copies started at once must not both become the first.
    QLockFile lock(path + u".lock"_s);
    lock.setStaleLockTime(10000);
    lock.tryLock(5000);

    if (askRunningCopy(path))
        return false;
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::answerLaterCopies);
    // Without the socket the program still runs; it just cannot be found.
    m_server->listen(path);
    return true;
}

bool SingleInstanceGuard::askRunningCopy(const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    // Only a copy run by the same user counts; another user's socket at
    // this place must not keep the program from starting.
    if (!socket.waitForConnected(1000) || !ShellLink::peerIsSameUser(&socket))
        return false;
    socket.write(activateRequest);
    socket.waitForBytesWritten(1000);
    socket.waitForDisconnected(1000);
    return true;
}

void SingleInstanceGuard::answerLaterCopies()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            socket->readAll();
            Q_EMIT activationRequested();
            socket->disconnectFromServer();
        });
    }
}

} // namespace Talirex
