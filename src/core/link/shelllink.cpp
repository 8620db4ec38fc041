/*
 * Carries the suite's framed messages over a local socket between one serving LinkServer and any
 * number of LinkClient objects. encodeLinkFrame builds a frame from a kind and its fields. Each
 * side feeds received bytes into a LinkFrameReader and takes whole frames from it; a reader that
 * finds a malformed frame stays broken, and its owner then drops the connection. The server keeps
 * its items and the pokeable set, and gives each socket a Client holding its reader, whether
 * Connect was accepted and which items it advised. The client sends one frame and blocks until the
 * answer arrives, while unasked Changed frames go to itemChanged instead.
 */
#include "core/link/shelllink.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace ShellLink {

QString runtimeDirectory()
{
    // A variable that is set but empty counts as unset and falls through to the platform's runtime
    // location, then to the temporary directory when the platform reports none.
    const QString fromEnvironment = qEnvironmentVariable("TALIREX_RUNTIME_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString socketPath(const QString &service, const QString &topic, const QString &directory)
{
    return QDir(directory).absoluteFilePath(service + u'.' + topic);
}

// The kernel tells who is at the other end of a local socket; the socket's
// file permissions and its directory normally keep other users out, this
// makes sure of it.
bool peerIsSameUser(QLocalSocket *socket)
{
#ifdef SO_PEERCRED
    // Zero-initialised so no stale uid is compared; a failed getsockopt rejects the peer instead
    // of letting it through.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
#else
    // Where the platform offers no SO_PEERCRED the check cannot be made and every peer passes.
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace ShellLink

int linkFieldCount(LinkMessage kind)
{
    switch (kind) {
    case LinkMessage::Accepted:
        return 0;
    case LinkMessage::Request:
    case LinkMessage::Advise:
    case LinkMessage::Unadvise:
    case LinkMessage::Refused:
        return 1;
    case LinkMessage::Connect:
    case LinkMessage::Poke:
    case LinkMessage::Data:
    case LinkMessage::Changed:
        return 2;
    }
    // Reached for a byte that names no listed kind, since the kind is cast straight from the wire;
    // the reader treats -1 as a broken stream.
    return -1;
}

QByteArray encodeLinkFrame(const LinkFrame &frame)
{
    QByteArray body(1, char(frame.kind));
    for (const QByteArray &field : frame.fields) {
        // A field longer than 65535 bytes is cut to its first 65535, since the 16-bit prefix
        // cannot say more; the frame stays well formed.
        const quint16 size = quint16(qMin<qsizetype>(field.size(), 0xFFFF));
        char prefix[2];
        qToLittleEndian(size, prefix);
        body.append(prefix, 2);
        body.append(field.constData(), size);
    }
    // Example: a Request for item "ab" gives the body 02 02 00 61 62, five bytes, so the frame is
    // 05 00 00 00 followed by those five.
    QByteArray frameBytes(4, '\0');
    qToLittleEndian(quint32(body.size()), frameBytes.data());
    return frameBytes + body;
}

void LinkFrameReader::append(const QByteArray &bytes)
{
    // Once broken, the stream is out of step with the frame boundaries, so further bytes are
    // dropped instead of buffered.
    if (!m_broken)
        m_buffer.append(bytes);
}

std::optional<LinkFrame> LinkFrameReader::next()
{
    if (m_broken || m_buffer.size() < 4)
        return std::nullopt;
    const quint32 bodySize = qFromLittleEndian<quint32>(m_buffer.constData());
    // A zero length would leave no kind byte. A length beyond maxBodySize is refused before its
    // bytes arrive, so a peer cannot make the buffer grow to the size it claims.
    if (bodySize < 1 || bodySize > quint32(maxBodySize)) {
        m_broken = true;
        return std::nullopt;
    }
    // Incomplete frame: the bytes stay for a later append.
    if (m_buffer.size() < 4 + qsizetype(bodySize))
        return std::nullopt;

    const QByteArray body = m_buffer.mid(4, bodySize);
    m_buffer.remove(0, 4 + bodySize);

    LinkFrame frame;
    frame.kind = LinkMessage(quint8(body.at(0)));
    const int expected = linkFieldCount(frame.kind);
    qsizetype pos = 1;
    // Reads at most the kind's field count; a field whose length runs past the body ends the loop
    // and is caught by the check below.
    while (expected >= 0 && frame.fields.size() < expected && pos + 2 <= body.size()) {
        const quint16 size = qFromLittleEndian<quint16>(body.constData() + pos);
        pos += 2;
        if (pos + size > body.size())
            break;
        frame.fields.append(body.mid(pos, size));
        pos += size;
    }
    // Any missing field or leftover byte breaks the stream, so answer() and readIncoming() may
    // index fields up to the kind's count without checking sizes.
    if (expected < 0 || frame.fields.size() != expected || pos != body.size()) {
        m_broken = true;
        m_buffer.clear();
        return std::nullopt;
    }
    return frame;
}

namespace {

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

namespace {
// 16 × 256 KiB = 4 MiB of unsent answers per client.
constexpr qint64 maxPendingAnswers = 16 * LinkFrameReader::maxBodySize;
}

struct LinkServer::Client {
    LinkFrameReader reader;
    // False until a Connect names this server's service and topic; until then every other frame is
    // refused.
    bool connected = false;
    // Items this client receives Changed frames for.
    QSet<QString> advised;
};

LinkServer::LinkServer(const QString &service, const QString &topic, QObject *parent)
    : QObject(parent),
      m_service(service),
      m_topic(topic)
{
}

LinkServer::~LinkServer()
{
    qDeleteAll(m_clients);
}

QString LinkServer::socketPath() const
{
    return m_server ? m_server->fullServerName() : QString();
}

bool LinkServer::listen(const QString &directory)
{
    // The directory is made first, so a missing runtime directory is reported as such and not as a
    // socket error.
    if (!QDir().mkpath(directory)) {
        m_error = u"cannot create %1"_s.arg(directory);
        return false;
    }
    const QString path = ShellLink::socketPath(m_service, m_topic, directory);
    // Calling listen again replaces the previous server and its socket.
    delete m_server;
    m_server = new QLocalServer(this);
    // UserAccessOption limits the socket file to the user; acceptConnections checks each peer
    // again.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LinkServer::acceptConnections);

    // Listening replaces whatever socket file is there, so look first
    // whether somebody still answers on it.
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        // A live server answering within one second makes listen fail without touching its socket;
        // only a path nobody answers on is removed and taken over.
        if (probe.waitForConnected(1000)) {
            m_error = u"another server answers at %1"_s.arg(path);
            return false;
        }
    }
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        m_error = m_server->errorString();
        return false;
    }
    m_error.clear();
    return true;
}

void LinkServer::setItem(const QString &item, const QByteArray &data)
{
    m_items.insert(item, data);
}

void LinkServer::publish(const QString &item, const QByteArray &data)
{
    // Stored first, so a client that requests the item after this call also gets the new data.
    setItem(item, data);
    // Only clients that advised the item get the Changed frame; the others see the new data only
    // through Request.
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it)
        if (it.value()->advised.contains(item))
            send(it.key(), LinkMessage::Changed, {utf8(item), data});
}

void LinkServer::acceptPokes(const QString &item)
{
    m_pokeable.insert(item);
    // An empty item is made, so Request and Advise for it succeed before anything has been poked
    // or published.
    if (!m_items.contains(item))
        m_items.insert(item, {});
}

void LinkServer::acceptConnections()
{
    // Takes every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!ShellLink::peerIsSameUser(socket)) {
            // A peer of another user is dropped before it gets a Client or any answer.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_clients.insert(socket, new Client);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readClient(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // The disconnected handler is where a Client is freed and removed from the map.
            delete m_clients.take(socket);
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected; reading them now keeps them from
        // waiting for a later signal.
        if (socket->bytesAvailable() > 0)
            readClient(socket);
    }
}

