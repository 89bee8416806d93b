/*
 * Forwards each client connection accepted on a local port to its own connection to the server,
 * byte for byte, inside one poll() loop that runs on a thread of its own. The client's bytes are
 * split into packets so that a COMMIT command can be found and handled as m_atCommit says. The
 * test's thread reaches the loop only through a pipe: wake() writes one byte, 's' to stop it and
 * 'r' to release held commits. The server's answer to a COMMIT that was passed on comes back
 * through a mutex and condition variable, which withheldAnswer() waits on. start() must succeed
 * before port() means anything.
 */
#include "tests/support/commit_cutting_proxy.h"

#include "platform/data/db_connection.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The command byte of COM_QUERY, the first byte of the payload after the header.
constexpr char ComQuery = 0x03;
// The first payload byte of the server's answer that counts as Ok; any other first byte is taken
// as Error.
constexpr unsigned char OkPacket = 0x00;
constexpr int PacketHeader = 4;  // 3 bytes of length (little-endian), 1 of sequence
constexpr char StopThread = 's';
constexpr char ReleaseCommit = 'r';

// One client connection and the proxy's connection to the server for it.
struct Link
{
    // -1 once that side is closed; a link with both sides at -1 is removed at the end of the
    // round.
    int client = -1;
    int server = -1;
    QByteArray fromClient;  // bytes of a packet not yet whole
    QByteArray fromServer;  // the answer to the withheld COMMIT, while it arrives
    QByteArray heldCommit;  // HeldBack: the COMMIT not sent yet
    // Once set, the server's bytes are no longer passed to the client but gathered in fromServer.
    bool commitSent = false;
};

bool isClosed(const Link &link)
{
    return link.client < 0 && link.server < 0;
}

// Setting both to -1 keeps a second call from closing the descriptors again, and makes isClosed()
// true.
void closeLink(Link &link)
{
    if (link.client >= 0)
        ::close(link.client);
    if (link.server >= 0)
        ::close(link.server);
    link.client = link.server = -1;
}

// Loops because send() may take only part of the bytes. MSG_NOSIGNAL turns a vanished peer into a
// failed return instead of SIGPIPE, and EINTR is retried.
bool sendAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// The length of the first packet in buffer when it is whole, else -1.
qsizetype wholePacketSize(const QByteArray &buffer)
{
    if (buffer.size() < PacketHeader)
        return -1;
    const auto *b = reinterpret_cast<const unsigned char *>(buffer.constData());
    // For example, the header bytes 05 00 00 00 give a payload of 5, so the packet is whole, 9
    // bytes, once 9 bytes are buffered.
    const qsizetype payload = b[0] | (b[1] << 8) | (b[2] << 16);
    return buffer.size() >= PacketHeader + payload ? PacketHeader + payload : -1;
}

// Whether the packet is a command (sequence 0) COM_QUERY whose text is COMMIT.
bool isCommit(const QByteArray &packet)
{
    // at(3) is the sequence byte; requiring 0 keeps a later packet of an exchange from being taken
    // for a command.
    if (packet.size() < PacketHeader + 1 || packet.at(3) != 0 || packet.at(PacketHeader) != ComQuery)
        return false;
    // Trimmed, so "COMMIT " with a trailing space matches too, while "COMMIT WORK" does not.
    return packet.mid(PacketHeader + 1).trimmed().compare("COMMIT", Qt::CaseInsensitive) == 0;
}

int connectTo(const QString &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // The loop ends at the first address that connects, because fd is then no longer negative.
    for (addrinfo *a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

}  // namespace

CommitCuttingProxy::CommitCuttingProxy(QString serverHost, int serverPort, AtCommit atCommit)
    : m_serverHost(std::move(serverHost))
    , m_serverPort(serverPort)
    , m_atCommit(atCommit)
{
}

CommitCuttingProxy::~CommitCuttingProxy()
{
    // The thread is joinable only when start() got as far as starting it; the 's' byte makes
    // serve() leave its loop.
    if (m_thread.joinable()) {
        wake(StopThread);
        m_thread.join();
    }
    for (int fd : {m_listenFd, m_wakeFds[0], m_wakeFds[1]})
        if (fd >= 0)
            ::close(fd);
}

bool CommitCuttingProxy::start()
{
    // Port 0 lets the system choose a free port; getsockname() then reads which one it chose.
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // a free port
    socklen_t length = sizeof address;
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listenFd, 8) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0 || ::pipe(m_wakeFds) != 0) {
        m_error = QStringLiteral("the proxy cannot listen: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_port = ntohs(address.sin_port);
    // Started last, once the pipe exists, because serve() polls m_wakeFds[0] from its first round.
    m_thread = std::thread([this] { serve(); });
    return true;
}

void CommitCuttingProxy::wake(char why)
{
    (void)!::write(m_wakeFds[1], &why, 1);
}

void CommitCuttingProxy::releaseHeldCommit()
{
    wake(ReleaseCommit);
}

void CommitCuttingProxy::setAnswer(ServerAnswer answer)
{
    {
        std::lock_guard lock(m_answerMutex);
        m_answer = answer;
    }
    m_answered.notify_all();
}

CommitCuttingProxy::ServerAnswer CommitCuttingProxy::withheldAnswer(int timeoutMs) const
{
    std::unique_lock lock(m_answerMutex);
    // With the default timeout of 0 it returns the current value at once; the predicate also
    // covers an answer set before the wait began.
    m_answered.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_answer != ServerAnswer::None; });
    return m_answer;
}

