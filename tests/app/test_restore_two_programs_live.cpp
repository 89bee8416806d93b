// A restore seen from another workstation, with two programs on one database: this test's
// process is workstation A, which restores; a second process of the same executable
// (started with KV_PEER_WORKSTATION set) is workstation B, the whole program logged in on
// the same database, driven through its standard input one command a line and answering
// on its standard output what its user was shown.
//
// B edits a customer in its dialog; A restores a backup; B saves while the replay runs and
// is refused with the plain message, writing nothing. B's next save is its first action
// after the restore: it is told once that the database was restored, its dialog and its
// windows close, and nothing is written over the restored row. Opened again, the customer
// is read from the restored book and saves.
#include "admin/backup.h"
#include "app/main_menu.h"
#include "app/program_login.h"
#include "app/umain.h"
#include "core/restore_state.h"
#include "platform/login/login_dialog.h"
#include "platform/widgets/action_boundary.h"
#include "session/u_pilih_cabang.h"
#include "tests/support/live_program.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "ticketing/u_edit_customer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

const char PeerVariable[] = "KV_PEER_WORKSTATION";

// A text on one line of the conversation: its line breaks written as "\r" and "\n".
QString OneLine(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"));
}

// Workstation B: the program logged in as the administrator on unit 001, through the
// profiles file of KALVENDORA_HOME that workstation A wrote. Its message boxes are recorded
// (none waits for an answer); its dialogs run their real modal loops. Commands:
//   open-list         Data Customer from the menu
//   edit ID NAME      the customer's dialog opened from the list (its own modal loop),
//                     the name typed, not saved
//   save              the dialog's Save button
//   quit
// After each command it writes what it showed since the last one ("box KIND TEXT"),
// whether the customer's dialog is open ("dialog open|closed"), the number of its child
// windows ("windows N") and "end".
class PeerWorkstation : public QObject
{
public:
    bool start()
    {
        {
            ScriptedDialogs login;
            login.expect<TFLogin>([](TFLogin *dialog) { LiveProgram::LogInAsAdmin(*dialog); });
            login.expect<TFPilihCabang>(
                [](TFPilihCabang *picker) { QVERIFY(LiveProgram::ChooseUnit(*picker, QStringLiteral("001"))); });
            if (!m_window.startUp() || !login.allDone())
                return false;
        }
        m_window.show();
        connect(&m_input, &QSocketNotifier::activated, this, &PeerWorkstation::readInput);
        m_answers.clear();
        say(QStringLiteral("ready"));
        return true;
    }

private:
    void say(const QString &line)
    {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }

    // What the user was shown and what is open, once the events the command left queued
    // (a window's close waiting behind its dialog) have run.
    void report()
    {
        QTimer::singleShot(200, this, [this] {
            for (const RecordedBox &box : m_answers.boxes())
                say(QStringLiteral("box\t%1\t%2").arg(int(box.kind)).arg(OneLine(box.text)));
            m_answers.clear();
            say(QStringLiteral("dialog\t") + (m_dialog && m_dialog->isVisible() ? "open" : "closed"));
            say(QStringLiteral("windows\t%1").arg(NamedChild<QMdiArea>(m_window, "workArea")->subWindowList().size()));
            say(QStringLiteral("end"));
        });
    }

