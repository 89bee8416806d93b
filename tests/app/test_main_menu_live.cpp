// The main window after a real login on the private server: the rights of a user on the
// menu items, the administrator check of "Unit Kerja/Cabang...", the log off after the
// system variables, and the report frame's
// datasets: "frxheader" for the unit chosen at login (with the logo in the header band)
// and "frxBanks" read afresh at every report.
#include "admin/u_sys_vars.h"
#include "admin/u_unit_kerja.h"
#include "app/header_band.h"
#include "app/main_menu.h"
#include "app/program_login.h"
#include "app/umain.h"
#include "core/records/sql_utils.h"
#include "platform/login/login_dialog.h"
#include "platform/login/password_hash.h"
#include "platform/report/report_frame.h"
#include "session/koneksi_profile.h"
#include "session/u_pilih_cabang.h"
#include "tests/support/live_program.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"
#include "tests/support/test_profile.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The title prints the unit name from "frxheader", and the subreport prints one line per
// "frxBanks" row: bank name, account number and holder separated by single spaces. The page text
// check further down expects exactly "Cabang Bandung" and "Bank Central Asia 123-456 PT
// Kalvendora".
const QByteArray kTemplate = R"(<report>
  <title name="ReportTitle1" height="20">
    <text name="MUnit" left="0" top="0" width="100" height="6">[frxheader.nama]</text>
  </title>
  <summary height="10">
    <subreport name="SubReport1" left="0" top="0" width="100">
      <data name="BankData" dataset="frxBanks" height="5">
        <text name="MBank" left="0" top="0" width="100" height="5">[frxBanks.nama_bank] [frxBanks.no_rek] [frxBanks.nama]</text>
      </data>
    </subreport>
  </summary>
</report>)";

// Encodes a 40x20 dark blue image as PNG in memory. It is called once to store the logo of unit
// 002 and again to compare with the "logo" field of "frxheader", so two calls must give byte-equal
// results.
QByteArray pngLogo()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    // The buffer writes straight into the returned array and must be opened for writing before
    // QImage::save can fill it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Only queues what the driver will do, in order, when the program opens these dialogs: fill in the
// login and password and press OK, then pick the unit. The dialogs are answered later, from inside
// startUp, a log off or a re-login that the program starts.
void logIn(ScriptedDialogs &driver, const QString &login, const QString &password, const QString &unit)
{
    driver.expect<TFLogin>([login, password](TFLogin *dialog) {
        dialog->loginEdit()->setText(login);
        dialog->passwordEdit()->setText(password);
        dialog->okClicked();
    });
    // A failed QVERIFY here leaves only this lambda, and the test fails through the driver's or
    // the caller's later checks.
    driver.expect<TFPilihCabang>([unit](TFPilihCabang *picker) { QVERIFY(LiveProgram::ChooseUnit(*picker, unit)); });
}

// The window's start-up through the login dialog and the unit picker.
bool startedAs(TFMain &window, ScriptedDialogs &driver, const QString &login, const QString &password,
               const QString &unit)
{
    // The answers must be queued before startUp, because startUp opens the dialogs itself. Success
    // needs startUp to return true and every queued dialog to have been used.
    logIn(driver, login, password, unit);
    return window.startUp() && driver.allDone();
}

}  // namespace

// One database and one test home are set up in initTestCase for all slots, and each slot builds
// its own window and login. Rows added or changed by one slot remain for the slots after it.
class TestMainMenuLive : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    TestHome m_home;

    // On failure QVERIFY2 returns from this helper only and marks the test failed, with the
    // statement text as the message.
    void run(const QString &sql) { QVERIFY2(QSqlQuery(m_db.connection()).exec(sql), qPrintable(sql)); }

