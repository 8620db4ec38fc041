#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace Talirex {

using namespace Qt::StringLiterals;

// The link between the shell and the other programs of the suite: a local
// socket served by the shell and named after the service and the topic.
// Clients connect, request an item, link (advise) it to hear of changes and
// may poke data into items that accept it.
//
// Every message is a frame: a 32-bit little-endian length of the body, then
// the body: one byte with the kind of message followed by its fields, each
// a 16-bit little-endian length and that many bytes.
//
//   client -> server                 server -> client
//   Connect  service, topic          Accepted
//   Request  item                    Refused  reason
//   Advise   item                    Data     item, data   (answers Request)
//   Unadvise item                    Changed  item, data   (unasked, to linked clients)
//   Poke     item, data
//
// The first message of a connection is Connect; every message of a client
// gets exactly one answer, in order. Changed may come at any time.
namespace ShellLink {
inline const QString Service = u"Talirex"_s;
inline const QString Topic = u"TalirexDDE"_s;
inline const QString SystemItem = u"SystemDDE"_s;
inline const QString ClientsItem = u"ClientsDDE"_s;

// $TALIREX_RUNTIME_DIR when set, else the user's runtime directory
// ($XDG_RUNTIME_DIR), which only the user may enter.
QString runtimeDirectory();
// The socket of a service and topic: "<directory>/Talirex.TalirexDDE".
QString socketPath(const QString &service, const QString &topic,
                   const QString &directory = runtimeDirectory());
// True when the process at the other end of the connected socket runs as
// the same user as this one. Both ends ask: a server of another user could
// otherwise hand out any login and rights.
bool peerIsSameUser(QLocalSocket *socket);
} // namespace ShellLink

enum class LinkMessage : quint8 {
    Connect = 1,
    Request = 2,
    Advise = 3,
    Unadvise = 4,
    Poke = 5,
    Accepted = 0x81,
    Refused = 0x82,
    Data = 0x83,
    Changed = 0x84,
};

struct LinkFrame {
    LinkMessage kind = LinkMessage::Refused;
    QList<QByteArray> fields;
};

// Number of fields each kind carries; -1 for an unknown kind.
int linkFieldCount(LinkMessage kind);
QByteArray encodeLinkFrame(const LinkFrame &frame);

// Collects bytes from a socket and cuts them into frames. A body longer
// than maxBodySize, an unknown kind or fields that do not fill the body
// exactly make the stream broken; nothing more is read from it then.
class LinkFrameReader
{
public:
    static constexpr qsizetype maxBodySize = 256 * 1024;

    void append(const QByteArray &bytes);
    // The next complete frame, if one has arrived.
    std::optional<LinkFrame> next();
    bool broken() const { return m_broken; }

private:
    QByteArray m_buffer;
    bool m_broken = false;
};

// The serving side: holds the items and answers every connected client.
// A client that lets its answers pile up unread (over 4 MiB) is dropped.
class LinkServer : public QObject
{
    Q_OBJECT
public:
    LinkServer(const QString &service, const QString &topic, QObject *parent = nullptr);
    ~LinkServer() override;

    // Serves on the socket of the service and topic in the directory. A
    // socket left behind by a server that ended without removing it is
    // replaced; false when another server answers there or the socket
    // cannot be made. Only the same user may connect.
    bool listen(const QString &directory = ShellLink::runtimeDirectory());
    QString errorString() const { return m_error; }
    QString socketPath() const;

    // Adds or replaces an item. Linked clients are not told; publish() does that.
    void setItem(const QString &item, const QByteArray &data);
    // Replaces the item and sends the new data to every client linked to it.
    void publish(const QString &item, const QByteArray &data);
    QByteArray item(const QString &item) const { return m_items.value(item); }
    // Clients may poke data into this item (an item that does not exist yet is made).
    void acceptPokes(const QString &item);

    int clientCount() const { return int(m_clients.size()); }

Q_SIGNALS:
    void poked(const QString &item, const QByteArray &data);

private:
    struct Client;
    void acceptConnections();
    void readClient(QLocalSocket *socket);
    bool answer(QLocalSocket *socket, Client &client, const LinkFrame &frame);
    void send(QLocalSocket *socket, LinkMessage kind, const QList<QByteArray> &fields = {});
    void refuse(QLocalSocket *socket, const QString &reason);

    QString m_service;
    QString m_topic;
    QString m_error;
    QLocalServer *m_server = nullptr;
    QHash<QString, QByteArray> m_items;
    QSet<QString> m_pokeable;
    QHash<QLocalSocket *, Client *> m_clients;
};

// The client side. Every call waits for the server's answer, at most the
// timeout, so a program can ask during its start-up.
class LinkClient : public QObject
{
    Q_OBJECT
public:
    explicit LinkClient(QObject *parent = nullptr);
    ~LinkClient() override;

    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    // Opens the conversation; false when nobody serves the service and topic.
    bool connectTo(const QString &service, const QString &topic,
                   const QString &directory = ShellLink::runtimeDirectory());
    bool isConnected() const;
    void disconnectFromServer();

    std::optional<QByteArray> request(const QString &item);
    // Links the item: later changes arrive through itemChanged().
    bool advise(const QString &item);
    bool unadvise(const QString &item);
    bool poke(const QString &item, const QByteArray &data);

Q_SIGNALS:
    void itemChanged(const QString &item, const QByteArray &data);
    void disconnected();

private:
    std::optional<LinkFrame> exchange(LinkMessage kind, const QList<QByteArray> &fields);
    void readIncoming();

    QLocalSocket *m_socket = nullptr;
    LinkFrameReader m_reader;
    QList<LinkFrame> m_replies;
    int m_timeout = 5000;
};

} // namespace Talirex
