// A server that stops answering (its process stopped with SIGSTOP, as a hung server or a
// dead network link looks to the program): a private server of this test, started with
// scripts/dev-db. The statement waits as long as the connection's timeout and then fails
// with the plain message, as a lost connection does; meanwhile the program repaints and
// its timers run; nothing of a transaction cut so is written; once the server answers
// again, the next action opens the connection again and works. A wait of more than two
// seconds shows the notice with which the user can end the program at once (a second
// process of this executable is that program, started with KV_WAITING_PROGRAM set).
#include "core/records/sql_utils.h"
#include "core/restore_state.h"
#include "platform/data/error_text.h"
#include "platform/data/statement_waiter.h"
#include "platform/data/transaction.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/server_wait_notice.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/shared_sql.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

#include <sys/types.h>

namespace {

// A window that asks to be painted again every 50 ms and counts how often it was.
class PaintCounter : public QWidget
{
public:
    PaintCounter()
    {
        resize(200, 100);
        connect(&m_redraw, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        m_redraw.start(50);
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }

private:
    QTimer m_redraw;
};

// Runs at the end of its scope, however the test ends.
struct AtEnd
{
    std::function<void()> run;
    ~AtEnd() { run(); }
};

const char WaitingProgramVariable[] = "KV_WAITING_PROGRAM";

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);  // the program may end without flushing
}

// The waiting program: connected with the settings the test passes in its environment
// (server|port|user|password|database), it says "connected", waits for a line, then reads
// from the server, which the test has stopped meanwhile. When the notice shows it says
// what the notice says, and presses "Tutup Program"; every box is said and answered "Ya".
// When the statement ends instead, it says so and ends with 10.
int RunWaitingProgram()
{
    const QStringList parts = qEnvironmentVariable(WaitingProgramVariable).split(u'|');
    ConnectionSettings settings;
    settings.server = parts.value(0);
    settings.port = parts.value(1).toInt();
    settings.user = parts.value(2);
    settings.password = parts.value(3);
    settings.database = parts.value(4);
    settings.serverTimeoutSeconds = 60;
    InstallServerWaitNotice();
    SetMessageBoxAnswerer([](BoxKind, const QString &, const QString &text) {
        say(QStringLiteral("box\t") + QString(text).replace(u'\r', u' '));
        return mrYa;
    });
    DbConnection own;
    own.open(settings);
    say(QStringLiteral("connected"));
    std::string go;
    std::getline(std::cin, go);

    QElapsedTimer clock;
    clock.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QStringLiteral("ServerWaitNotice") || !window->isVisible())
                continue;
            look.stop();
            if (qEnvironmentVariableIsSet("KV_SHOT_DIR"))  // to look at it
                window->grab().save(qEnvironmentVariable("KV_SHOT_DIR") + QStringLiteral("/server_wait_notice.png"));
            say(QStringLiteral("notice\t%1\t%2\t%3")
                    .arg(clock.elapsed())
                    .arg(window->isModal() ? QStringLiteral("modal") : QStringLiteral("modeless"))
                    .arg(window->findChild<QLabel *>(QStringLiteral("lblMenunggu"))->text().replace(u'\n', u' ')));
            window->findChild<QPushButton *>(QStringLiteral("btnTutupProgram"))->click();
        }
    });
    look.start(50);
    try {
        DbQuery(own, QStringLiteral("select version()")).open();
        say(QStringLiteral("answered"));
    } catch (const DbError &error) {
        say(QStringLiteral("failed\t") + QString::fromUtf8(error.what()));
    }
    return 10;
}

}  // namespace

