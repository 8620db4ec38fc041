/*
 * Publishes the shell's state through a link server under ShellLink's service and topic. The
 * constructor sets a placeholder system item and accepts pokes to the clients item, serve starts
 * listening in a directory, and setSystemLines replaces the system item's data.
 */
#include "apps/shell/ddeface.h"

#include "core/link/systemitem.h"

namespace Talirex {

TDDEFace::TDDEFace(QObject *parent)
    : QObject(parent)
    , m_server(ShellLink::Service, ShellLink::Topic)
{
    setObjectName(QStringLiteral("TalirDDE"));
    m_server.setItem(ShellLink::SystemItem, placeholderSystemItem());
    m_server.acceptPokes(ShellLink::ClientsItem);
}

bool TDDEFace::serve(const QString &directory)
{
    return m_server.listen(directory);
}

void TDDEFace::setSystemLines(int top, int width, int height, const QString &loginName, quint16 rights)
{
    m_server.setItem(ShellLink::SystemItem, systemItemData(top, width, height, loginName, rights));
}

} // namespace Talirex