    void readInput()
    {
        char chunk[512];
        const ssize_t read = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (read <= 0) {  // workstation A is gone
            m_input.setEnabled(false);
            QCoreApplication::exit(1);
            return;
        }
        m_pending.append(chunk, read);
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
            // The command runs after this handler: a dialog's modal loop must not run
            // inside the reading of the input.
            QTimer::singleShot(0, this, [this, line] { run(line); });
        }
    }

    void run(const QString &line)
    {
        const QStringList words = line.split(u' ');
        const QString command = words.value(0);
        if (command == QStringLiteral("open-list")) {
            MenuAction(&m_window, QStringLiteral("DataCustomer1"))->trigger();
            report();
        } else if (command == QStringLiteral("edit")) {
            const int id = words.value(1).toInt();
            const QString name = words.mid(2).join(u' ');
            // Once the dialog shows: the name typed, and the state told.
            QTimer::singleShot(0, this, [this, name] {
                m_dialog = qobject_cast<TFEditCustomer *>(QApplication::activeModalWidget());
                if (m_dialog)
                    NamedChild<QLineEdit>(*m_dialog, "eNama")->setText(name);
                report();
            });
            RunAction([id] { EditCustomer(id); });
        } else if (command == QStringLiteral("save")) {
            if (m_dialog)
                NamedChild<QPushButton>(*m_dialog, "btnSave")->click();
            report();
        } else if (command == QStringLiteral("quit")) {
            QCoreApplication::exit(0);
        }
    }

    ScriptedAnswerer m_answers;
    TFMain m_window;
    ProgramLogin m_login{m_window};
    QSocketNotifier m_input{STDIN_FILENO, QSocketNotifier::Read};
    QByteArray m_pending;
    QPointer<TFEditCustomer> m_dialog;
};

// B's answer to one command.
struct PeerAnswer
{
    QList<RecordedBox> boxes;
    bool dialogOpen = false;
    int windows = -1;
    bool complete = false;  // "end" came
};

}  // namespace

class TestRestoreTwoProgramsLive : public QObject
{
    Q_OBJECT
    LiveProgram m_program;  // workstation A
    QProcess m_peer;        // workstation B
    int m_customer = 0;
    QString m_nameAtBackup;

    QString customerName()
    {
        QSqlQuery query(m_program.database().connection());
        query.prepare(QStringLiteral("select nama from ref_customer where id = ?"));
        query.addBindValue(m_customer);
        return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("(not read)");
    }

    QString readPeerLine()
    {
        while (!m_peer.canReadLine())
            if (!m_peer.waitForReadyRead(60000))
                return {};
        return QString::fromUtf8(m_peer.readLine()).chopped(1);
    }

