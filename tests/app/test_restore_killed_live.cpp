// A restoring program killed (SIGKILL) in the middle of the replay, with two programs on one
// database: this test's process is workstation B, the whole program logged in; workstation A
// is a second process of this executable (started with KV_RESTORING_WORKSTATION set, in a
// home folder and a temporary folder of its own), driven through its standard input, which
// restores a backup and is killed while the `mariadb` client replays it. The backup holds a
// pause between two of its tables, so the kill falls where the database is half replaced.
//
// Either the replay carries on alone to its end, or it is cut short as well (the client
// killed too). Either way B's saves are refused while the database is not whole; B's next
// action after the end tells it what became of the restore (restored, or put back as it
// was) and closes its windows; A, started again, says how its restore ended (and puts the
// safety backup back after a cut replay, before anyone logs in); every table of the
// database ends as the backup holds it or as it was before the restore; and no file of A's
// temporary folder holds the database password.
#include "admin/backup.h"
#include "app/main_menu.h"
#include "app/program_login.h"
#include "app/umain.h"
#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "core/restore_state.h"
#include "platform/data/db_query.h"
#include "platform/login/login_dialog.h"
#include "platform/widgets/action_boundary.h"
#include "session/koneksi_profile.h"
#include "session/u_pilih_cabang.h"
#include "tests/db/db_rows.h"
#include "tests/support/live_program.h"
#include "tests/support/named_child.h"
#include "tests/support/peer_program.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/test_profile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <signal.h>
#include <unistd.h>

namespace {

const char RestoringVariable[] = "KV_RESTORING_WORKSTATION";

// Workstation A: the program started (the restore it left behind concluded, then the login
// as the administrator on unit 001) in the home folder of KALVENDORA_HOME. It writes each
// box shown while starting ("box KIND TEXT"), then "ready". Commands:
//   restore FILE   "Restore Data " of the file, the confirmation answered "Ya"; "restoring"
//                  is written before it starts, the boxes and "end" after it
//   quit
class RestoringWorkstation : public QObject
{
public:
    bool start()
    {
        if (!LiveProgram::StartUpAsAdmin(m_window, QStringLiteral("001")))
            return false;
        m_window.show();
        PeerCommands::sayBoxes(m_answers);
        PeerCommands::say(QStringLiteral("ready"));
        return true;
    }

private:
    void run(const QString &line)
    {
        if (line.startsWith(QStringLiteral("restore "))) {
            const QString file = line.mid(8);
            m_answers.queueYa();
            PeerCommands::say(QStringLiteral("restoring"));
            RunAction([this, file] { RestoreDataFrom(&m_window, file); });
            PeerCommands::sayBoxes(m_answers);
            PeerCommands::say(QStringLiteral("end"));
        } else if (line == QStringLiteral("quit")) {
            QCoreApplication::exit(0);
        }
    }

    ScriptedAnswerer m_answers;
    TFMain m_window;
    ProgramLogin m_login{m_window};
    PeerCommands m_commands{[this](const QString &line) { run(line); }};
};

// The process of the given parent whose command is `name` (from /proc); 0 when none.
pid_t ChildNamed(pid_t parent, const QByteArray &name)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ..."; the command may hold blanks and parentheses.
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('(');
        const qsizetype close = text.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> after = text.mid(close + 2).split(' ');
        if (text.mid(open + 1, close - open - 1) == name && after.size() > 1 && after.at(1).toInt() == parent)
            return pid;
    }
    return 0;
}

// Whether the process still runs (an ended one that nobody reaped yet does not).
bool Running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z" && text.mid(close + 2, 1) != "X";
}

}  // namespace

class TestRestoreKilledLive : public QObject
{
    Q_OBJECT
    LiveProgram m_program;                        // workstation B
    std::unique_ptr<ScriptedAnswerer> m_answers;  // B's boxes
    std::unique_ptr<PeerProcess> m_restoring;
    int m_customer = 0;

    QString homeOfA() const { return m_program.homeFilePath(QStringLiteral("stasiun-a")); }
    QString tempOfA() const { return m_program.homeFilePath(QStringLiteral("stasiun-a-tmp")); }

    QStringList image()
    {
        DbRows rows(m_program.database().connection());
        return rows.databaseImage(TablesLeftOutOfBackups());
    }

    bool sql(const QString &statement)
    {
        QSqlQuery query(m_program.database().connection());
        return query.exec(statement);
    }

    QVariant value(const QString &statement)
    {
        QSqlQuery query(m_program.database().connection());
        return query.exec(statement) && query.next() ? query.value(0) : QVariant();
    }

