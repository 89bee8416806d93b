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
#include "tests/support/peer_program.h"
#include "tests/support/scripted_answerer.h"
#include "ticketing/u_edit_customer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

const char PeerVariable[] = "KV_PEER_WORKSTATION";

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
        if (!LiveProgram::StartUpAsAdmin(m_window, QStringLiteral("001")))
            return false;
        m_window.show();
        m_answers.clear();
        PeerCommands::say(QStringLiteral("ready"));
        return true;
    }

private:
    // What the user was shown and what is open, once the events the command left queued
    // (a window's close waiting behind its dialog) have run.
    void report()
    {
        QTimer::singleShot(200, this, [this] {
            PeerCommands::sayBoxes(m_answers);
            PeerCommands::say(QStringLiteral("dialog\t") + (m_dialog && m_dialog->isVisible() ? "open" : "closed"));
            PeerCommands::say(
                QStringLiteral("windows\t%1").arg(NamedChild<QMdiArea>(m_window, "workArea")->subWindowList().size()));
            PeerCommands::say(QStringLiteral("end"));
        });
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
    PeerCommands m_commands{[this](const QString &line) { run(line); }};
    QPointer<TFEditCustomer> m_dialog;
};

// B's answer to one command.
struct StateOfB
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
    PeerProcess m_peer;     // workstation B
    int m_customer = 0;
    QString m_nameAtBackup;

    QString customerName()
    {
        QSqlQuery query(m_program.database().connection());
        query.prepare(QStringLiteral("select nama from ref_customer where id = ?"));
        query.addBindValue(m_customer);
        return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("(not read)");
    }

    // Sends the command and reads B's answer.
    StateOfB ask(const QString &command)
    {
        m_peer.send(command);
        const PeerAnswer answer = m_peer.readAnswer({QStringLiteral("end")});
        StateOfB state;
        state.boxes = answer.boxes;
        state.complete = answer.complete();
        state.dialogOpen = answer.valueOf(QStringLiteral("dialog")) == QStringLiteral("open");
        state.windows = answer.complete() ? answer.valueOf(QStringLiteral("windows")).toInt() : -1;
        return state;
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
        QVERIFY2(m_peer.start(environment), qPrintable(m_peer.process().errorString()));
        QCOMPARE(m_peer.readLine(), QStringLiteral("ready"));
    }

    void cleanupTestCase()
    {
        m_peer.quit();
        m_program.stop();
    }

    void theOtherWorkstationIsRefusedDuringTheRestoreAndToldOnceAfterIt()
    {
        const QString backup = m_program.homeFilePath(QStringLiteral("pagi.dbf"));
        BackupDataTo(m_program.window(), backup);
        QVERIFY(QFile::exists(backup));

        StateOfB answer = ask(QStringLiteral("open-list"));
        QVERIFY(answer.complete);
        QCOMPARE(answer.windows, 1);
        answer = ask(QStringLiteral("edit %1 Nama Selama Restore").arg(m_customer));
        QVERIFY(answer.complete);
        QVERIFY(answer.dialogOpen);
        QVERIFY(answer.boxes.isEmpty());

        // While A restores (it holds the restore's lock; the replay's tool is waited for with
        // the event loop turning), B saves once.
        StateOfB duringRestore;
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