void CommitCuttingProxy::serve()
{
    std::vector<Link> links;
    for (;;) {
        // Rebuilt every round: index 0 is the pipe, 1 the listener, then two entries per link in
        // the order of links, so link i sits at 2+2i and 3+2i.
        std::vector<pollfd> fds = {{m_wakeFds[0], POLLIN, 0}, {m_listenFd, POLLIN, 0}};
        for (const Link &link : links) {
            fds.push_back({link.client, POLLIN, 0});
            fds.push_back({link.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents != 0) {
            char why = StopThread;
            // A failed read or an 's' byte stops the loop; any other byte releases the held COMMIT
            // of every link whose server side is still open.
            if (::read(m_wakeFds[0], &why, 1) != 1 || why == StopThread)
                break;
            for (Link &link : links) {
                if (link.heldCommit.isEmpty() || link.server < 0)
                    continue;
                // Set before sending, so that the server's reply is gathered rather than passed to
                // the client, which is already closed.
                link.commitSent = true;
                if (!sendAll(link.server, link.heldCommit.constData(), link.heldCommit.size()))
                    closeLink(link);
                link.heldCommit.clear();
            }
        }
        // The links of this round first: a link accepted now has no entry in fds yet.
        for (size_t i = 0; i < links.size(); ++i) {
            Link &link = links[i];
            // These indices hold because links stays unchanged until erase_if below; a link
            // accepted this round is appended only afterwards.
            const short clientEvents = fds[2 + 2 * i].revents;
            const short serverEvents = fds[3 + 2 * i].revents;
            char buffer[16384];
            if (clientEvents != 0 && link.client >= 0) {
                const ssize_t got = ::recv(link.client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    closeLink(link);
                    continue;
                }
                link.fromClient.append(buffer, got);
                // Handles every whole packet now buffered; a partial rest stays in fromClient for
                // the next recv. The loop stops once the client side is closed.
                for (qsizetype size = wholePacketSize(link.fromClient); size > 0 && link.client >= 0;
                     size = wholePacketSize(link.fromClient)) {
                    const QByteArray packet = link.fromClient.left(size);
                    link.fromClient.remove(0, size);
                    if (isCommit(packet)) {
                        ++m_commitsSeen;
                        // Dropped: the COMMIT and any bytes after it are discarded along with the
                        // link.
                        if (m_atCommit == AtCommit::Dropped) {
                            closeLink(link);
                            break;
                        }
                        if (m_atCommit == AtCommit::HeldBack) {
                            // The client gives the connection up; the COMMIT is still on its way.
                            link.heldCommit = packet;
                            ::close(link.client);
                            // The server side stays open, so the link survives erase_if and its
                            // held COMMIT waits for an 'r'.
                            link.client = -1;
                            break;
                        }
                        // AnswerWithheld: the COMMIT goes on to the server below, and its answer
                        // is caught once it comes back.
                        link.commitSent = true;
                    }
                    if (!sendAll(link.server, packet.constData(), packet.size()))
                        closeLink(link);
                }
            }
            if (serverEvents != 0 && link.server >= 0) {
                const ssize_t got = ::recv(link.server, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    closeLink(link);
                    continue;
                }
                // Until a COMMIT is passed on, every byte from the server goes to the client
                // unchanged.
                if (!link.commitSent) {
                    if (!sendAll(link.client, buffer, got))
                        closeLink(link);
                    continue;
                }
                // The server's answer to the COMMIT: kept from the client, which only
                // sees its connection end.
                link.fromServer.append(buffer, got);
                // Only the first whole packet of the answer is looked at, by its first payload
                // byte. Both sides are then closed, so the client sees its connection end and
                // never the answer.
                if (wholePacketSize(link.fromServer) > 0) {
                    const auto first = static_cast<unsigned char>(link.fromServer.at(PacketHeader));
                    setAnswer(first == OkPacket ? ServerAnswer::Ok : ServerAnswer::Error);
                    closeLink(link);
                }
            }
        }
        // Removed only after the loop, so the indices into fds stay valid throughout it.
        std::erase_if(links, isClosed);
        if (fds[1].revents & POLLIN) {
            Link link;
            link.client = ::accept(m_listenFd, nullptr, nullptr);
            // A client whose server cannot be reached is closed at once, without becoming a link.
            link.server = link.client >= 0 ? connectTo(m_serverHost, m_serverPort) : -1;
            if (link.server < 0)
                closeLink(link);
            else
                links.push_back(link);
        }
    }
    // Reached only when the thread stops; every connection still open is closed.
    for (Link &link : links)
        closeLink(link);
}

int ClosedLocalPort()
{
    // The port the system gives a socket bound and closed again: nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    // The port that getsockname() reported after binding to port 0, read back from address.
    return ntohs(address.sin_port);
}

void OpenThroughProxy(DbConnection &connection, const CommitCuttingProxy &proxy, const ConnectionSettings &direct,
                      int serverBackAfterMs)
{
    // The program's first opening goes to the proxy; only later openings use the reopen source
    // below.
    ConnectionSettings viaProxy = direct;
    viaProxy.server = QStringLiteral("127.0.0.1");
    viaProxy.port = proxy.port();
    connection.open(viaProxy);
    ConnectionSettings away = direct;
    away.server = QStringLiteral("127.0.0.1");
    away.port = ClosedLocalPort();
    // -1 maps to Forever, which never expires, so the source keeps returning the unreachable
    // settings.
    const QDeadlineTimer back =
        serverBackAfterMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(serverBackAfterMs);
    // The deadline counts from this call, not from the cut: with 2000, the direct settings are
    // returned from two seconds after OpenThroughProxy ran.
    connection.setReopenSource([direct, away, back] { return std::optional(back.hasExpired() ? direct : away); });
}