    // Whether a statement of the replay waits in the backup's pause.
    bool replayPaused()
    {
        return value(QStringLiteral("select count(*) from information_schema.processlist "
                                    "where info like 'DO SLEEP(4)%'"))
                   .toInt()
            != 0;
    }

    bool restoreLockFree()
    {
        return value(QStringLiteral("select is_used_lock(left(concat('kalvendora.restore.', database()), 64)) is null"))
                   .toInt()
            == 1;
    }

    // Whether the server ended the replay's session: past its pause, its lock free.
    bool replaySessionEnded()
    {
        return !replayPaused()
            && value(QStringLiteral("select is_used_lock(left(concat('kalvendora.replay.', database()), 64)) is null"))
                   .toInt()
            == 1;
    }

    // Starts workstation A; its start's boxes.
    PeerAnswer startA()
    {
        m_restoring = std::make_unique<PeerProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(RestoringVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("KALVENDORA_HOME"), homeOfA());
        environment.insert(QStringLiteral("TMPDIR"), tempOfA());
        if (!m_restoring->start(environment))
            return {};
        return m_restoring->readAnswer({QStringLiteral("ready")});
    }

    void quitA()
    {
        if (m_restoring)
            m_restoring->quit();
    }

    // One save of B as its user makes it: the action's start, then a counted save.
    struct Save
    {
        bool ran = false;  // the action was not abandoned at its start
        bool saved = false;
        QStringList reasons;
        QList<RecordedBox> boxes;
    };
    Save saveOnB(const QString &name)
    {
        Save result;
        m_answers->clear();
        RunAction([&] {
            result.ran = true;
            CountedSave save(RequireKoneksi());
            result.saved = save.runWhole([&] {
                save.run([&] {
                    DbQuery insert(RequireKoneksi(),
                                   QStringLiteral("insert into sys_variables (tipe, nama) values ('UJI', :nama)"));
                    insert.bind(QStringLiteral("nama"), name);
                    insert.execute();
                });
            });
            result.reasons = save.reasons();
        });
        result.boxes = m_answers->boxes();
        return result;
    }

    // Files of A's temporary folder that hold the password.
    QStringList filesWithThePassword()
    {
        const QByteArray password = m_program.database().server().password.toUtf8();
        QStringList found;
        QDirIterator files(tempOfA(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(password))
                found << file.fileName();
        }
        return found;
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
        m_answers = std::make_unique<ScriptedAnswerer>();
        m_customer = value(QStringLiteral("select min(id) from ref_customer")).toInt();
        QVERIFY(m_customer > 0);
        QVERIFY(QDir().mkpath(homeOfA() + QStringLiteral("/config")));
        QVERIFY(QDir().mkpath(tempOfA()));
        QVERIFY(
            SaveProfilesFile(homeOfA() + QStringLiteral("/config/koneksi.vtd"), {TestProfile(m_program.database())}));
        QVERIFY(RunAction([] {}));  // B's first look at the restores only remembers
    }

    void cleanupTestCase()
    {
        quitA();
        m_answers.reset();
        m_program.stop();
    }

    void killedInTheMiddleOfTheReplay_data()
    {
        QTest::addColumn<bool>("replayCut");  // the client killed as well
        QTest::newRow("the replay carries on alone") << false;
        QTest::newRow("the replay is cut short too") << true;
    }

    void killedInTheMiddleOfTheReplay()
    {
        QFETCH(bool, replayCut);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).left(20);