void LinkServer::readClient(QLocalSocket *socket)
{
    // A socket already removed by its disconnected handler has no Client; nothing is read then.
    Client *client = m_clients.value(socket);
    if (!client)
        return;
    client->reader.append(socket->readAll());
    bool keep = true;
    // Several frames may arrive in one read; each gets its answer in order until answer() asks to
    // stop or no whole frame remains.
    while (keep) {
        const std::optional<LinkFrame> frame = client->reader.next();
        if (!frame)
            break;
        keep = answer(socket, *client, *frame);
        // A client that keeps asking without reading the answers would make
        // them pile up here without end.
        if (socket->bytesToWrite() > maxPendingAnswers) {
            // abort() may run the disconnected handler and free the Client, so the function
            // returns without touching it again.
            socket->abort();
            return;
        }
    }
    // Disconnecting may delete the client's state at once: nothing after this.
    if (!keep || client->reader.broken())
        socket->disconnectFromServer();
}

bool LinkServer::answer(QLocalSocket *socket, Client &client, const LinkFrame &frame)
{
    // The reader guarantees that Connect carries two fields, so at(0) and at(1) are in range here.
    if (!client.connected) {
        if (frame.kind == LinkMessage::Connect && QString::fromUtf8(frame.fields.at(0)) == m_service
            && QString::fromUtf8(frame.fields.at(1)) == m_topic) {
            client.connected = true;
            send(socket, LinkMessage::Accepted);
            return true;
        }
        refuse(socket, u"unknown service or topic"_s);
        // A wrong service or topic, or any other frame before Connect, gets one Refused answer and
        // ends the connection.
        return false;
    }

    // A kind that carries no field gives an empty item name.
    const QString item = frame.fields.isEmpty() ? QString() : QString::fromUtf8(frame.fields.at(0));
    switch (frame.kind) {
    case LinkMessage::Request:
        // The Data answer repeats the item field's bytes exactly as received.
        if (m_items.contains(item))
            send(socket, LinkMessage::Data, {frame.fields.at(0), m_items.value(item)});
        else
            refuse(socket, u"unknown item"_s);
        break;
    case LinkMessage::Advise:
        if (m_items.contains(item)) {
            client.advised.insert(item);
            send(socket, LinkMessage::Accepted);
        } else {
            refuse(socket, u"unknown item"_s);
        }
        break;
    case LinkMessage::Unadvise:
        // Unadvising an item that was never advised is still accepted.
        client.advised.remove(item);
        send(socket, LinkMessage::Accepted);
        break;
    case LinkMessage::Poke:
        if (m_pokeable.contains(item)) {
            // Accepted is written before poked is emitted, so if a slot publishes this item, this
            // client's Changed follows its answer and cannot be taken for it.
            send(socket, LinkMessage::Accepted);
            Q_EMIT poked(item, frame.fields.at(1));
        } else {
            refuse(socket, u"item does not accept data"_s);
        }
        break;
    // A second Connect or any server-to-client kind is refused and the connection is closed.
    default:
        refuse(socket, u"unexpected message"_s);
        return false;
    }
    return true;
}

