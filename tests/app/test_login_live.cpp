// The program's login on the private server, as main() puts it together: the first
// login sets up the administrator from the setting, the unit picker follows and the
// status bar shows the session; log off drops only this session's work tables, gives a
// new token and stops when a child window refuses to close; cancelling the login or the
// unit choice ends the program; the screen lock ends it unless unlocked.
#include "app/main_menu.h"
#include "app/program_login.h"
#include "app/summary_panel.h"
#include "app/umain.h"
#include "core/file_utils.h"
#include "core/main_frame.h"
#include "core/records/app_paths.h"
#include "core/records/sql_utils.h"
#include "platform/login/login_dialog.h"
#include "platform/login/password_hash.h"
#include "platform/widgets/elided_label.h"
#include "platform/widgets/window_bar.h"
#include "session/koneksi_profile.h"
#include "session/session_state.h"
#include "session/u_pilih_cabang.h"
#include "session/u_screen_locker.h"
#include "tests/support/live_program.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"
#include "tests/support/test_profile.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace {

class RefusingChild : public QWidget
{
public:
    bool refuses = true;

protected:
    void closeEvent(QCloseEvent *event) override { refuses ? event->ignore() : event->accept(); }
};

void enter(ScriptedDialogs &driver, const QString &login, const QString &password)
{
    driver.expect<TFLogin>([login, password](TFLogin *dialog) {
        dialog->loginEdit()->setText(login);
        dialog->passwordEdit()->setText(password);
        dialog->okClicked();
    });
}

void pick(ScriptedDialogs &driver, const QString &code)
{
    driver.expect<TFPilihCabang>([code](TFPilihCabang *picker) { QVERIFY(LiveProgram::ChooseUnit(*picker, code)); });
}

// The panel's whole text (an elided panel shows it cut on a narrow window).
QString label(const TFMain &window, const char *name)
{
    const QLabel *panel = window.findChild<QLabel *>(QString::fromLatin1(name));
    if (const auto *elided = qobject_cast<const ElidedLabel *>(panel))
        return elided->fullText();
    return panel->text();
}

bool tableExists(const QString &name)
{
    return SharedValue(QStringLiteral("select count(*) from information_schema.tables where table_schema = database() "
                                      "and table_name = :name"),
                       {{QStringLiteral("name"), name}})
               .toInt()
        == 1;
}

}  // namespace

class TestLoginLive : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    TestHome m_home;

    TKoneksiProfile profile() const { return TestProfile(m_db); }

    // Runs directly on the fixture's own connection (the program's is not open yet).
    void run(const QString &sql) { QVERIFY2(QSqlQuery(m_db.connection()).exec(sql), qPrintable(sql)); }

