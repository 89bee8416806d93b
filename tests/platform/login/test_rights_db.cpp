// Rights on the real tables: a user has his own rights and his profile's, a privileged
// one has all; a window's items without a right stay visible and are disabled, and
// their handlers refuse; the rights editor stores the ticked items; the users dialog
// protects the administrator, refuses a login that is taken and runs the hook after an
// added user; the profiles dialog adds and deletes groups.
#include "core/records/sql_utils.h"
#include "platform/data/error_text.h"
#include "platform/data/row_as_read.h"
#include "platform/login/password_hash.h"
#include "platform/login/profiles_dialog.h"
#include "platform/login/rights_dialog.h"
#include "platform/login/user_control.h"
#include "platform/login/user_edit_dialog.h"
#include "platform/login/users_dialog.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_input_box.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Every right row is stored under this module name; initTestCase adds a row for another module
// that must not count.
const QString Module = QStringLiteral("Kalvendora");

// A small main window: System > Atur User..., Laporan > Neraca / Buku Besar, and a
// "Bank" item, each named as its right.
class Window : public QMainWindow
{
public:
    // Only the System menu's action gets a name, so that menu is itself a right item, while
    // Laporan appears among the items with an empty name.
    Window()
    {
        QMenu *system = menuBar()->addMenu(QStringLiteral("&System"));
        system->menuAction()->setObjectName(QStringLiteral("mnSystem"));
        aturUser = add(system, "acAturUser", "Atur &User...");
        QMenu *laporan = menuBar()->addMenu(QStringLiteral("&Laporan"));
        neraca = add(laporan, "acNeraca", "&Neraca");
        bukuBesar = add(laporan, "acBukuBesar", "Buku Besar");
        bank = add(laporan, "acBank", "Bank && Kas");
    }
    // The object name is what the right checks and CollectRightItems use to identify the action;
    // the menu owns the action this returns.
    QAction *add(QMenu *menu, const char *name, const char *caption)
    {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    }
    QAction *aturUser;
    QAction *neraca;
    QAction *bukuBesar;
    QAction *bank;
};

}  // namespace

class TestRightsDb : public QObject
{
    Q_OBJECT
    TestDatabase m_db;
    // This is the connection the code under test uses; m_db.connection() serves as a separate
    // second session standing for another administrator.
    SharedConnection m_shared;
    QTemporaryDir m_home;
    // These profile ids are filled by initTestCase, which Qt Test runs before every other slot.
    int m_kasirProfile = 0;
    int m_bossProfile = 0;

    DbConnection &connection() { return m_shared.connection(); }

    // Rows with an empty login are profiles and get an empty uid and pwd; each user row gets the
    // hash of rahasia, the password the tests log in with. Returns the new row's id.
    int insertRow(const QString &name, const QString &login, const QString &type, int profile = 0, int priv = 0)
    {
        DbQuery q(connection(),
                  QStringLiteral("insert into sys_user (nama_depan, uid, pwd, uc_type_rec, uc_profile, "
                                 "uc_priv) values (:nama, :uid, :pwd, :type, :profile, :priv)"));
        q.bind(QStringLiteral("nama"), name);
        q.bind(QStringLiteral("uid"), login.isEmpty() ? QStringLiteral("") : login);  // '' for a profile, not NULL
        q.bind(QStringLiteral("pwd"), login.isEmpty() ? QStringLiteral("") : PasswordHash(QStringLiteral("rahasia")));
        q.bind(QStringLiteral("type"), type);
        q.bind(QStringLiteral("profile"), profile);
        q.bind(QStringLiteral("priv"), priv);
        q.execute();
        return int(q.lastInsertId());
    }
    // The tests read 0 here as meaning no row has that login, for example after a delete.
    int idOf(const QString &login)
    {
        return SharedValue(QStringLiteral("select id from sys_user where uid = :uid"), {{QStringLiteral("uid"), login}})
            .toInt();
    }
    // Reads the stored set, adds one name and saves the whole set back, since SaveRightNames
    // stores the set it is given; adding a name already present leaves the set unchanged.
    void grant(int id, const QString &name)
    {
        SaveRightNames(connection(), Module, id, LoadRightNames(connection(), Module, id) + QSet<QString>{name});
    }

