/*
 * Wraps a link server for the shell. The system item starts as placeholder data, the clients item
 * accepts pokes, and setSystemLines rebuilds the system item from the window geometry, login name
 * and rights.
 */
#include "apps/shell/shelllinkservice.h"

#include "core/link/systemitem.h"

using namespace Qt::StringLiterals;

namespace Talirex {

ShellLinkService::ShellLinkService(QObject *parent)
    : QObject(parent),
      m_server(ShellLink::Service, ShellLink::Topic)
{
    setObjectName(u"shellLinkService"_s);
    m_server.setItem(ShellLink::SystemItem, placeholderSystemItem());
    m_server.acceptPokes(ShellLink::ClientsItem);
}

bool ShellLinkService::serve(const QString &directory)
{
    return m_server.listen(directory);
}

void ShellLinkService::setSystemLines(int top, int width, int height, const QString &loginName,
                                      quint16 rights)
{
    m_server.setItem(ShellLink::SystemItem, systemItemData(top, width, height, loginName, rights));
}

} // namespace Talirex