void LinkServer::send(QLocalSocket *socket, LinkMessage kind, const QList<QByteArray> &fields)
{
    // A socket that is no longer connected is skipped, and the answer is lost.
    if (socket && socket->state() == QLocalSocket::ConnectedState)
        socket->write(encodeLinkFrame({kind, fields}));
}

void LinkServer::refuse(QLocalSocket *socket, const QString &reason)
{
    // The reason goes as UTF-8 text in the one field that Refused carries.
    send(socket, LinkMessage::Refused, {utf8(reason)});
}

LinkClient::LinkClient(QObject *parent)
    : QObject(parent),
      m_socket(new QLocalSocket(this))
{
    // Reading on readyRead also delivers Changed frames that arrive outside an exchange.
    connect(m_socket, &QLocalSocket::readyRead, this, &LinkClient::readIncoming);
    connect(m_socket, &QLocalSocket::disconnected, this, &LinkClient::disconnected);
}

LinkClient::~LinkClient() = default;

bool LinkClient::connectTo(const QString &service, const QString &topic, const QString &directory)
{
    // Any earlier connection, its buffered bytes and its unanswered replies are dropped first.
    disconnectFromServer();
    m_socket->connectToServer(ShellLink::socketPath(service, topic, directory));
    if (!m_socket->waitForConnected(m_timeout))
        return false;
    // The client checks the server's user as well, before sending anything.
    if (!ShellLink::peerIsSameUser(m_socket)) {
        disconnectFromServer();
        return false;
    }
    const std::optional<LinkFrame> reply = exchange(LinkMessage::Connect, {utf8(service), utf8(topic)});
    // On Refused or no answer within the timeout, the socket is aborted, so isConnected() is false
    // afterwards.
    if (!reply || reply->kind != LinkMessage::Accepted) {
        disconnectFromServer();
        return false;
    }
    return true;
}

