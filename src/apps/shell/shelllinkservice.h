#pragma once

#include "core/link/shelllink.h"

#include <QObject>

namespace Talirex {

// The shell's side of the link: serves the service "Talirex", topic
// "TalirexDDE", with the item "SystemDDE" (placeholders until the first
// publication) and the item "ClientsDDE", which takes pokes and ignores them.
class ShellLinkService : public QObject
{
    Q_OBJECT
public:
    explicit ShellLinkService(QObject *parent = nullptr);

    bool serve(const QString &directory);
    QString errorString() const { return m_server.errorString(); }

    // Replaces the lines in place; clients already linked keep what they have.
    void setSystemLines(int top, int width, int height, const QString &loginName, quint16 rights);
    QByteArray systemItem() const { return m_server.item(ShellLink::SystemItem); }

private:
    LinkServer m_server;
};

} // namespace Talirex
