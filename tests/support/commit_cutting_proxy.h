#pragma once
// A TCP proxy between the program and the test server that cuts the connection at the
// COMMIT, as a network cut or a server restart would at the worst moment. It listens on
// a free local port and forwards every connection made to it to the server, byte for
// byte, in a thread of its own (blocking sockets and poll()). It reads the client's
// packets (3 bytes of length, 1 of sequence, the payload); when one is the text command
// (COM_QUERY) "COMMIT" it does what it was made for:
//
// - AtCommit::AnswerWithheld: the COMMIT goes to the server, and once the server's answer
//   has arrived both sides are closed without passing it on. The commit was written; the
//   client only loses its connection.
// - AtCommit::Dropped: the COMMIT is not passed on and both sides are closed. The server
//   sees its client gone and rolls the transaction back: nothing was written.
// - AtCommit::HeldBack: the client's side is closed at once, the server's stays open with
//   the COMMIT kept on the way, as a packet late in the network; releaseHeldCommit()
//   passes it on and the server's answer is awaited as for AnswerWithheld.
//
//   CommitCuttingProxy proxy(server.host, server.port, CommitCuttingProxy::AtCommit::Dropped);
//   QVERIFY2(proxy.start(), qPrintable(proxy.errorText()));
//   settings.server = "127.0.0.1"; settings.port = proxy.port();
//
// The packets are read in the clear: the client must not ask for TLS or compression (the
// program's connection asks for neither).

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A local port nothing listens on: a server that cannot be reached is found there.
int ClosedLocalPort();

class CommitCuttingProxy;
class DbConnection;
struct ConnectionSettings;

// Opens the program's connection through the proxy to the server of `direct`. Once the
// proxy has cut it, the connection is opened again straight to the server when
// serverBackAfterMs have passed (-1: never), and towards a port where nothing listens
// before: a server away for a while, as during its restart.
void OpenThroughProxy(DbConnection &connection, const CommitCuttingProxy &proxy, const ConnectionSettings &direct,
                      int serverBackAfterMs);

class CommitCuttingProxy
{
public:
    enum class AtCommit { AnswerWithheld, Dropped, HeldBack };
    // What the server answered to the COMMIT the proxy withheld.
    enum class ServerAnswer { None, Ok, Error };

    CommitCuttingProxy(QString serverHost, int serverPort, AtCommit atCommit);
    ~CommitCuttingProxy();  // stops the thread and closes every socket
    CommitCuttingProxy(const CommitCuttingProxy &) = delete;
    CommitCuttingProxy &operator=(const CommitCuttingProxy &) = delete;

    // Listens on 127.0.0.1 (a free port) and starts forwarding. False with errorText().
    bool start();
    int port() const { return m_port; }
    QString errorText() const { return m_error; }

    // How many COMMIT commands the proxy found in the client's bytes (and cut at).
    int commitsSeen() const { return m_commitsSeen.load(); }
    // HeldBack: sends the COMMIT kept on the way to the server.
    void releaseHeldCommit();
    // The server's answer to the COMMIT the proxy passed on (AnswerWithheld, HeldBack);
    // waits for it up to timeoutMs, None when it did not come.
    ServerAnswer withheldAnswer(int timeoutMs = 0) const;

private:
    void serve();
    void setAnswer(ServerAnswer answer);
    void wake(char why);

    QString m_serverHost;
    int m_serverPort = 0;
    AtCommit m_atCommit;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};  // a byte written to [1] ends the thread
    int m_port = 0;
    QString m_error;
    std::thread m_thread;
    std::atomic<int> m_commitsSeen{0};
    mutable std::mutex m_answerMutex;
    mutable std::condition_variable m_answered;
    ServerAnswer m_answer = ServerAnswer::None;
};
