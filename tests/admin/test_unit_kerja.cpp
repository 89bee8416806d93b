// The work-unit window: only the administrator opens it, its list is empty until
// "Refresh", and what is typed into "Setup Unit Kerja" is never stored.
#include "admin/admin_menu.h"
#include "admin/u_unit_kerja.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_image.h"
#include "core/menu_registry.h"
#include "platform/data/data_set.h"
#include "platform/login/user_control.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

// Test case built on WindowTest; the tests use its database connection (m_db) and shared
// connection (m_shared), and each test builds its own TFUnitKerja or opens one through the menu.
class TestUnitKerja : public WindowTest
{
    Q_OBJECT

    QString scalar(const QString &sql)
    {
        // Returns the first column of the first row as text, or "<error>" when the query fails or
        // returns no row, so a count comparison fails visibly instead of matching by accident.
        QSqlQuery query(m_db.connection());
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("<error>");
        return query.value(0).toString();
    }

    // Only visible top-level TFUnitKerja windows count, so a window already closed with close() is
    // not found again by a later data row.
    QList<TFUnitKerja *> openUnitWindows() const
    {
        QList<TFUnitKerja *> found;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<TFUnitKerja *>(widget); window && window->isVisible())
                found.append(window);
        return found;
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        // Adds unit '002' next to the one already in the database, so a refreshed list holds two
        // rows with "Cabang Bandung" at row 1.
        QVERIFY(QSqlQuery(m_db.connection())
                    .exec(QStringLiteral("insert into sys_unit (kode, nama, kota, alamat, fax, email) values "
                                         "('002', 'Cabang Bandung', 'Bandung', 'Jl. Asia Afrika 2', '022-778', "
                                         "'bdg@contoh.id')")));
        // The menu handlers must be registered before MenuHandlerFor looks up "UnitKerjaCabang1".
        RegisterAdminMenu();
    }

    // The check compares the login lower-cased: "ADMIN" passes, anybody else is told.
    void onlyTheAdministratorOpensIt_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Admin") << "Admin" << true;
        QTest::newRow("upper case") << "ADMIN" << true;
        QTest::newRow("another user") << "budi" << false;
        QTest::newRow("nobody") << "" << false;
    }
    void onlyTheAdministratorOpensIt()
    {
        QFETCH(QString, login);
        QFETCH(bool, opens);
        // The user control is a local object, so it is installed here and reset to nullptr at the
        // end before it is destroyed; an empty login gets userId 0 and any other login gets 1.
        UserControl users(m_shared.connection(), {});
        SetApplicationUserControl(&users);
        users.currentUser().userId = login.isEmpty() ? 0 : 1;
        users.currentUser().userLogin = login;
        // Records the message boxes shown: none when the window opens, and exactly one with the
        // refusal text when it does not.
        ScriptedAnswerer answers;

        MenuHandlerFor(QStringLiteral("UnitKerjaCabang1"))(nullptr);
        const QList<TFUnitKerja *> windows = openUnitWindows();
        QCOMPARE(windows.size(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(answers.count(), 0);
            QVERIFY(windows.first()->isMaximized());
            QCOMPARE(windows.first()->windowTitle(), QStringLiteral("Data Unit Kerja"));
            windows.first()->close();
        } else {
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.last().text, QStringLiteral("Hanya Administrator yang memiliki akses ke menu ini."));
        }
        SetApplicationUserControl(nullptr);
    }

    void listIsEmptyUntilRefresh()
    {
        TFUnitKerja window;
        window.resize(900, 420);
        window.show();
        // Before the first refresh the data set is either not open or holds no rows, and the
        // grid's model shows none.
        QVERIFY(!window.rows()->isActive() || window.rows()->isEmpty());
        QCOMPARE(window.grid()->view()->model()->rowCount(), 0);

        window.action(QStringLiteral("acRefresh"))->trigger();
        // 2 rows means the unit inserted in initTestCase plus one row already in the database.
        QCOMPARE(window.rows()->rowCount(), 2);
        QCOMPARE(window.grid()->cellText(1, window.grid()->columnIndex(QStringLiteral("nama"))),
                 QStringLiteral("Cabang Bandung"));

        // The pop-up's "Find" opens the grid's search panel.
        QAction *find = nullptr;
        for (QAction *item : window.popupMenu()->actions())
            if (item->text() == QLatin1String("Find"))
                find = item;
        QVERIFY(find);
        find->trigger();
        QVERIFY(window.grid()->isSearchPanelOpen());

        // The third unit is read by refresh() and then deleted again, so the later test starts
        // from the same two units.
        QSqlQuery(m_db.connection())
            .exec(QStringLiteral("insert into sys_unit (kode, nama) values ('003', 'Cabang Medan')"));
        window.refresh();
        QCOMPARE(window.rows()->rowCount(), 3);
        QSqlQuery(m_db.connection()).exec(QStringLiteral("delete from sys_unit where kode = '003'"));

        window.action(QStringLiteral("acAdd"))->trigger();
        NamedChild<QLineEdit>(window, "kode")->setText(QStringLiteral("004"));
        NamedChild<QLineEdit>(window, "nama")->setText(QStringLiteral("Cabang Surabaya"));
        // Saves a picture of the window with the typed entry to the temp directory; the check
        // fails only if the file cannot be written.
        QVERIFY(window.grab().save(QDir::temp().filePath(QStringLiteral("kv_unit_kerja.png"))));
    }

    void theSetupPanelStoresNothing()
    {
        // Taken before the window exists, so the final comparison covers everything the window
        // did.
        const QString before = scalar(QStringLiteral("select count(*) from sys_unit"));
        TFUnitKerja window;
        window.show();
        QVERIFY(!NamedChild<QWidget>(window, "pnlSetup")->isVisible());
        window.addClicked();
        QVERIFY(NamedChild<QWidget>(window, "pnlSetup")->isVisible());
        NamedChild<QLineEdit>(window, "kode")->setText(QStringLiteral("009"));
        NamedChild<QLineEdit>(window, "nama")->setText(QStringLiteral("Cabang Baru"));
        QCOMPARE(NamedChild<QLineEdit>(window, "prefix")->maxLength(), 2);

        // The queued handler answers the next TFSelectImage dialog with a 30×20 red picture and
        // OK, so logoClicked() returns with a logo in the panel.
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectImage>([](TFSelectImage &d) {
            QImage logo(30, 20, QImage::Format_RGB32);
            logo.fill(Qt::red);
            d.setPicture(logo);
            d.okClicked();
        });
        window.logoClicked();
        QVERIFY(!window.panelLogo().isNull());

        // "Add" again drops the pending entry.
        window.addClicked();
        QCOMPARE(NamedChild<QLineEdit>(window, "kode")->text(), QString());
        QVERIFY(window.panelLogo().isNull());

        NamedChild<QLineEdit>(window, "kode")->setText(QStringLiteral("009"));
        // Closing the panel hides it and clears the fields; the row count stays as before and no
        // '009' row exists.
        window.closePanelClicked();
        QVERIFY(!NamedChild<QWidget>(window, "pnlSetup")->isVisible());
        QCOMPARE(NamedChild<QLineEdit>(window, "kode")->text(), QString());
        QCOMPARE(scalar(QStringLiteral("select count(*) from sys_unit")), before);
        QCOMPARE(scalar(QStringLiteral("select count(*) from sys_unit where kode = '009'")), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestUnitKerja)
#include "test_unit_kerja.moc"