private slots:
    // The connection profile is saved before any window starts, and the users, unit, logo and
    // rights are in the database before the first login.
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        QVERIFY(m_home.isValid());
        // Removed from this process's environment before any login in these tests.
        qunsetenv("KALVENDORA_ADMIN_PASSWORD");
        QVERIFY(SaveProfilesFile(KoneksiFileName(), {TestProfile(m_db)}));
        // Only the hash is stored, and the logins below type the plain "Admin#123".
        run(QStringLiteral("update sys_user set pwd = '%1' where uid = 'Admin'")
                .arg(PasswordHash(QStringLiteral("Admin#123"))));
        run(QStringLiteral("insert into sys_unit (kode, nama, kota, alamat, email, telepon, fax) values "
                           "('002', 'Cabang Bandung', 'Bandung', 'Jl. Asia Afrika 2', 'bdg@contoh.id', '022-777', "
                           "'022-778')"));
        // The PNG bytes are bound as a parameter rather than written into the SQL text.
        QSqlQuery logo(m_db.connection());
        QVERIFY(logo.prepare(QStringLiteral("update sys_unit set logo = :logo where kode = '002'")));
        logo.bindValue(QStringLiteral(":logo"), pngLogo());
        QVERIFY(logo.exec());
        // budi belongs to unit 002, and every login as budi picks "002" in the unit picker.
        run(QStringLiteral("insert into sys_user (nama_depan, uid, pwd, unit) values ('', 'budi', '%1', '002')")
                .arg(PasswordHash(QStringLiteral("rahasia"))));
        // budi may use the System menu and "Unit Kerja/Cabang...", nothing else.
        run(QStringLiteral("insert into UCTabRights (UCIdUser, UCModule, UCCompName) "
                           "select id, 'Kalvendora', n.name from sys_user, "
                           "(select 'System1' as name union all select 'UnitKerjaCabang1') n where uid = 'budi'"));
    }

    // budi holds only "System1" and "UnitKerjaCabang1", so items of the System menu without their
    // own right stay visible but disabled.
    void aUserHasOnlyHisRightsAndIsNoAdministrator()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        QVERIFY(startedAs(window, driver, QStringLiteral("budi"), QStringLiteral("rahasia"), QStringLiteral("002")));

        QAction *unitKerja = MenuAction(&window, QStringLiteral("UnitKerjaCabang1"));
        QAction *koneksi = MenuAction(&window, QStringLiteral("SettingKoneksi1"));
        QVERIFY(unitKerja->isEnabled());
        QVERIFY(!koneksi->isEnabled());
        QVERIFY(koneksi->isVisible());
        QVERIFY(!MenuAction(&window, QStringLiteral("LogOff1"))->isEnabled());

        // The item is enabled, so its handler runs. "budi" is not an administrator login (only
        // "admin" in any case is), so one warning appears and no child opens.
        unitKerja->trigger();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, QStringLiteral("Hanya Administrator yang memiliki akses ke menu ini."));
        QVERIFY(NamedChild<QMdiArea>(window, "workArea")->subWindowList().isEmpty());

        // Triggered by code, an item without the right still does nothing.
        koneksi->trigger();
        // Still one box: the disabled item's trigger opened nothing.
        QCOMPARE(answers.count(), 1);
    }

    void theAdministratorPassesTheCheck()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        QVERIFY(startedAs(window, driver, QStringLiteral("Admin"), QStringLiteral("Admin#123"), QStringLiteral("001")));
        QVERIFY(MenuAction(&window, QStringLiteral("SettingKoneksi1"))->isEnabled());
        MenuAction(&window, QStringLiteral("UnitKerjaCabang1"))->trigger();
        QCOMPARE(answers.count(), 0);
        const QList<QMdiSubWindow *> children = NamedChild<QMdiArea>(window, "workArea")->subWindowList();
        QCOMPARE(children.size(), 1);
        QVERIFY(qobject_cast<TFUnitKerja *>(children.first()->widget()));
        // The form opens maximised in the work area.
        QVERIFY(children.first()->isMaximized());
    }

    // After a save of the system variables the child windows close, the user is logged
    // off, and the next login shows the unit as it was saved.
    void variabelSistemLogsOffAfterASave()
    {
        // The order matters: the Ya answer for the confirmation, the system variables dialog and
        // the re-login are all queued before the trigger. allDone is checked right after it, so
        // the whole chain runs within that one trigger.
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        QVERIFY(startedAs(window, driver, QStringLiteral("Admin"), QStringLiteral("Admin#123"), QStringLiteral("001")));
        MenuAction(&window, QStringLiteral("UnitKerjaCabang1"))->trigger();
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->subWindowList().size(), 1);

        answers.queueYa();
        driver.expect<TFSysVars>([](TFSysVars *dialog) {
            NamedChild<QLineEdit>(*dialog, "eNama")->setText(QStringLiteral("Kantor Pusat Jakarta"));
            NamedChild<QLineEdit>(*dialog, "eKota")->setText(QStringLiteral("Jakarta"));
            dialog->saveClicked();
        });
        logIn(driver, QStringLiteral("Admin"), QStringLiteral("Admin#123"), QStringLiteral("001"));
        MenuAction(&window, QStringLiteral("VariabelSistem1"))->trigger();
        QVERIFY(driver.allDone());
        QCOMPARE(answers.count(), 1);
        // "\r" stands as the line break in the message and is compared as is.
        QCOMPARE(answers.last().text,
                 QStringLiteral("Setelah Setup Variabel Sistem, Anda harus login ulang.\rLanjutkan?"));
        // The children go through deferred deletion, so the list is polled until it empties.
        QTRY_VERIFY(NamedChild<QMdiArea>(window, "workArea")->subWindowList().isEmpty());
        // The header band shows the name saved in the dialog, read again at the re-login.
        QCOMPARE(
            NamedChild<HeaderBand>(window, "headerBand")->findChild<QLabel *>(QStringLiteral("lblNamaUnit"))->text(),
            QStringLiteral("Kantor Pusat Jakarta"));
    }

    void reportHeaderAndBanksAreReadLive()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFMain window;
        ProgramLogin login(window);
        QVERIFY(startedAs(window, driver, QStringLiteral("budi"), QStringLiteral("rahasia"), QStringLiteral("002")));

        // The header band shows the chosen unit and the logo of its report header.
        auto text = [&window](const char *name) {
            return NamedChild<HeaderBand>(window, "headerBand")->findChild<QLabel *>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("lblNamaUnit"), QStringLiteral("Cabang Bandung"));
        QCOMPARE(text("lblTelepon"), QStringLiteral("Telepon 022-777"));
        QCOMPARE(text("lblFax"), QStringLiteral("Fax.022-778"));
        // Unit 002 was given a logo in initTestCase, so the header band's picture is set.
        QVERIFY(!NamedChild<HeaderBand>(window, "headerBand")
                     ->findChild<QLabel *>(QStringLiteral("imgLogo"))
                     ->pixmap()
                     .isNull());

        // The template is written to a temporary folder that is removed when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gm_invoice.fr3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kTemplate);
        file.close();

        // The returned reference is kept and read again after the later PrepareReport calls, whose
        // datasets are expected to reflect the database at each call.
        Report &report = PrepareReport(window.reportFrame(), path);
        const auto header = report.datasets().value(QStringLiteral("frxheader"));
        QCOMPARE(header->rowCount(), 1);
        QCOMPARE(header->value(0, QStringLiteral("kode")).toString(), QStringLiteral("002"));
        QCOMPARE(header->value(0, QStringLiteral("alamat")).toString(), QStringLiteral("Jl. Asia Afrika 2"));
        QCOMPARE(header->value(0, QStringLiteral("logo")).toByteArray(), pngLogo());
        // No bank accounts exist yet, so the bank dataset is empty.
        QCOMPARE(report.datasets().value(QStringLiteral("frxbanks"))->rowCount(), 0);

        // Only the firm's own accounts marked for invoices, read again at the next report.
        const QString akun = SharedValue(QStringLiteral("select min(kode) from sys_akun")).toString();
        // Both banks are added through the shared connection, as are the accounts below.
        SharedExec(QStringLiteral("insert into ref_bank (id, kode, nama) values (1, 'BCA', 'Bank Central Asia'), "
                                  "(2, 'BNI', 'Bank Negara Indonesia')"));
        // Of the three accounts, only ('own', opt_inv 1) qualifies: BCA 123-456. The second is own
        // but not marked for invoices, and the third belongs to a supplier, so one row is
        // expected.
        SharedExec(QStringLiteral("insert into ref_bank_account (master_table, bank_id, no_rek, nama, akun, opt_inv) "
                                  "values ('own', 1, '123-456', 'PT Kalvendora', :akun, 1), "
                                  "('own', 2, '999-000', 'PT Kalvendora', :akun, 0), "
                                  "('supplier', 2, '555-111', 'Maskapai', :akun, 1)"),
                   {{QStringLiteral("akun"), akun}});
        // The return value is ignored; the report held since the first call is checked.
        PrepareReport(window.reportFrame(), path);
        const auto banks = report.datasets().value(QStringLiteral("frxbanks"));
        QCOMPARE(banks->rowCount(), 1);
        QCOMPARE(banks->value(0, QStringLiteral("nama_bank")).toString(), QStringLiteral("Bank Central Asia"));
        QCOMPARE(banks->value(0, QStringLiteral("no_rek")).toString(), QStringLiteral("123-456"));
        QCOMPARE(banks->value(0, QStringLiteral("nama")).toString(), QStringLiteral("PT Kalvendora"));
        // Renders the report; page 0 holds the unit name from MUnit and the one bank line from
        // MBank.
        const QStringList texts = report.prepare().pageTexts(0);
        QVERIFY2(texts.contains(QStringLiteral("Cabang Bandung")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Bank Central Asia 123-456 PT Kalvendora")),
                 qPrintable(texts.join(u'|')));

        // A log off and a login to another unit reopen the header.
        answers.queueYa();
        // The Ya answer and the Admin login for unit 001 are queued first, because logOff runs the
        // login and the unit picker again within the call.
        logIn(driver, QStringLiteral("Admin"), QStringLiteral("Admin#123"), QStringLiteral("001"));
        QVERIFY(login.session().logOff());
        QVERIFY(driver.allDone());
        // After the new login, the header dataset holds unit 001.
        PrepareReport(window.reportFrame(), path);
        QCOMPARE(report.datasets().value(QStringLiteral("frxheader"))->value(0, QStringLiteral("kode")).toString(),
                 QStringLiteral("001"));
        // initTestCase stored no logo for unit 001, and the picture is expected cleared after the
        // switch.
        QVERIFY(NamedChild<HeaderBand>(window, "headerBand")
                    ->findChild<QLabel *>(QStringLiteral("imgLogo"))
                    ->pixmap()
                    .isNull());
    }
};

// Generates main, which creates the application and runs initTestCase and then the slots in
// declaration order.
QTEST_MAIN(TestMainMenuLive)
#include "test_main_menu_live.moc"