    // Sends the command and reads B's answer (blocking: B is another process).
    PeerAnswer ask(const QString &command)
    {
        m_peer.write(command.toUtf8() + '\n');
        m_peer.waitForBytesWritten();
        PeerAnswer answer;
        for (QString line = readPeerLine(); !line.isNull(); line = readPeerLine()) {
            const QStringList parts = line.split(u'\t');
            if (parts.first() == QStringLiteral("end")) {
                answer.complete = true;
                break;
            }
            if (parts.first() == QStringLiteral("box") && parts.size() == 3) {
                QString text = parts.at(2);
                text.replace(QStringLiteral("\\r"), QStringLiteral("\r"))
                    .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
                    .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
                answer.boxes.append({BoxKind(parts.at(1).toInt()), QString(), text});
            } else if (parts.first() == QStringLiteral("dialog")) {
                answer.dialogOpen = parts.value(1) == QStringLiteral("open");
            } else if (parts.first() == QStringLiteral("windows")) {
                answer.windows = parts.value(1).toInt();
            }
        }
        return answer;
    }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_program.database());
        QVERIFY2(m_program.prepare([](QDialog &dialog) {
            if (auto *login = qobject_cast<TFLogin *>(&dialog))
                LiveProgram::LogInAsAdmin(*login);
            else if (auto *picker = qobject_cast<TFPilihCabang *>(&dialog))
                QVERIFY(LiveProgram::ChooseUnit(*picker, QStringLiteral("001")));
        }),
                 qPrintable(m_program.errorText()));
        QVERIFY2(m_program.start(), qPrintable(m_program.errorText()));

        QSqlQuery first(m_program.database().connection());
        QVERIFY(first.exec(QStringLiteral("select id, nama from ref_customer order by id limit 1")) && first.next());
        m_customer = first.value(0).toInt();
        m_nameAtBackup = first.value(1).toString();

        // Workstation B: this executable again, on the same home folder and database.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(PeerVariable), QStringLiteral("1"));
        m_peer.setProcessEnvironment(environment);
        m_peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_peer.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(m_peer.waitForStarted(), qPrintable(m_peer.errorString()));
        QCOMPARE(readPeerLine(), QStringLiteral("ready"));
    }

    void cleanupTestCase()
    {
        if (m_peer.state() != QProcess::NotRunning) {
            m_peer.write("quit\n");
            if (!m_peer.waitForFinished(30000))
                m_peer.kill();
        }
        m_program.stop();
    }

    void theOtherWorkstationIsRefusedDuringTheRestoreAndToldOnceAfterIt()
    {
        const QString backup = m_program.homeFilePath(QStringLiteral("pagi.dbf"));
        BackupDataTo(m_program.window(), backup);
        QVERIFY(QFile::exists(backup));

        PeerAnswer answer = ask(QStringLiteral("open-list"));
        QVERIFY(answer.complete);
        QCOMPARE(answer.windows, 1);
        answer = ask(QStringLiteral("edit %1 Nama Selama Restore").arg(m_customer));
        QVERIFY(answer.complete);
        QVERIFY(answer.dialogOpen);
        QVERIFY(answer.boxes.isEmpty());

        // While A restores (it holds the restore's lock; the replay's tool is waited for with
        // the event loop turning), B saves once.
        PeerAnswer duringRestore;
        bool asked = false;
        QTimer saver;
        saver.setInterval(20);
        connect(&saver, &QTimer::timeout, this, [&] {
            if (asked)
                return;
            QSqlQuery held(m_program.database().connection());
            if (!held.exec(QStringLiteral("select is_used_lock(left(concat('kalvendora.restore.', database()), 64)) "
                                          "is not null"))
                || !held.next() || held.value(0).toInt() == 0)
                return;
            asked = true;
            duringRestore = ask(QStringLiteral("save"));
        });
        saver.start();
        RestoreDataFrom(m_program.window(), backup);
        saver.stop();
        QVERIFY(asked);
        QVERIFY(duringRestore.complete);
        QCOMPARE(duringRestore.boxes.size(), 1);
        QCOMPARE(duringRestore.boxes.first().kind, BoxKind::Error);
        QCOMPARE(duringRestore.boxes.first().text,
                 QStringLiteral("Error. Data customer gagal disimpan.\r") + RestoreRunningText());
        QVERIFY(duringRestore.dialogOpen);  // what B typed is still there to save later
        QVERIFY(m_program.errors().isEmpty());
        QCOMPARE(customerName(), m_nameAtBackup);

        // B's next action, the same save again: told once, its dialog and windows closed,
        // nothing written over the restored row.
        answer = ask(QStringLiteral("save"));
        QVERIFY(answer.complete);
        QCOMPARE(answer.boxes.size(), 1);
        QCOMPARE(answer.boxes.first().kind, BoxKind::Informasi);
        QCOMPARE(answer.boxes.first().text, RestoredElsewhereText());
        QVERIFY(!answer.dialogOpen);
        QCOMPARE(answer.windows, 0);
        QCOMPARE(customerName(), m_nameAtBackup);

        // Opened again, the customer is read from the restored book and saves; B is not
        // told of the restore a second time.
        QCOMPARE(ask(QStringLiteral("open-list")).windows, 1);
        answer = ask(QStringLiteral("edit %1 Nama Sesudah Restore").arg(m_customer));
        QVERIFY(answer.dialogOpen);
        QVERIFY(answer.boxes.isEmpty());
        answer = ask(QStringLiteral("save"));
        QCOMPARE(answer.boxes.size(), 1);
        QCOMPARE(answer.boxes.first().kind, BoxKind::Informasi);
        QCOMPARE(answer.boxes.first().text, QStringLiteral("Data customer telah disimpan."));
        QCOMPARE(customerName(), QStringLiteral("Nama Sesudah Restore"));
    }
};

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(PeerVariable)) {
        PeerWorkstation peer;
        if (!peer.start())
            return 2;
        return QApplication::exec();
    }
    TestRestoreTwoProgramsLive test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_restore_two_programs_live.moc"