        // The backup: the database as it stands, with a pause in its replay after the
        // customers and before the value lists.
        const QStringList backupImage = image();
        const QString backup = m_program.homeFilePath(QStringLiteral("dengan jeda %1.dbf").arg(replayCut));
        BackupDataTo(m_program.window(), backup);
        QByteArray text;
        {
            QFile file(backup);
            QVERIFY(file.open(QIODevice::ReadOnly));
            text = file.readAll();
        }
        const qsizetype valueLists = text.indexOf("DROP TABLE IF EXISTS `sys_variables`;");
        QVERIFY(valueLists > text.indexOf("DROP TABLE IF EXISTS `ref_customer`;"));
        text.insert(valueLists, "DO SLEEP(4);\n");
        {
            QFile file(backup);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write(text) == text.size());
        }

        // The database before the restore differs from the backup on both sides of the pause.
        QVERIFY(sql(QStringLiteral("update ref_customer set nama = 'Sebelum Restore' where id = %1").arg(m_customer)));
        QVERIFY(sql(
            QStringLiteral("insert into sys_variables (tipe, nama) values ('UJI', 'sebelum restore %1')").arg(tag)));
        const QStringList imageBefore = image();
        QVERIFY(imageBefore != backupImage);

        // B has a window open, read before the restore.
        MenuAction(m_program.window(), QStringLiteral("DataCustomer1"))->trigger();
        QCOMPARE(m_program.workArea()->subWindowList().size(), 1);

        // A restores; it is killed while the client waits in the pause of the replay.
        const PeerAnswer started = startA();
        QCOMPARE(started.last, QStringLiteral("ready"));
        QVERIFY(started.boxes.isEmpty());
        m_restoring->send(QStringLiteral("restore %1").arg(backup));
        QCOMPARE(m_restoring->readLine(), QStringLiteral("restoring"));
        pid_t client = 0;
        QElapsedTimer clock;
        clock.start();
        while ((client == 0 || !replayPaused()) && clock.elapsed() < 60000) {
            if (client == 0)
                client = ChildNamed(pid_t(m_restoring->process().processId()), "mariadb");
            QTest::qWait(20);
        }
        QVERIFY2(client != 0 && replayPaused(), "the replay did not reach its pause");
        m_restoring->process().kill();  // SIGKILL
        QVERIFY(m_restoring->process().waitForFinished());
        // The server ended the killed program's session, and the restore's lock with it (the
        // client does not hold the program's connection open).
        clock.restart();
        while (!restoreLockFree() && clock.elapsed() < 60000)
            QTest::qWait(20);
        QVERIFY(restoreLockFree());
        QVERIFY(replayPaused());  // the replay goes on without the program's session
        if (replayCut) {
            QCOMPARE(::kill(client, SIGKILL), 0);
            // The server ends the client's session when it next speaks to it, after the pause.
            clock.restart();
            while (!replaySessionEnded() && clock.elapsed() < 60000)
                QTest::qWait(50);
            QVERIFY(replaySessionEnded());
        }

        // The database is not whole: B's save is refused and writes nothing.
        const Save during = saveOnB(QStringLiteral("selama restore %1").arg(tag));
        QVERIFY(during.ran);
        QVERIFY(!during.saved);
        QCOMPARE(during.reasons.size(), 1);
        if (replayCut) {
            QCOMPARE(during.reasons.first(), RestoreCutText(RestoreWorkstationName()));
        } else {
            QCOMPARE(during.reasons.first(), RestoreRunningText());
            QVERIFY(Running(client));  // it was killed in the middle indeed
        }

        // The replay, on its own, comes to its end; or A, started again, puts the safety
        // backup back before its login.
        clock.restart();
        while (Running(client) && clock.elapsed() < 60000)
            QTest::qWait(50);
        QVERIFY(!Running(client));
        const PeerAnswer restarted = startA();
        QCOMPARE(restarted.last, QStringLiteral("ready"));
        QCOMPARE(restarted.boxes.size(), 1);
        QCOMPARE(restarted.boxes.first().kind, BoxKind::Informasi);
        const QString safetyFile = ReadRestoreRecord(RequireKoneksi()).safetyFile;
        QCOMPARE(restarted.boxes.first().text,
                 InterruptedRestoreText(replayCut ? InterruptedRestoreEnd::PutBack : InterruptedRestoreEnd::Restored,
                                        backup, safetyFile));
        quitA();

        // Every table as the backup holds it, or as it was.
        QCOMPARE(image(), replayCut ? imageBefore : backupImage);

        // B's next action tells it once what became of the restore and closes its window.
        const Save told = saveOnB(QStringLiteral("sesudah restore %1").arg(tag));
        QVERIFY(!told.ran);
        QCOMPARE(told.boxes.size(), 1);
        QCOMPARE(told.boxes.first().kind, BoxKind::Informasi);
        QCOMPARE(told.boxes.first().text, replayCut ? PutBackElsewhereText() : RestoredElsewhereText());
        QTest::qWait(50);  // the closed window goes with the event loop
        QCOMPARE(m_program.workArea()->subWindowList().size(), 0);
        const Save after = saveOnB(QStringLiteral("sesudah diberi tahu %1").arg(tag));
        QVERIFY(after.ran);
        QVERIFY2(after.saved, qPrintable(after.reasons.join(u'\n')));
        QVERIFY(sql(QStringLiteral("delete from sys_variables where tipe = 'UJI'")));

        // No option file with the password stayed behind the killed program.
        QCOMPARE(filesWithThePassword(), QStringList());
    }
};

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(RestoringVariable)) {
        RestoringWorkstation workstation;
        if (!workstation.start())
            return 2;
        return QApplication::exec();
    }
    TestRestoreKilledLive test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_restore_killed_live.moc"