class TestServerTimeoutLive : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_dir;
    ConnectionSettings m_settings;
    pid_t m_server = 0;

    bool devDb(const QString &command)
    {
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral(KV_SOURCE_DIR "/scripts/dev-db"), command, m_dir});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qWarning().noquote() << "dev-db" << command << "failed:" << p.errorString() << p.readAllStandardOutput()
                                 << p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // The connection as the program's own: opened again from these settings, shared, and
    // the given action start before every action; until the returned value goes.
    AtEnd useAsProgramConnection(DbConnection &connection, std::function<void()> actionStart)
    {
        connection.setReopenSource([this] { return std::optional<ConnectionSettings>(m_settings); });
        SetKoneksi(&connection);
        SetActionStart(std::move(actionStart));
        return AtEnd{[] {
            SetKoneksi(nullptr);
            SetActionStart({});
        }};
    }

    // Rows of the table as a session of its own sees them, committed ones only.
    int committedRows()
    {
        DbConnection look;
        look.open(m_settings);
        DbQuery q(look, QStringLiteral("select count(*) from t"));
        q.open();
        return q.value(0).toInt();
    }

    // The sessions of the account besides the asking one.
    int otherSessions()
    {
        DbConnection look;
        look.open(m_settings);
        DbQuery q(look,
                  QStringLiteral(
                      "select count(*) from information_schema.processlist "
                      "where user = substring_index(user(), '@', 1) and id <> connection_id() and db = database()"));
        q.open();
        return q.value(0).toInt();
    }

    // Stops the server and waits until every thread of it has stopped: the signal reaches
    // the threads one by one, and a statement sent before the last one stopped could still
    // be answered (seen on a loaded machine).
    bool stopServer()
    {
        if (::kill(m_server, SIGSTOP) != 0)
            return false;
        QElapsedTimer clock;
        clock.start();
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(m_server));
        while (clock.elapsed() < 10000) {
            bool allStopped = true;
            for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
                if (!stat.open(QIODevice::ReadOnly))
                    continue;  // a thread that ended meanwhile
                // The state follows the command name in parentheses: "pid (name) T ...".
                const QByteArray text = stat.readAll();
                const qsizetype close = text.lastIndexOf(')');
                if (close < 0 || close + 2 >= text.size() || text.at(close + 2) != 'T')
                    allStopped = false;
            }
            if (allStopped)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        m_dir = m_work.filePath(QStringLiteral("db"));
        QVERIFY(devDb(QStringLiteral("start")));
        QFile env(m_dir + QStringLiteral("/server.env"));
        QVERIFY(env.open(QIODevice::ReadOnly));
        for (const QByteArray &line : env.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).remove(QStringLiteral("export "));
            const QString value = text.section(u'=', 1);
            if (text.startsWith(QLatin1String("KV_TEST_DB_HOST=")))
                m_settings.server = value;
            else if (text.startsWith(QLatin1String("KV_TEST_DB_PORT=")))
                m_settings.port = value.toInt();
            else if (text.startsWith(QLatin1String("KV_TEST_DB_USER=")))
                m_settings.user = value;
            else if (text.startsWith(QLatin1String("KV_TEST_DB_PASSWORD=")))
                m_settings.password = value;
        }
        QFile pid(m_dir + QStringLiteral("/mysqld.pid"));
        QVERIFY(pid.open(QIODevice::ReadOnly));
        m_server = static_cast<pid_t>(pid.readAll().trimmed().toLongLong());
        QVERIFY(m_server > 0);

        m_settings.database = QStringLiteral("information_schema");
        DbConnection setUp;
        setUp.open(m_settings);
        DbQuery(setUp, QStringLiteral("create database if not exists kvtest_timeout")).execute();
        m_settings.database = QStringLiteral("kvtest_timeout");
        m_settings.connectTimeoutSeconds = 3;
        m_settings.serverTimeoutSeconds = 4;
        DbConnection table;
        table.open(m_settings);
        DbQuery(table,
                QStringLiteral("create table if not exists t (id int auto_increment primary key, nama "
                               "varchar(20)) engine=InnoDB"))
            .execute();
        // The row every action start of the program looks at for a restore made elsewhere.
        DbQuery(table,
                QStringLiteral("create table if not exists sys_restore (id tinyint primary key, generation "
                               "bigint not null default 0, dipulihkan datetime null) engine=InnoDB"))
            .execute();
        DbQuery(table, QStringLiteral("insert ignore into sys_restore (id, generation) values (1, 0)")).execute();
    }
    void cleanupTestCase()
    {
        if (m_server > 0)
            ::kill(m_server, SIGCONT);
        devDb(QStringLiteral("stop"));
    }

    void aStoppedServerEndsTheActionWithinTheTimeoutWhileTheProgramRepaints()
    {
        ScriptedAnswerer answers;
        DbConnection own;
        own.open(m_settings);
        const AtEnd restore = useAsProgramConnection(own, ReopenLostKoneksi);
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto serverVersion = [] { SharedValue(QStringLiteral("select version()")); };
        QVERIFY(RunAction(serverVersion));

        QVERIFY(stopServer());
        AtEnd resume{[this] { ::kill(m_server, SIGCONT); }};
        const int paintsBefore = window.paints;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!RunAction(serverVersion));
        const qint64 waited = clock.elapsed();
        const int paintsDuring = window.paints - paintsBefore;
        qInfo() << "waited" << waited << "ms for a timeout of" << m_settings.serverTimeoutSeconds << "s;"
                << paintsDuring << "paints meanwhile";
        QVERIFY2(waited >= (m_settings.serverTimeoutSeconds - 1) * 1000, qPrintable(QString::number(waited)));
        QVERIFY2(waited <= (m_settings.serverTimeoutSeconds + 2) * 1000, qPrintable(QString::number(waited)));
        QVERIFY2(paintsDuring >= 10, qPrintable(QString::number(paintsDuring)));  // about 20 per second
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, ErrorTexts::serverNoAnswer());
        QVERIFY(own.isLost());

        ::kill(m_server, SIGCONT);
        QVERIFY(RunAction(serverVersion));  // opened again
        QCOMPARE(answers.count(), 1);
    }

    // The server stops before the user saves: the program's action start (the look for a
    // restore made elsewhere) is what waits the whole timeout, and the user reads the
    // timeout's text, not a lost connection. The server still silent, the next save waits
    // for the connect to give up (the windows repainting meanwhile) and says the same.
    // Once the server answers again, the save goes through.
    void aServerSilentBeforeTheActionIsReportedWithTheTimeoutsText()
    {
        ScriptedAnswerer answers;
        DbConnection own;
        own.open(m_settings);
        const AtEnd restore = useAsProgramConnection(own, ProgramActionStart);
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto save = [] {
            TransactionGuard transaction(RequireKoneksi().transactions());
            DbQuery(RequireKoneksi(), QStringLiteral("insert into t (nama) values ('disimpan')")).execute();
            transaction.commit();
        };
        QVERIFY(RunAction(save));
        const int before = committedRows();

        QVERIFY(stopServer());
        AtEnd resume{[this] { ::kill(m_server, SIGCONT); }};
        QVERIFY(!RunAction(save));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, ErrorTexts::serverNoAnswer());

        const int paintsBefore = window.paints;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!RunAction(save));
        const qint64 waited = clock.elapsed();
        const int paintsDuring = window.paints - paintsBefore;
        qInfo() << "the reconnect waited" << waited << "ms;" << paintsDuring << "paints meanwhile";
        QVERIFY2(waited >= (m_settings.connectTimeoutSeconds - 1) * 1000, qPrintable(QString::number(waited)));
        QVERIFY2(paintsDuring >= 10, qPrintable(QString::number(paintsDuring)));  // about 20 per second
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.last().text, ErrorTexts::serverNoAnswer());

        ::kill(m_server, SIGCONT);
        QVERIFY(RunAction(save));
        QCOMPARE(answers.count(), 2);
        QCOMPARE(committedRows(), before + 1);
    }

    // The notice says what the statement waits for: a server that does not answer, or a
    // row that another workstation's save holds while the server answers.
    void theNoticeSaysWhatTheStatementWaitsFor_data()
    {
        QTest::addColumn<bool>("serverStopped");
        QTest::addColumn<QString>("noticeStart");
        QTest::newRow("the server stopped")
            << true << QStringLiteral("Server database belum menjawab (sudah 2 detik).");
        QTest::newRow("a row held by another save")
            << false << QStringLiteral("Menunggu workstation lain selesai menyimpan data (sudah 2 detik).");
    }
    void theNoticeSaysWhatTheStatementWaitsFor()
    {
        QFETCH(bool, serverStopped);
        QFETCH(QString, noticeStart);
        DbConnection own;
        own.open(m_settings);
        own.setReopenSource([this] { return std::optional<ConnectionSettings>(m_settings); });
        DbConnection other;  // another workstation, saving
        other.open(m_settings);
        DbQuery add(other, QStringLiteral("insert into t (nama) values ('dipegang')"));
        add.execute();
        const qint64 row = add.lastInsertId();
        InstallServerWaitNotice();
        AtEnd noNotice{[] { StatementWaiter::setLongWaitNotice({}); }};

        other.transactions().begin();
        DbQuery hold(other, QStringLiteral("select id from t where id = :id for update"));
        hold.bind(QStringLiteral("id"), row);
        hold.open();
        hold.close();
        AtEnd resume{[this] { ::kill(m_server, SIGCONT); }};
        if (serverStopped) {
            other.transactions().rollback();
            QVERIFY(stopServer());
        }

        // When the notice shows, its text is read and what was waited for ends.
        QString said;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->objectName() != QStringLiteral("ServerWaitNotice") || !window->isVisible())
                    continue;
                look.stop();
                said = window->findChild<QLabel *>(QStringLiteral("lblMenunggu"))->text();
                if (qEnvironmentVariableIsSet("KV_SHOT_DIR"))  // to look at it
                    window->grab().save(qEnvironmentVariable("KV_SHOT_DIR")
                                        + QStringLiteral("/server_wait_notice_%1.png").arg(QTest::currentDataTag()));
                if (serverStopped)
                    ::kill(m_server, SIGCONT);
                else
                    other.transactions().rollback();
            }
        });
        look.start(50);
        DbQuery change(own, QStringLiteral("update t set nama = 'diubah' where id = :id"));
        change.bind(QStringLiteral("id"), row);
        change.execute();
        qInfo().noquote() << "the notice said:" << said;
        QVERIFY2(said.startsWith(noticeStart), qPrintable(said));
        QCOMPARE(change.rowsAffected(), 1);
    }

    // Statements of a transaction went through, then the server stopped answering: the
    // transaction ends with the connection, and none of its rows is written.
    void aTransactionCutByTheTimeoutWritesNothing()
    {
        DbConnection own;
        own.open(m_settings);
        const int before = committedRows();
        {
            TransactionGuard save(own.transactions());
            DbQuery(own, QStringLiteral("insert into t (nama) values ('pertama')")).execute();
            QVERIFY(stopServer());
            AtEnd resume{[this] { ::kill(m_server, SIGCONT); }};
            try {
                DbQuery(own, QStringLiteral("insert into t (nama) values ('kedua')")).execute();
                QFAIL("the statement went through on a stopped server");
            } catch (const DbError &error) {
                QCOMPARE(error.code(), ServerNoAnswerCode);
                QVERIFY(IsConnectionLost(error));
            }
            QString failure;
            QVERIFY(!save.commit(&failure));
            QVERIFY(!own.transactions().commitInDoubt());  // the COMMIT was never sent
        }
        // The server, answering again, ends the cut session and undoes its transaction.
        QTRY_COMPARE_WITH_TIMEOUT(otherSessions(), 0, 20000);
        QCOMPARE(committedRows(), before);
    }

    // A program waiting for the stopped server shows the notice after two seconds, and the
    // user ends it there, long before the connection's timeout (60 s in that program).
    void theUserEndsAProgramThatWaitsThroughTheNotice()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(WaitingProgramVariable),
                           QStringList{m_settings.server, QString::number(m_settings.port), m_settings.user,
                                       m_settings.password, m_settings.database}
                               .join(u'|'));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        AtEnd endProgram{[&program] {
            if (program.state() != QProcess::NotRunning)
                program.kill();
            program.waitForFinished();
        }};
        while (!program.canReadLine())
            QVERIFY(program.waitForReadyRead(30000));
        QCOMPARE(program.readLine(), QByteArray("connected\n"));

        QVERIFY(stopServer());
        AtEnd resume{[this] { ::kill(m_server, SIGCONT); }};
        QElapsedTimer clock;
        clock.start();
        program.write("go\n");
        QVERIFY(program.waitForFinished(40000));
        const qint64 ran = clock.elapsed();
        const QStringList said = QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        qInfo() << "the program ended after" << ran << "ms:" << said;
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(ran < 20000, qPrintable(QString::number(ran)));
        QCOMPARE(said.size(), 2);
        const QStringList notice = said.at(0).split(u'\t');
        QCOMPARE(notice.value(0), QStringLiteral("notice"));
        QVERIFY2(notice.value(1).toInt() >= 1900, qPrintable(said.at(0)));
        QCOMPARE(notice.value(2), QStringLiteral("modal"));
        QVERIFY2(notice.value(3).startsWith(QStringLiteral("Server database belum menjawab (sudah 2 detik).")),
                 qPrintable(said.at(0)));
        QCOMPARE(said.at(1),
                 QStringLiteral("box\tTutup program tanpa menunggu server database? "
                                "Data yang sedang disimpan saat ini mungkin tidak tersimpan. "
                                "Periksa kembali setelah program dibuka lagi."));

        // Answering again, the server ends the gone program's session.
        ::kill(m_server, SIGCONT);
        QTRY_COMPARE_WITH_TIMEOUT(otherSessions(), 0, 20000);
    }
};

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(WaitingProgramVariable))
        return RunWaitingProgram();
    TestServerTimeoutLive test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_server_timeout_live.moc"
