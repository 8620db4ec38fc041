/*
 * Runs a LinkServer on its own thread so the client under test can wait for answers on the test's
 * thread. The constructor moves the server to that thread and starts the thread. It then sets the
 * system item and starts listening there. publish and the destructor also hand their work to the
 * server's thread, and each blocks until it has run.
 */
#pragma once

#include "core/link/shelllink.h"

#include <QThread>

namespace Talirex {

// The shell's side, served from its own thread while the client under test
// waits for answers on the test's thread.
class ShellServerThread
{
public:
    ShellServerThread(const QString &directory, const QByteArray &systemItem)
    {
        m_server = new LinkServer(ShellLink::Service, ShellLink::Topic);
        m_server->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_server,
            [&] {
                m_server->setItem(ShellLink::SystemItem, systemItem);
                // Written on the server's thread; listening() reads it only after the blocking
                // call above has returned.
                m_listening = m_server->listen(directory);
            },
            Qt::BlockingQueuedConnection);
    }
    ~ShellServerThread()
    {
        // The server is deleted on its own thread, while that thread still runs its event loop,
        // before the loop is told to quit.
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool listening() const { return m_listening; }
    void publish(const QByteArray &data)
    {
        QMetaObject::invokeMethod(
            m_server, [this, data] { m_server->publish(ShellLink::SystemItem, data); },
            Qt::BlockingQueuedConnection);
    }

private:
    QThread m_thread;
    LinkServer *m_server;
    bool m_listening = false;
};

} // namespace Talirex
