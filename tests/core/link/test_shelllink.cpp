/*
 * Tests the local-socket link: the frame encoder and LinkFrameReader, a LinkServer that serves
 * named items, and the blocking LinkClient that connects, requests, pokes and advises. Each server
 * test builds a server with makeServer, listens in m_dir, and then hands a client conversation to
 * runClient. The conversation runs on its own thread while the test thread keeps its event loop
 * turning, so the server can answer. Results are captured by reference and checked only after that
 * thread has ended. Other tests cover broken byte streams, wrong topics, clients that never read,
 * socket file permissions and stale sockets, and the case with no server.
 */
#include "core/link/shelllink.h"
#include "core/link/systemitem.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(LinkFrame)

namespace {

// Builds a frame by hand as a four-byte little-endian length followed by the body. declaredSize is
// not checked against body, so lengths that lie can be made; for example, rawFrame(1, one byte)
// gives five bytes in all.
QByteArray rawFrame(quint32 declaredSize, const QByteArray &body)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(declaredSize, bytes.data());
    return bytes + body;
}

// Runs a client conversation on its own thread (its calls block) while the
// test's thread serves; returns once the conversation has ended.
bool runClient(const std::function<void()> &conversation)
{
    // QThread::create runs the conversation on a new thread. The server lives on the test thread,
    // so qWaitFor must keep processing its events while the client's blocking calls wait for
    // answers.
    QThread *thread = QThread::create(conversation);
    thread->start();
    // The wait gives up after 20 seconds, and runClient then returns false.
    const bool finished = QTest::qWaitFor([thread] { return thread->isFinished(); }, 20000);
    // The thread is deleted only once it has finished, because Qt aborts the program when a
    // running QThread is destroyed. A thread that timed out is left alive.
    if (finished)
        delete thread;
    return finished;
}

// A socket file as a server leaves it when it is killed: bound, then closed.
bool leaveStaleSocket(const QString &path)
{
    // Binding a Unix stream socket creates the socket file. Closing it without unlinking leaves a
    // file with no listener behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // qstrncpy always ends with a zero byte, so a path longer than sun_path is cut short rather
    // than overrunning it.
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    // True only if the bind worked and the file really exists, so the caller knows a stale file is
    // in place.
    return bound && QFileInfo::exists(path);
}

} // namespace

// m_dir is shared by every test. Each test's server is a unique_ptr dropped when the test ends,
// and the next test listens in the same directory again.
class TestShellLink : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The server serves the placeholder system item and accepts pokes on the clients item.
    // requestAndPoke shows that a poke to the system item is refused.
    std::unique_ptr<LinkServer> makeServer()
    {
        auto server = std::make_unique<LinkServer>(ShellLink::Service, ShellLink::Topic);
        server->setItem(ShellLink::SystemItem, placeholderSystemItem());
        server->acceptPokes(ShellLink::ClientsItem);
        return server;
    }