private slots:
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        QVERIFY(m_home.isValid());
        qunsetenv("KALVENDORA_ADMIN_PASSWORD");
        QVERIFY(SaveProfilesFile(KoneksiFileName(), {profile()}));
        run(QStringLiteral("update sys_user set pwd = '%1' where uid = 'Admin'")
                .arg(PasswordHash(QStringLiteral("Admin#123"))));
        run(QStringLiteral(
            "insert into sys_unit (kode, nama, kota, alamat, email, telepon, fax) values "
            "('002', 'Cabang Bandung', 'Bandung', 'Jl. Asia Afrika 2', 'bdg@contoh.id', '022-777', '')"));
        run(QStringLiteral("insert into sys_user (nama_depan, uid, pwd, unit) values ('', 'budi', '%1', '002')")
                .arg(PasswordHash(QStringLiteral("rahasia"))));
    }

    void firstLoginSetsUpTheAdministrator()
    {
        run(QStringLiteral("update sys_user set pwd = '' where uid = 'Admin'"));
        qputenv("KALVENDORA_ADMIN_PASSWORD", "Awal#123");
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        enter(driver, QStringLiteral("Admin"), QStringLiteral("Admin#123"));  // not the setting
        enter(driver, QStringLiteral("Admin"), QStringLiteral("Awal#123"));
        pick(driver, QStringLiteral("001"));
        QVERIFY(window.startUp());
        QVERIFY(driver.allDone());
        qunsetenv("KALVENDORA_ADMIN_PASSWORD");
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.boxes()[0].kind, BoxKind::Informasi);  // the first-login notice
        QVERIFY(!answers.boxes()[0].text.contains(QStringLiteral("Awal#123")));
        QCOMPARE(answers.boxes()[1].text, QStringLiteral("Login tidak valid!"));
        // Back to the password the other tests use.
        login.users().changeStoredPassword(QStringLiteral("Admin#123"));
    }

    void loginShowsTheChosenUnit()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        enter(driver, QStringLiteral("budi"), QStringLiteral("rahasia"));
        driver.expect<TFPilihCabang>([](TFPilihCabang *picker) {
            QCOMPARE(NamedChild<QLineEdit>(*picker, "edUser")->text(), QStringLiteral("budi"));  // no name: the login
            QCOMPARE(NamedChild<QTableWidget>(*picker, "gridUnit")->rowCount(), 1);
            picker->pilihClicked();
        });
        QVERIFY(window.startUp());
        QVERIFY(driver.allDone());
        QCOMPARE(answers.count(), 0);

        const TUserDef &user = CurrentUser();
        QCOMPARE(user.userLogin, QStringLiteral("budi"));
        QCOMPARE(user.activeUnit, QStringLiteral("002"));
        QCOMPARE(user.workYear, QDate::currentDate().year());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(user.token).hasMatch());
        QCOMPARE(CurrentUnit().kode, QStringLiteral("002"));
        // The balance summary was read for the unit (nothing booked: "-  "), and its refresh runs.
        QCOMPARE(NamedChild<QLineEdit>(*window.summaryPanel(), "eKas")->text(), QStringLiteral("-  "));
        QVERIFY(window.summaryPanel()->refreshTimer().isActive());
        QCOMPARE(label(window, "userLabel"),
                 QStringLiteral("User: budi, Database: %1@%2").arg(m_db.name(), m_db.server().host));
        QCOMPARE(label(window, "unitLabel"), QStringLiteral("Unit Kerja: 002-Cabang Bandung"));
        QCOMPARE(label(window, "addressLabel"),
                 QStringLiteral("Alamat: Jl. Asia Afrika 2, Telp.: 022-777, Email: bdg@contoh.id, Fax. : "));
        QVERIFY(QFile::exists(m_home.filePath(QStringLiteral("test_login_live.conf"))));
    }

    void logOffEndsOnlyThisSession()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        enter(driver, QStringLiteral("Admin"), QStringLiteral("Admin#123"));
        pick(driver, QStringLiteral("001"));
        QVERIFY(window.startUp());
        window.show();
        const QString first = CurrentUser().token;
        const QString other = Md5Hex(QStringLiteral("sesi lain"));
        SharedExec(QStringLiteral("create table `%1_tbl_neraca` (id int)").arg(first));
        SharedExec(QStringLiteral("create table `%1_tbl_laba_rugi` (id int)").arg(first));
        SharedExec(QStringLiteral("create table `%1_tbl_neraca` (id int)").arg(other));

        // "Tidak": nothing happens.
        answers.queueTidak();
        QVERIFY(!login.session().logOff());
        QCOMPARE(CurrentUser().token, first);

        // A child window that refuses to close stops the log off.
        auto *child = new RefusingChild;
        QMdiSubWindow *sub = NamedChild<QMdiArea>(window, "workArea")->addSubWindow(child);
        sub->show();
        answers.queueYa();
        QVERIFY(!login.session().logOff());
        QCOMPARE(CurrentUser().token, first);
        QVERIFY(tableExists(first + QStringLiteral("_tbl_neraca")));
        child->refuses = false;

        answers.queueYa();
        enter(driver, QStringLiteral("budi"), QStringLiteral("rahasia"));
        pick(driver, QStringLiteral("002"));
        QVERIFY(login.session().logOff());
        QVERIFY(driver.allDone());
        QVERIFY(!window.isTerminating());
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->subWindowList().size(), 0);

        const QString second = CurrentUser().token;
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(second).hasMatch());
        QVERIFY(second != first);
        QVERIFY(!tableExists(first + QStringLiteral("_tbl_neraca")));
        QVERIFY(!tableExists(first + QStringLiteral("_tbl_laba_rugi")));
        QVERIFY(tableExists(other + QStringLiteral("_tbl_neraca")));
        QCOMPARE(CurrentUser().userLogin, QStringLiteral("budi"));
        QCOMPARE(CurrentUnit().kode, QStringLiteral("002"));
        QCOMPARE(label(window, "unitLabel"), QStringLiteral("Unit Kerja: 002-Cabang Bandung"));

        // Cancelling the unit choice after the next log off ends the program.
        answers.queueYa();  // log off
        answers.queueYa();  // "Tutup Aplikasi?"
        enter(driver, QStringLiteral("budi"), QStringLiteral("rahasia"));
        driver.expect<TFPilihCabang>([](TFPilihCabang *picker) { picker->tutupClicked(); });
        QVERIFY(login.session().logOff());
        QVERIFY(driver.allDone());
        QVERIFY(window.isTerminating());
        QCOMPARE(CurrentUnit().kode, QStringLiteral("000"));
        QVERIFY(CurrentUser().activeUnit.isEmpty());
        QVERIFY(!window.summaryPanel()->refreshTimer().isActive());  // stopped at the log off
    }

    // Log Off closes every child window before the next login is asked for: behind the
    // login dialog (and after it) the window bar has no button and the main window's title
    // names no window, also when the windows were maximised (their caption stands in the
    // title then) and when two windows bear the same caption.
    void logOffLeavesNoWindowOfTheEndedSession()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        enter(driver, QStringLiteral("Admin"), QStringLiteral("Admin#123"));
        pick(driver, QStringLiteral("001"));
        QVERIFY(window.startUp());
        window.show();
        const QString plainTitle = QString::fromUtf8(AppTitle);
        QList<QPointer<QWidget>> children;
        for (const char *caption : {"Pembayaran Gaji & Tunjangan", "Pembayaran Gaji & Tunjangan", "Unit Kerja"}) {
            auto *child = new QWidget;
            child->setWindowTitle(QString::fromUtf8(caption));
            RegisterChild(child);
            children << child;
        }
        children.first()->parentWidget()->showMaximized();
        auto *bar = NamedChild<WindowBar>(window, "windowBar");
        QCOMPARE(bar->count(), 3);

        int buttonsBehindLogin = -1;
        QString titleBehindLogin;
        answers.queueYa();  // "Tutup semua form dan Log Off?"
        driver.expect<TFLogin>([&](TFLogin *dialog) {
            buttonsBehindLogin = bar->count();
            titleBehindLogin = window.windowTitle();
            dialog->loginEdit()->setText(QStringLiteral("Admin"));
            dialog->passwordEdit()->setText(QStringLiteral("Admin#123"));
            dialog->okClicked();
        });
        pick(driver, QStringLiteral("001"));
        MenuAction(&window, QStringLiteral("LogOff1"))->trigger();
        QVERIFY(driver.allDone());
        QCOMPARE(buttonsBehindLogin, 0);
        QCOMPARE(titleBehindLogin, plainTitle);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bar->count(), 0);
        QCOMPARE(window.windowTitle(), plainTitle);
        for (const QPointer<QWidget> &child : children)
            QVERIFY(!child);  // gone once the log off's action ended
    }

    // The server ended the program's session (a restart, a KILL): "Log Off" has nothing
    // to write on it and goes through, and the OK of the next login opens the connection
    // again from the enabled profile. The dead session's work tables stay behind (the end
    // of the program drops them).
    void logOffWorksOnADeadConnection()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        enter(driver, QStringLiteral("Admin"), QStringLiteral("Admin#123"));
        pick(driver, QStringLiteral("001"));
        QVERIFY(window.startUp());
        window.show();
        const QString first = CurrentUser().token;
        const QString table = first + QStringLiteral("_tbl_neraca");
        SharedExec(QStringLiteral("create table `%1` (id int)").arg(table));
        const int dead = SharedValue(QStringLiteral("select connection_id()")).toInt();
        run(QStringLiteral("KILL CONNECTION %1").arg(dead));

        answers.queueYa();  // "Tutup semua form dan Log Off?"
        enter(driver, QStringLiteral("budi"), QStringLiteral("rahasia"));
        pick(driver, QStringLiteral("002"));
        MenuAction(&window, QStringLiteral("LogOff1"))->trigger();
        QVERIFY(driver.allDone());
        QCOMPARE(answers.count(), 1);  // the question only: nothing failed
        QVERIFY(!window.isTerminating());
        QCOMPARE(CurrentUser().userLogin, QStringLiteral("budi"));
        QVERIFY(CurrentUser().token != first);
        QCOMPARE(label(window, "unitLabel"), QStringLiteral("Unit Kerja: 002-Cabang Bandung"));
        QVERIFY(SharedValue(QStringLiteral("select connection_id()")).toInt() != dead);
        QVERIFY(tableExists(table));
        SharedExec(QStringLiteral("drop table `%1`").arg(table));
    }

    void cancelEndsTheProgram_data()
    {
        QTest::addColumn<bool>("atLogin");
        QTest::newRow("Batal at the login") << true;
        QTest::newRow("Tutup in the unit picker") << false;
    }
    void cancelEndsTheProgram()
    {
        QFETCH(bool, atLogin);
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        if (atLogin) {
            driver.expect<TFLogin>([](TFLogin *dialog) { dialog->cancelClicked(); });
        } else {
            enter(driver, QStringLiteral("budi"), QStringLiteral("rahasia"));
            answers.queueYa();
            driver.expect<TFPilihCabang>([](TFPilihCabang *picker) { picker->tutupClicked(); });
        }
        QVERIFY(!window.startUp());
        QVERIFY(driver.allDone());
        QVERIFY(window.isTerminating());
    }

    void screenLockEndsTheProgramUnlessUnlocked()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        enter(driver, QStringLiteral("budi"), QStringLiteral("rahasia"));
        pick(driver, QStringLiteral("002"));
        QVERIFY(window.startUp());

        driver.expect<TFScreenLocker>([](TFScreenLocker *locker) {
            NamedChild<QLineEdit>(*locker, "edPassword")->setText(QStringLiteral("Rahasia"));
            locker->unlockClicked();
        });
        driver.expect<TFScreenLocker>([](TFScreenLocker *locker) {
            NamedChild<QLineEdit>(*locker, "edPassword")->setText(QStringLiteral("rahasia"));
            locker->unlockClicked();
        });
        window.lockScreen();
        QVERIFY(driver.allDone());
        QVERIFY(!window.isTerminating());
        QCOMPARE(answers.last().text, QStringLiteral("Password salah!"));

        driver.expect<TFScreenLocker>([](TFScreenLocker *locker) { locker->close(); });
        window.lockScreen();
        QVERIFY(window.isTerminating());
    }
};

QTEST_MAIN(TestLoginLive)
#include "test_login_live.moc"