    // Builds the context for the administration dialogs. The minimum length of 5 applies to
    // passwords typed in the user editor, and the connection pointer points into m_shared.
    UserAdminContext context(const QWidget *window)
    {
        UserAdminContext c;
        c.connection = &connection();
        c.module = Module;
        c.rightItems = CollectRightItems(window);
        c.passwordRule.minimumLength = 5;
        return c;
    }

private slots:
    // Sets up data for all tests: a plain profile and a privileged one, user kasir in the first
    // and bos in the second, acBukuBesar granted to the kasir profile and acBank to user kasir
    // himself.
    void initTestCase()
    {
        KV_CREATE_TEST_DATABASE(m_db);
        KV_OPEN_SHARED_CONNECTION(m_shared, m_db);
        m_kasirProfile = insertRow(QStringLiteral("Kasir"), QString(), QStringLiteral("P"));
        m_bossProfile = insertRow(QStringLiteral("Pimpinan"), QString(), QStringLiteral("P"), 0, 1);
        insertRow(QStringLiteral("Kasir Satu"), QStringLiteral("kasir"), QStringLiteral("U"), m_kasirProfile);
        insertRow(QStringLiteral("Bos"), QStringLiteral("bos"), QStringLiteral("U"), m_bossProfile);
        grant(m_kasirProfile, QStringLiteral("acBukuBesar"));
        grant(idOf(QStringLiteral("kasir")), QStringLiteral("acBank"));
        // Another program's row with the same name does not count.
        SharedExec(
            QStringLiteral("insert into UCTabRights (UCIdUser, UCModule, UCCompName) values (%1, 'Lain', 'acNeraca')")
                .arg(idOf(QStringLiteral("kasir"))));
    }

    // kasir gets acBank from his own row and acBukuBesar from his profile, while acNeraca is
    // stored only under the other module. bos has uc_priv 0 himself, so his grantsAll comes from
    // his profile. The second tryLogin replaces the first session on the same control.
    void userHasHisAndHisProfilesRights()
    {
        UserControlSettings settings;
        settings.applicationId = Module;
        UserControl control(connection(), settings);
        QVERIFY(control.tryLogin(QStringLiteral("kasir"), QStringLiteral("rahasia")));
        QVERIFY(control.hasRight(QStringLiteral("acBank")));
        QVERIFY(control.hasRight(QStringLiteral("acBukuBesar")));
        QVERIFY(!control.hasRight(QStringLiteral("acNeraca")));
        QVERIFY(!control.rights().grantsAll());

        QVERIFY(control.tryLogin(QStringLiteral("bos"), QStringLiteral("rahasia")));
        QVERIFY(control.rights().grantsAll());
        QVERIFY(control.hasRight(QStringLiteral("acNeraca")));
    }

    void itemsWithoutARightAreDisabledAndTheirHandlersRefuse()
    {
        Window window;
        window.bukuBesar->setEnabled(false);  // disabled for a reason of its own
        UserControlSettings settings;
        settings.applicationId = Module;
        UserControl control(connection(), settings);
        // Registers the control globally for ConnectWithRight and HasRight; the control is a local
        // object, so the registration is cleared at the end of the slot.
        SetApplicationUserControl(&control);
        // Attaching the window applies the current rights at once, so before any login every item
        // is disabled.
        control.setRightsWindow(&window);
        QVERIFY(!window.neraca->isEnabled());  // nobody logged in: nothing

        // neraca adds 1 and bank adds 10, so the total shows which handlers ran: 10 means only
        // bank's, and 11 later means neraca's ran once too.
        int opened = 0;
        ConnectWithRight(window.neraca, &window, [&opened] { ++opened; });
        ConnectWithRight(window.bank, &window, [&opened] { opened += 10; });

        QVERIFY(control.tryLogin(QStringLiteral("kasir"), QStringLiteral("rahasia")));
        QVERIFY(window.bank->isEnabled());
        QVERIFY(!window.neraca->isEnabled());
        QVERIFY(window.neraca->isVisible());
        // kasir holds no right for the user administration item.
        QVERIFY(!window.aturUser->isEnabled());
        QVERIFY(!window.bukuBesar->isEnabled());  // allowed, but stays as its owner set it
        window.neraca->trigger();                 // a disabled action does not fire...
        window.neraca->setEnabled(true);          // ...and one enabled by a copy refuses
        window.neraca->trigger();
        window.bank->trigger();
        QCOMPARE(opened, 10);
        QVERIFY(!HasRight(QStringLiteral("acNeraca")));
        QVERIFY(HasRight(QStringLiteral("acBank")));

        // A new login reapplies rights to the attached window; the privileged profile enables
        // everything, and neraca's handler now runs.
        QVERIFY(control.tryLogin(QStringLiteral("bos"), QStringLiteral("rahasia")));
        QVERIFY(window.aturUser->isEnabled());
        window.neraca->trigger();
        QCOMPARE(opened, 11);

        // Logging off takes every right away, both from the window and from HasRight.
        control.logOff();
        QVERIFY(!window.bank->isEnabled());
        QVERIFY(!HasRight(QStringLiteral("acBank")));
        SetApplicationUserControl(nullptr);
    }