bool LinkClient::isConnected() const
{
    return m_socket->state() == QLocalSocket::ConnectedState;
}

void LinkClient::disconnectFromServer()
{
    m_socket->abort();
    // A fresh reader clears a broken state and any partial frame; stale replies are discarded so
    // they cannot be matched to the next call.
    m_reader = LinkFrameReader();
    m_replies.clear();
}

std::optional<QByteArray> LinkClient::request(const QString &item)
{
    const std::optional<LinkFrame> reply = exchange(LinkMessage::Request, {utf8(item)});
    // Refused, a timeout or any other kind gives no value; a Data reply always has two fields, so
    // at(1) exists.
    if (!reply || reply->kind != LinkMessage::Data)
        return std::nullopt;
    return reply->fields.at(1);
}

bool LinkClient::advise(const QString &item)
{
    const std::optional<LinkFrame> reply = exchange(LinkMessage::Advise, {utf8(item)});
    return reply && reply->kind == LinkMessage::Accepted;
}

bool LinkClient::unadvise(const QString &item)
{
    const std::optional<LinkFrame> reply = exchange(LinkMessage::Unadvise, {utf8(item)});
    return reply && reply->kind == LinkMessage::Accepted;
}

bool LinkClient::poke(const QString &item, const QByteArray &data)
{
    const std::optional<LinkFrame> reply = exchange(LinkMessage::Poke, {utf8(item), data});
    return reply && reply->kind == LinkMessage::Accepted;
}

std::optional<LinkFrame> LinkClient::exchange(LinkMessage kind, const QList<QByteArray> &fields)
{
    if (!isConnected())
        return std::nullopt;
    m_socket->write(encodeLinkFrame({kind, fields}));
    // Started before the write wait, so the write and every read wait together stay within about
    // one timeout.
    const QDeadlineTimer deadline(m_timeout);
    // A false return with nothing left to write means the frame already went out; only unsent
    // bytes count as failure.
    if (!m_socket->waitForBytesWritten(m_timeout) && m_socket->bytesToWrite() > 0)
        return std::nullopt;
    // The answer may already sit in the socket's buffer, and then no readyRead would come for it.
    readIncoming();
    while (m_replies.isEmpty() && isConnected() && !m_reader.broken() && !deadline.hasExpired()) {
        if (!m_socket->waitForReadyRead(int(deadline.remainingTime())))
            break;
        readIncoming();
    }
    if (m_replies.isEmpty())
        return std::nullopt;
    // Answers come in order, so the oldest queued reply belongs to this call.
    return m_replies.takeFirst();
}

void LinkClient::readIncoming()
{
    m_reader.append(m_socket->readAll());
    while (std::optional<LinkFrame> frame = m_reader.next()) {
        // Changed frames are unasked and never count as the reply to a pending call.
        if (frame->kind == LinkMessage::Changed)
            Q_EMIT itemChanged(QString::fromUtf8(frame->fields.at(0)), frame->fields.at(1));
        else
            m_replies.append(*frame);
    }
    if (m_reader.broken())
        m_socket->abort();
}

} // namespace Talirex