private Q_SLOTS:
    void frameRoundTrip_data()
    {
        QTest::addColumn<LinkFrame>("frame");
        QTest::newRow("connect") << LinkFrame{LinkMessage::Connect, {"Talirex", "TalirexDDE"}};
        QTest::newRow("accepted, no fields") << LinkFrame{LinkMessage::Accepted, {}};
        QTest::newRow("data with zero byte and CR LF")
            << LinkFrame{LinkMessage::Data, {"SystemDDE", QByteArray("0,22,1024,727\r\n\r\n0\r\n\0", 21)}};
        QTest::newRow("empty poke") << LinkFrame{LinkMessage::Poke, {"ClientsDDE", {}}};
    }
    void frameRoundTrip()
    {
        QFETCH(LinkFrame, frame);
        // Two copies are sent back to back, so the reader must find the boundary between frames
        // and not merge them.
        const QByteArray bytes = encodeLinkFrame(frame) + encodeLinkFrame(frame);
        LinkFrameReader reader;
        // Bytes come in whatever pieces the socket delivers.
        QList<LinkFrame> frames;
        // Feeding one byte at a time means next() must return nothing for a partial frame without
        // marking the stream broken.
        for (char byte : bytes) {
            reader.append(QByteArray(1, byte));
            // All complete frames are drained after each append, because one byte can complete at
            // most one frame here but the loop must not leave any queued.
            while (std::optional<LinkFrame> next = reader.next())
                frames.append(*next);
        }
        QVERIFY(!reader.broken());
        QCOMPARE(frames.size(), 2);
        for (const LinkFrame &read : frames) {
            QCOMPARE(read.kind, frame.kind);
            QCOMPARE(read.fields, frame.fields);
        }
    }

    void brokenStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row's name gives the fault its bytes carry. The reader must reject each of them
        // rather than wait for more data.
        QTest::newRow("empty body") << rawFrame(0, {});
        // A declared length near 4 GB must count as broken at once rather than have the reader
        // wait for the rest of the body.
        QTest::newRow("huge length") << rawFrame(0xFFFFFFF0u, "x");
        QTest::newRow("unknown kind") << rawFrame(1, QByteArray(1, char(0x42)));
        // The length 4 is passed so that the zero byte inside the literal is kept.
        QTest::newRow("field longer than body") << rawFrame(4, QByteArray("\x02\x09\x00"
                                                                          "S",
                                                                          4));
        QTest::newRow("field missing") << rawFrame(1, QByteArray(1, char(LinkMessage::Request)));
        QTest::newRow("bytes after the fields") << rawFrame(7, QByteArray("\x02\x00\x00junk", 7));
    }
    void brokenStreams()
    {
        QFETCH(QByteArray, bytes);
        LinkFrameReader reader;
        reader.append(bytes);
        QVERIFY(!reader.next().has_value());
        QVERIFY(reader.broken());
        // Nothing further is taken from a broken stream.
        reader.append(encodeLinkFrame({LinkMessage::Accepted, {}}));
        QVERIFY(!reader.next().has_value());
    }

    void requestAndPoke()
    {
        auto server = makeServer();
        // On failure, errorString() is printed with the test failure.
        QVERIFY2(server->listen(m_dir.path()), qPrintable(server->errorString()));
        QList<QByteArray> poked;
        connect(server.get(), &LinkServer::poked, this,
                [&](const QString &, const QByteArray &data) { poked.append(data); });

        std::optional<QByteArray> systemItem, unknownItem;
        // pokeSystem starts as true and systemItem starts empty, so an early return from a failed
        // connect makes the checks below fail instead of passing.
        bool pokeClients = false, pokeSystem = true;
        QVERIFY(runClient([&] {
            LinkClient client;
            if (!client.connectTo(ShellLink::Service, ShellLink::Topic, m_dir.path()))
                return;
            systemItem = client.request(ShellLink::SystemItem);
            unknownItem = client.request(u"NoSuchItem"_s);
            pokeClients = client.poke(ShellLink::ClientsItem, "hello");
            pokeSystem = client.poke(ShellLink::SystemItem, "0,0,1,1\r\n");
        }));
        QVERIFY(systemItem.has_value());
        // The placeholder is three CR LF lines and a zero byte: 6 + 11 + 8 + 1 = 26 bytes.
        QCOMPARE(*systemItem, QByteArray("Size\r\nLoginName\r\nRights\r\n\0", 26));
        QVERIFY(!unknownItem.has_value());
        QVERIFY(pokeClients);
        // The poke to the system item is refused, and the next check shows it left the item
        // unchanged.
        QVERIFY(!pokeSystem);
        QCOMPARE(poked, QList<QByteArray>{"hello"});
        QCOMPARE(server->item(ShellLink::SystemItem), placeholderSystemItem());
    }

    void adviseDeliversChangesOnlyToLinkedClients()
    {
        auto server = makeServer();
        QVERIFY(server->listen(m_dir.path()));
        const QByteArray newLines = systemItemData(22, 1024, 727, u"Jana"_s, 12);
        // A poke makes the server publish, so the change comes while the
        // client is still talking.
        connect(server.get(), &LinkServer::poked, this,
                [&] { server->publish(ShellLink::SystemItem, newLines); });
        // setItem() alone does not tell anybody.
        server->setItem(u"Quiet"_s, "a");

        QList<QByteArray> linkedChanges, unlinkedChanges;
        QVERIFY(runClient([&] {
            // Both clients live on the conversation thread, so their itemChanged signals are
            // delivered during their own blocking calls.
            LinkClient linked, unlinked;
            if (!linked.connectTo(ShellLink::Service, ShellLink::Topic, m_dir.path())
                || !unlinked.connectTo(ShellLink::Service, ShellLink::Topic, m_dir.path()))
                return;
            QObject::connect(&linked, &LinkClient::itemChanged,
                             [&](const QString &, const QByteArray &data) { linkedChanges.append(data); });
            QObject::connect(&unlinked, &LinkClient::itemChanged,
                             [&](const QString &, const QByteArray &data) { unlinkedChanges.append(data); });
            // The linked client also advises Quiet. Because setItem() sent nothing, exactly one
            // change is expected below.
            if (!linked.advise(ShellLink::SystemItem) || !linked.advise(u"Quiet"_s))
                return;
            unlinked.poke(ShellLink::ClientsItem, "go");
            // The next answers come after the change on each connection.
            linked.request(ShellLink::SystemItem);
            unlinked.request(ShellLink::SystemItem);
        }));
        QCOMPARE(linkedChanges, QList<QByteArray>{newLines});
        QVERIFY(unlinkedChanges.isEmpty());
    }

    void refusesWrongTopicAndGarbage()
    {
        auto server = makeServer();
        QVERIFY(server->listen(m_dir.path()));
        const QString path = ShellLink::socketPath(ShellLink::Service, ShellLink::Topic, m_dir.path());

        bool wrongTopic = true;
        std::optional<QByteArray> afterGarbage;
        QVERIFY(runClient([&] {
            QLocalSocket raw;
            raw.connectToServer(path);
            if (raw.waitForConnected(5000)) {
                // A frame that declares almost 4 GB must make the server drop this connection.
                // waitForDisconnected returns once it does.
                raw.write(rawFrame(0xFFFFFFF0u, "xxxx"));
                raw.waitForBytesWritten(5000);
                raw.waitForDisconnected(5000);
            }
            LinkClient client;
            // The socket is named after service and topic; a client sending
            // another topic over it is turned away.
            QLocalSocket wrong;
            wrong.connectToServer(path);
            if (wrong.waitForConnected(5000)) {
                wrong.write(encodeLinkFrame({LinkMessage::Connect, {"Talirex", "OtherTopic"}}));
                wrong.waitForBytesWritten(5000);
                wrong.waitForDisconnected(5000);
                LinkFrameReader reader;
                reader.append(wrong.readAll());
                const std::optional<LinkFrame> reply = reader.next();
                // wrongTopic stays true unless the reply read back is a Refused frame, so a
                // missing or different reply fails the test.
                wrongTopic = !reply || reply->kind != LinkMessage::Refused;
            }
            // A normal client afterwards proves that the broken and refused connections did not
            // stop the server.
            if (client.connectTo(ShellLink::Service, ShellLink::Topic, m_dir.path()))
                afterGarbage = client.request(ShellLink::SystemItem);
        }));
        QVERIFY2(!wrongTopic, "a conversation on another topic was not refused");
        QVERIFY2(afterGarbage.has_value(), "the server stopped serving after a broken client");
    }

    void clientThatNeverReadsIsDropped()
    {
        auto server = makeServer();
        // 200 requests for this 60000-byte item give about 12 MB of answers.
        server->setItem(u"Big"_s, QByteArray(60000, 'x'));
        QVERIFY(server->listen(m_dir.path()));

        bool dropped = false;
        QVERIFY(runClient([&] {
            QLocalSocket raw;
            raw.connectToServer(ShellLink::socketPath(ShellLink::Service, ShellLink::Topic, m_dir.path()));
            if (!raw.waitForConnected(5000))
                return;
            QByteArray asks = encodeLinkFrame({LinkMessage::Connect, {"Talirex", "TalirexDDE"}});
            for (int i = 0; i < 200; ++i)
                asks += encodeLinkFrame({LinkMessage::Request, {"Big"}});
            raw.write(asks);
            raw.waitForBytesWritten(5000);
            // Reads nothing; the answers (12 MB) must not pile up in the server.
            dropped = raw.waitForDisconnected(10000);
        }));
        QVERIFY2(dropped, "the server kept the answers of a client that never reads them");
        // QTRY_COMPARE keeps running the event loop until the server has forgotten the client.
        QTRY_COMPARE(server->clientCount(), 0);
    }

    void socketIsPrivateAndStaleOnesAreReplaced()
    {
        const QString path = ShellLink::socketPath(ShellLink::Service, ShellLink::Topic, m_dir.path());
        // The stale file is left first, so listen() below must replace it rather than fail on an
        // existing path.
        QVERIFY(leaveStaleSocket(path));
        auto server = makeServer();
        QVERIFY2(server->listen(m_dir.path()), qPrintable(server->errorString()));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // No group or other permission bit may be set on the socket file.
        QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());

        // While it serves, a second server cannot take the socket over.
        auto second = makeServer();
        // The test expects listen() to fail while the first server is serving, even though a stale
        // file was replaced above.
        QVERIFY(!second->listen(m_dir.path()));
        std::optional<QByteArray> item;
        // The first server must still serve after the second server's failed attempt.
        QVERIFY(runClient([&] {
            LinkClient client;
            if (client.connectTo(ShellLink::Service, ShellLink::Topic, m_dir.path()))
                item = client.request(ShellLink::SystemItem);
        }));
        QVERIFY(item.has_value());
    }

    void noServer()
    {
        QTemporaryDir empty;
        LinkClient client;
        QVERIFY(!client.connectTo(ShellLink::Service, ShellLink::Topic, empty.path()));
        // On an unconnected client, request() returns no value at once rather than blocking.
        QVERIFY(!client.request(ShellLink::SystemItem).has_value());
    }
};

QTEST_GUILESS_MAIN(TestShellLink)
#include "test_shelllink.moc"