    // A menu handler that fails ends only its action: the user reads the plain message
    // of the refusal in the "Error" box, and the next action runs as usual.
    void aFailingMenuHandlerReachesTheErrorBox()
    {
        Window window;
        UserControlSettings settings;
        settings.applicationId = Module;
        UserControl control(connection(), settings);
        SetApplicationUserControl(&control);
        control.setRightsWindow(&window);
        QVERIFY(control.tryLogin(QStringLiteral("bos"), QStringLiteral("rahasia")));
        // Silences the warning that the reported error would log; filter rules are process-wide,
        // so this stays set for the slots that follow.
        QLoggingCategory::setFilterRules(QStringLiteral("kv.error.warning=false"));

        int opened = 0;
        // The handler throws only on its first call, with error number 1451. The box must then
        // show ErrorTexts::rowInUse() rather than the server's text, and the second trigger must
        // run without another box.
        ConnectWithRight(window.bank, &window, [&opened] {
            if (++opened == 1)  // the server's refusal of a row still in use
                throw DbError(QStringLiteral("Cannot delete or update a parent row"), 1451, QStringLiteral("delete"));
        });
        // Records the message boxes raised while it exists, so their count and the last one's kind
        // and text can be checked.
        ScriptedAnswerer answerer;
        window.bank->trigger();
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().kind, BoxKind::Error);
        QCOMPARE(answerer.last().text, ErrorTexts::rowInUse());
        window.bank->trigger();
        QCOMPARE(opened, 2);
        QCOMPARE(answerer.count(), 1);
        control.logOff();
        SetApplicationUserControl(nullptr);
    }

    // Items come in menu order, with depth 0 for a menu and 1 for its actions. Captions lose their
    // mnemonic ampersand, && becomes a single &, and trailing dots stay.
    void rightItemsFollowTheMenuTree()
    {
        Window window;
        const QList<RightItem> items = CollectRightItems(&window);
        QStringList seen;
        for (const RightItem &item : items)
            seen << QStringLiteral("%1%2=%3").arg(QString(item.depth, u' '), item.caption, item.name);
        QCOMPARE(seen,
                 (QStringList{"System=mnSystem", " Atur User...=acAturUser", "Laporan=", " Neraca=acNeraca",
                              " Buku Besar=acBukuBesar", " Bank & Kas=acBank"}));
    }

    // Before the edit, kasir holds acBank from initTestCase and acLama added here; acBukuBesar
    // reaches him only through his profile, so it is not one of his own ticks.
    void rightsEditorStoresTheTickedItems()
    {
        Window window;
        const int kasir = idOf(QStringLiteral("kasir"));
        grant(kasir, QStringLiteral("acLama"));  // an item this window does not list
        TFRights editor(connection(), Module, kasir, QStringLiteral("Kasir Satu"), CollectRightItems(&window));
        QCOMPARE(editor.itemOf(QStringLiteral("acBank"))->checkState(0), Qt::Checked);
        QCOMPARE(editor.itemOf(QStringLiteral("acNeraca"))->checkState(0), Qt::Unchecked);
        editor.itemOf(QStringLiteral("acNeraca"))->setCheckState(0, Qt::Checked);
        editor.itemOf(QStringLiteral("acBank"))->setCheckState(0, Qt::Unchecked);
        // The save keeps acLama, which the window does not list, drops acBank and adds acNeraca;
        // result 1 is QDialog::Accepted.
        editor.saveClicked();
        QCOMPARE(editor.result(), 1);
        QCOMPARE(LoadRightNames(connection(), Module, kasir),
                 (QSet<QString>{QStringLiteral("acNeraca"), QStringLiteral("acLama")}));
        QCOMPARE(SharedValue(QStringLiteral("select count(*) from UCTabRights where UCIdUser = %1 "
                                            "and UCModule = 'Kalvendora' and UCKey = ''")
                                 .arg(kasir))
                     .toInt(),
                 0);
        // Restores kasir to his rights from initTestCase for the slots that follow.
        SaveRightNames(connection(), Module, kasir, {QStringLiteral("acBank")});
    }

    void usersDialogAddsAUserAndRunsTheHook()
    {
        Window window;
        ScriptedAnswerer answers;
        // The driver answers the user editor each time it opens, in the order of the expect calls.
        ScriptedDialogs driver;
        UserAdminContext c = context(&window);
        QList<QPair<int, QString>> hooked;
        c.onAddUser = [&hooked](int profile, const QString &login) { hooked.append({profile, login}); };
        TFUsers users(c);
        const int before = int(users.rows().size());

        // admin clashes with the existing Admin login even though the case differs, so the
        // uniqueness check ignores case.
        driver.expect<TFUserEdit>([](TFUserEdit *edit) {
            edit->loginEdit()->setText(QStringLiteral("admin"));  // Admin's, in other letters
            edit->saveClicked();
        });
        driver.expect<TFUserEdit>([](TFUserEdit *edit) {
            edit->loginEdit()->setText(QStringLiteral("andi"));
            edit->saveClicked();  // no password for a new user
        });
        // This round sets no login, so andi from the previous round is still in the field.
        driver.expect<TFUserEdit>([this](TFUserEdit *edit) {
            edit->nameEdit()->setText(QStringLiteral("Andi"));
            edit->passwordEdit()->setText(QStringLiteral("Andi#123"));
            edit->confirmationEdit()->setText(QStringLiteral("Andi#123"));
            // The profile box holds each profile's id as item data, which findData looks up here.
            edit->profileBox()->setCurrentIndex(edit->profileBox()->findData(m_kasirProfile));
            edit->saveClicked();
        });
        // All three editor rounds belong to this one addClicked, so a refused save returns to the
        // editor instead of ending the add.
        users.addClicked();
        QVERIFY(driver.allDone());
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.boxes()[0].text, QStringLiteral("Login sudah dipakai user lain."));
        QCOMPARE(answers.boxes()[1].text, QStringLiteral("Password harus diisi"));
        QCOMPARE(users.rows().size(), before + 1);
        QCOMPARE(users.currentId(), idOf(QStringLiteral("andi")));
        // The hook ran once, after the successful save, with the chosen profile's id; the refused
        // rounds did not call it.
        QCOMPARE(hooked, (QList<QPair<int, QString>>{{m_kasirProfile, QStringLiteral("andi")}}));
        const std::optional<TUserDef> andi =
            UserStore(connection()).authenticate(QStringLiteral("andi"), QStringLiteral("Andi#123"));
        QVERIFY(andi.has_value());
        QCOMPARE(andi->profileId, m_kasirProfile);

        // Deleting takes the rights along.
        grant(andi->userId, QStringLiteral("acNeraca"));
        // Queues a yes to the delete confirmation before the call.
        answers.queueYa();
        users.deleteClicked();
        QVERIFY(idOf(QStringLiteral("andi")) == 0);
        // The user's rights rows are deleted along with the user row.
        QCOMPARE(SharedValue(QStringLiteral("select count(*) from UCTabRights where UCIdUser = %1").arg(andi->userId))
                     .toInt(),
                 0);
    }

    // Two administrators on one user, the other one's session on the same server: an
    // edit of a user he changed since the list was read is refused with the message and
    // his change stands (the list then shows it); a user he deleted is reported deleted,
    // and a delete of a user he changed is refused too.
    void usersDialogDoesNotWriteOverAnotherAdministrator()
    {
        Window window;
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        const int id = insertRow(QStringLiteral("Rina"), QStringLiteral("rina"), QStringLiteral("U"), m_kasirProfile);
        // The list is read here, after the insert, so it holds this row as it stood at that
        // moment.
        TFUsers users(context(&window));
        QVERIFY(users.selectLogin(QStringLiteral("rina")));
        // Runs SQL on m_db's own connection, a session apart from the dialogs' connection. A
        // failing QVERIFY2 inside the lambda returns only from the lambda, but the test is still
        // marked failed.
        auto other = [this](const QString &sql) { QVERIFY2(QSqlQuery(m_db.connection()).exec(sql), qPrintable(sql)); };
        // Only the e-mail changes, yet the name edit below is refused: a change to a column the
        // edit does not touch is enough.
        other(QStringLiteral("update sys_user set email = 'rina@kantor.id' where id = %1").arg(id));

        driver.expect<TFUserEdit>([](TFUserEdit *edit) {
            edit->nameEdit()->setText(QStringLiteral("Rina Wati"));
            edit->saveClicked();
        });
        users.editClicked();
        QVERIFY(driver.allDone());
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QCOMPARE(SharedValue(
                     QStringLiteral("select concat(nama_depan, '/', email) from sys_user where id = %1").arg(id))
                     .toString(),
                 QStringLiteral("Rina/rina@kantor.id"));

        // Read again (the list was), the same edit keeps the other's e-mail.
        QVERIFY(users.selectLogin(QStringLiteral("rina")));
        driver.expect<TFUserEdit>([](TFUserEdit *edit) {
            edit->nameEdit()->setText(QStringLiteral("Rina Wati"));
            edit->saveClicked();
        });
        users.editClicked();
        // No new box appears: once the list is read again the edit goes through, and the e-mail
        // written by the other session is kept.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(SharedValue(
                     QStringLiteral("select concat(nama_depan, '/', email) from sys_user where id = %1").arg(id))
                     .toString(),
                 QStringLiteral("Rina Wati/rina@kantor.id"));

        // Changed, then deleted, by the other: neither is written over.
        QVERIFY(users.selectLogin(QStringLiteral("rina")));
        // A change to uc_priv alone is enough to refuse the delete.
        other(QStringLiteral("update sys_user set uc_priv = 1 where id = %1").arg(id));
        answers.queueYa();
        users.deleteClicked();
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QVERIFY(idOf(QStringLiteral("rina")) != 0);

        QVERIFY(users.selectLogin(QStringLiteral("rina")));
        other(QStringLiteral("delete from sys_user where id = %1").arg(id));
        driver.expect<TFUserEdit>([](TFUserEdit *edit) {
            edit->nameEdit()->setText(QStringLiteral("Rina W."));
            edit->saveClicked();
        });
        users.editClicked();
        // The deleted message may carry more text after it, so only its start is compared.
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        QVERIFY(idOf(QStringLiteral("rina")) == 0);
        // After the report, the list no longer has the row.
        QVERIFY(!users.selectLogin(QStringLiteral("rina")));  // the list shows it gone
    }

    void administratorIsProtected()
    {
        Window window;
        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        TFUsers users(context(&window));
        QVERIFY(users.selectLogin(QStringLiteral("Admin")));
        // Deleting the administrator is refused with a warning box, and the row stays.
        users.deleteClicked();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QVERIFY(idOf(QStringLiteral("Admin")) != 0);

        // The editor locks login, privilege and profile for the administrator but still saves a
        // new name; the query below shows uid and uc_priv unchanged.
        driver.expect<TFUserEdit>([](TFUserEdit *edit) {
            QVERIFY(!edit->loginEdit()->isEnabled());
            QVERIFY(!edit->privilegedBox()->isEnabled());
            QVERIFY(!edit->profileBox()->isEnabled());
            edit->nameEdit()->setText(QStringLiteral("Kepala IT"));
            edit->saveClicked();
        });
        users.editClicked();
        QVERIFY(driver.allDone());
        QCOMPARE(SharedValue(QStringLiteral("select concat(nama_depan, '/', uid, '/', uc_priv) from sys_user "
                                            "where uid = 'Admin'"))
                     .toString(),
                 QStringLiteral("Kepala IT/Admin/1"));

        // Clears earlier boxes so the count below covers only rightsClicked.
        answers.clear();
        users.rightsClicked();  // privileged: every right, nothing to edit
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
    }

    void profilesDialogAddsAndDeletesGroups()
    {
        Window window;
        ScriptedAnswerer answers;
        ScriptedInputBox input;
        TFProfiles profiles(context(&window));
        // Leading and trailing spaces are removed before the profile is stored, so it is found as
        // Gudang.
        input.queueOk(QStringLiteral("  Gudang "));
        profiles.addClicked();
        QVERIFY(profiles.selectName(QStringLiteral("Gudang")));
        const int gudang = profiles.currentId();
        // Adds a member of the new profile and a right granted to the profile, both of which the
        // delete must clean up.
        const int member =
            insertRow(QStringLiteral("Gudang Satu"), QStringLiteral("gudang1"), QStringLiteral("U"), gudang);
        grant(gudang, QStringLiteral("acBank"));

        answers.queueYa();
        // Deleting the profile keeps its member but sets his uc_profile to 0, and it removes the
        // profile's rights.
        profiles.deleteClicked();
        QVERIFY(!profiles.selectName(QStringLiteral("Gudang")));
        QCOMPARE(SharedValue(QStringLiteral("select uc_profile from sys_user where id = %1").arg(member)).toInt(), 0);
        QVERIFY(LoadRightNames(connection(), Module, gudang).isEmpty());
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need; the .moc include
// provides the meta-object of the class declared in this file.
QTEST_MAIN(TestRightsDb)
#include "test_rights_db.moc"
