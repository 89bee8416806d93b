// The mapping of users to work units on the private server: which profiles and users are
// listed, adding and deleting access rows, when the user's own row is written (never over
// another administrator's change), and that a mapped unit reaches the user's unit choice
// at login.
#include "admin/u_mapping_user_unit.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_kode_name.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "session/u_pilih_cabang.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

// Every test works against the test database opened by KV_OPEN_WINDOW_TEST. initTestCase seeds the
// units, the profiles and the users once, and init empties the access table before each test.
class TestMapingUserUnit : public WindowTest
{
    Q_OBJECT

    int m_kasir = 0;
    // Ids of the three profile rows (uc_type_rec 'P') inserted in initTestCase, read back by name
    // because the server assigns them; Kosong has no users.
    int m_akuntan = 0;
    int m_kosong = 0;

    // Returns "<error>" when the query fails or has no row, so a broken query shows up as a
    // mismatched comparison.
    QString scalar(const QString &sql)
    {
        QSqlQuery query(m_db.connection());
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("<error>");
        return query.value(0).toString();
    }
    // QVERIFY2 returns only from this helper, so the calling test continues after a failed
    // statement; the SQL is printed with the failure.
    void run(const QString &sql) { QVERIFY2(QSqlQuery(m_db.connection()).exec(sql), qPrintable(sql)); }

    // Collects the combo texts in display order, so whole lists and their order can be compared.
    static QStringList items(const QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    // Picks the unit in the lookup that "Add" opens.
    static void pickUnit(ScriptedDialogs &dialogs, const QString &kode, QString *caption = nullptr)
    {
        // The step is queued and runs only when the next "Add" opens the lookup. The caption is
        // taken only when a pointer is given, and a unit code that is not found fails the step.
        dialogs.queue<TFSelectKodeName>([kode, caption](TFSelectKodeName &d) {
            if (caption)
                *caption = d.windowTitle();
            QVERIFY(d.rows()->locate(QStringLiteral("kode"), kode));
            d.okClicked();
        });
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        // Unit 001 is expected to exist already; its name "Kantor Pusat" is what budi's default
        // unit shows below. Only the two branch units are added here.
        run(QStringLiteral(
            "insert into sys_unit (kode, nama) values ('002', 'Cabang Bandung'), ('003', 'Cabang Medan')"));
        run(QStringLiteral("insert into sys_user (nama_depan, uc_type_rec) values ('Kasir', 'P'), ('Akuntan', 'P'), "
                           "('Kosong', 'P')"));
        m_kasir = scalar(QStringLiteral("select id from sys_user where nama_depan = 'Kasir'")).toInt();
        m_akuntan = scalar(QStringLiteral("select id from sys_user where nama_depan = 'Akuntan'")).toInt();
        m_kosong = scalar(QStringLiteral("select id from sys_user where nama_depan = 'Kosong'")).toInt();
        // admin has an empty first name and is expected never to appear in the user list. Budi and
        // sari share the Kasir profile, so Kasir is the "several" case, and andi is the only
        // Akuntan user.
        run(QStringLiteral("insert into sys_user (nama_depan, uid, uc_type_rec, uc_profile, unit, kons_akses) values "
                           "('Budi', 'budi', 'U', %1, '001', 'N'), ('Sari', 'sari', 'U', %1, '002', 'Y'), "
                           "('', 'admin', 'U', %1, '001', 'Y'), ('Andi', 'andi', 'U', %2, '001', 'N')")
                .arg(m_kasir)
                .arg(m_akuntan));
        // Users that belong to no profile: added without a group, or their profile is gone.
        run(QStringLiteral("insert into sys_user (nama_depan, uid, uc_type_rec, uc_profile, unit, kons_akses) values "
                           "('Tono', 'tono', 'U', 0, '001', 'N'), ('Wati', 'wati', 'U', 9999, '001', 'N')"));
    }

    // Only the access rows are cleared. Tests that change sys_user put budi and sari back
    // themselves at their end.
    void init() { run(QStringLiteral("delete from ref_unit_user")); }

    void listsTheProfilesAndUsersAsked_data()
    {
        // The second comment: profile 0 means no profile was asked for.
        QTest::addColumn<QString>("profile");  // name of the profile asked for; empty: 0
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("profiles");
        QTest::addColumn<QStringList>("users");
        // Profile 0 lists every profile plus "(Tanpa Profil)", and the users of the first, Kasir.
        // Giving a login narrows the user list to that user, and giving a profile narrows the
        // profile list to it. "Admin" differs from the stored 'admin' and gives an empty list.
        QTest::newRow("all") << QString() << QString() << QStringList{"Kasir", "Akuntan", "Kosong", "(Tanpa Profil)"}
                             << QStringList{"budi - Budi", "sari - Sari"};
        QTest::newRow("a new user without a group")
            << QString() << "tono" << QStringList{"Kasir", "Akuntan", "Kosong", "(Tanpa Profil)"}
            << QStringList{"tono - Tono"};
        QTest::newRow("a new user") << "Akuntan"
                                    << "andi" << QStringList{"Akuntan"} << QStringList{"andi - Andi"};
        QTest::newRow("one of several") << "Kasir"
                                        << "sari" << QStringList{"Kasir"} << QStringList{"sari - Sari"};
        QTest::newRow("the administrator") << "Kasir"
                                           << "Admin" << QStringList{"Kasir"} << QStringList{};
    }
    void listsTheProfilesAndUsersAsked()
    {
        QFETCH(QString, profile);
        QFETCH(QString, login);
        QFETCH(QStringList, profiles);
        QFETCH(QStringList, users);
        // Only the names Kasir and Akuntan are used as a non-empty profile in the data rows, so
        // any other name maps to Akuntan.
        const int profileId = profile.isEmpty() ? 0 : (profile == QLatin1String("Kasir") ? m_kasir : m_akuntan);
        TFMapingUserUnit dialog;
        dialog.load(profileId, login);
        QCOMPARE(items(NamedChild<QComboBox>(dialog, "cbProfil")), profiles);
        QCOMPARE(items(NamedChild<QComboBox>(dialog, "cbUser")), users);
    }

    // Two access rows are inserted but only budi's shows, since the grid lists the shown user's
    // rows alone.
    void showsTheUserAndChangesAreWrittenOnSwitchAndOk()
    {
        run(QStringLiteral("insert into ref_unit_user (uid, unit) values ('sari', '003'), ('budi', '002')"));
        TFMapingUserUnit dialog;
        dialog.load(0, QString());
        QCOMPARE(dialog.shownLogin(), QStringLiteral("budi"));
        QCOMPARE(NamedChild<QComboBox>(dialog, "cbUnitDefault")->currentText(), QStringLiteral("Kantor Pusat"));
        QCOMPARE(NamedChild<QComboBox>(dialog, "cbKonsolidasi")->currentText(), QStringLiteral("Dilarang"));
        QCOMPARE(dialog.accessRows()->rowCount(), 1);
        // Column 1 of the access grid holds the unit's name, not its code.
        QCOMPARE(NamedChild<TDBGridEh>(dialog, "gridAkses")->cellText(0, 1), QStringLiteral("Cabang Bandung"));
        dialog.resize(460, 480);
        QVERIFY(dialog.grab().save(QDir::temp().filePath(QStringLiteral("kv_mapping_user_unit.png"))));

        // budi's changes are written when sari is chosen.
        QComboBox *unit = NamedChild<QComboBox>(dialog, "cbUnitDefault");
        // Setting the index from code does not emit activated, which only user interaction raises,
        // so the signal is sent by hand to reach the dialog's handler.
        unit->setCurrentIndex(unit->findData(QStringLiteral("003")));
        emit unit->activated(unit->currentIndex());
        NamedChild<QComboBox>(dialog, "cbKonsolidasi")->setCurrentIndex(0);
        emit NamedChild<QComboBox>(dialog, "cbKonsolidasi")->activated(0);
        // Still 001N after both edits: choosing in the boxes writes nothing by itself.
        QCOMPARE(scalar(QStringLiteral("select concat(unit, kons_akses) from sys_user where uid = 'budi'")),
                 QStringLiteral("001N"));
        // Switching the user writes budi's pending edits, 003Y. That shows index 0 of
        // cbKonsolidasi stands for Y, which fits the N written through index 1 further down.
        NamedChild<QComboBox>(dialog, "cbUser")->setCurrentIndex(1);
        QCOMPARE(scalar(QStringLiteral("select concat(unit, kons_akses) from sys_user where uid = 'budi'")),
                 QStringLiteral("003Y"));
        QCOMPARE(dialog.shownLogin(), QStringLiteral("sari"));
        QCOMPARE(NamedChild<QComboBox>(dialog, "cbUnitDefault")->currentText(), QStringLiteral("Cabang Bandung"));
        QCOMPARE(NamedChild<TDBGridEh>(dialog, "gridAkses")->cellText(0, 1), QStringLiteral("Cabang Medan"));

        // Filling the boxes for sari changed nothing of hers; "OK" writes her change.
        QCOMPARE(scalar(QStringLiteral("select concat(unit, kons_akses) from sys_user where uid = 'sari'")),
                 QStringLiteral("002Y"));
        NamedChild<QComboBox>(dialog, "cbKonsolidasi")->setCurrentIndex(1);
        emit NamedChild<QComboBox>(dialog, "cbKonsolidasi")->activated(1);
        // OK writes sari's 'N' and accepts the dialog, which is why her row becomes 002N.
        dialog.okClicked();
        QCOMPARE(dialog.result(), TagAccepted);
        QCOMPARE(scalar(QStringLiteral("select concat(unit, kons_akses) from sys_user where uid = 'sari'")),
                 QStringLiteral("002N"));
        // init only empties ref_unit_user, so both users are put back by hand for the tests that
        // follow.
        run(QStringLiteral("update sys_user set unit = '001', kons_akses = 'N' where uid = 'budi'"));
        run(QStringLiteral("update sys_user set unit = '002', kons_akses = 'Y' where uid = 'sari'"));
    }

    // Two administrators on one user: a unit another one gave him since this dialog read
    // him stands; "OK" is refused with the message, the dialog stays open and shows the
    // user as he now is. An access row removed meanwhile stops "Delete Selected" whole.
    void aUserChangedMeanwhileIsNotWrittenOver()
    {
        // Budi gets two access rows, which the delete-selected part at the end of this test needs.
        run(QStringLiteral("insert into ref_unit_user (uid, unit) values ('budi', '002'), ('budi', '003')"));
        ScriptedAnswerer answers;
        TFMapingUserUnit dialog;
        dialog.load(m_kasir, QStringLiteral("budi"));
        QCOMPARE(dialog.shownLogin(), QStringLiteral("budi"));
        NamedChild<QComboBox>(dialog, "cbKonsolidasi")
            ->setCurrentIndex(NamedChild<QComboBox>(dialog, "cbKonsolidasi")->findData(QStringLiteral("Y")));
        emit NamedChild<QComboBox>(dialog, "cbKonsolidasi")
            ->activated(NamedChild<QComboBox>(dialog, "cbKonsolidasi")->currentIndex());
        // This write lands after the dialog read budi and before OK, as if from another
        // administrator's session.
        run(QStringLiteral("update sys_user set unit = '002' where uid = 'budi'"));  // the other administrator
        NamedChild<QPushButton>(dialog, "btnOK")->click();
        // A single error box with the shared changed-row text. Budi stays at 002N: the other
        // administrator's unit stands, and this dialog's Y is not written.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QVERIFY(dialog.result() != TagAccepted);
        QCOMPARE(scalar(QStringLiteral("select concat(unit, kons_akses) from sys_user where uid = 'budi'")),
                 QStringLiteral("002N"));
        QCOMPARE(NamedChild<QComboBox>(dialog, "cbUnitDefault")->currentText(),
                 QStringLiteral("Cabang Bandung"));  // read again

        // Read again, his change is taken.
        NamedChild<QComboBox>(dialog, "cbKonsolidasi")
            ->setCurrentIndex(NamedChild<QComboBox>(dialog, "cbKonsolidasi")->findData(QStringLiteral("Y")));
        emit NamedChild<QComboBox>(dialog, "cbKonsolidasi")
            ->activated(NamedChild<QComboBox>(dialog, "cbKonsolidasi")->currentIndex());
        NamedChild<QPushButton>(dialog, "btnOK")->click();
        // Still one message: the second OK went through without a new box.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(dialog.result(), TagAccepted);
        QCOMPARE(scalar(QStringLiteral("select concat(unit, kons_akses) from sys_user where uid = 'budi'")),
                 QStringLiteral("002Y"));
        // Budi's row is put back to 001N for the tests that follow.
        run(QStringLiteral("update sys_user set unit = '001', kons_akses = 'N' where uid = 'budi'"));

        // A fresh dialog, so the row selection and the meanwhile-deleted row are tested apart from
        // the OK path above.
        TFMapingUserUnit again;
        again.load(m_kasir, QStringLiteral("budi"));
        QCOMPARE(again.accessRows()->rowCount(), 2);
        NamedChild<TDBGridEh>(again, "gridAkses")->setRowSelected(0, true);
        NamedChild<TDBGridEh>(again, "gridAkses")->setRowSelected(1, true);
        // The ticked 003 row vanishes between ticking and deleting.
        run(QStringLiteral("delete from ref_unit_user where unit = '003'"));
        // The queued Yes answers the delete confirmation; the deleted-row message is the box that
        // comes after it.
        answers.queueYa();
        again.deleteSelectedClicked();
        // Budi002 is still there although it was ticked and not touched by anyone else, so one
        // missing row stops the whole delete.
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        QCOMPARE(scalar(QStringLiteral("select group_concat(concat(uid, unit)) from ref_unit_user")),
                 QStringLiteral("budi002"));
        // The grid is read again and shows the single row left in the table.
        QCOMPARE(again.accessRows()->rowCount(), 1);  // the list as it now is
    }

    void closingByTheFrameDropsTheChange()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFMapingUserUnit>([](TFMapingUserUnit &d) {
            NamedChild<QComboBox>(d, "cbKonsolidasi")->setCurrentIndex(0);
            emit NamedChild<QComboBox>(d, "cbKonsolidasi")->activated(0);
            // close() stands for closing by the window frame rather than by a button, and no
            // question is queued for it.
            d.close();
        });
        ShowMapingUserUnit(m_kasir, QStringLiteral("budi"));
        QCOMPARE(dialogs.pendingSteps(), 0);
        // 'N' remains even though the step chose Y.
        QCOMPARE(scalar(QStringLiteral("select kons_akses from sys_user where uid = 'budi'")), QStringLiteral("N"));
    }

    // Kosong has no users, so the user box is empty and "Add" must warn instead of inserting a row
    // with no user.
    void addNeedsAUser()
    {
        ScriptedAnswerer answers;
        TFMapingUserUnit dialog;
        dialog.load(m_kosong, QString());
        dialog.show();
        QCOMPARE(NamedChild<QComboBox>(dialog, "cbUser")->count(), 0);
        NamedChild<QAction>(dialog, "acAdd")->trigger();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, QStringLiteral("Pilih user..."));
        QCOMPARE(scalar(QStringLiteral("select count(*) from ref_unit_user")), QStringLiteral("0"));
    }

    // The same unit can be added twice; a mapped unit is offered at the user's login.
    void addedUnitsReachTheLoginUnitChoice()
    {
        // Before any mapping andi can choose only his own unit, 001.
        QCOMPARE(ReadAccessibleUnits(QStringLiteral("andi")).size(), 1);  // his own unit
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFMapingUserUnit dialog;
        dialog.load(m_akuntan, QStringLiteral("andi"));
        QString caption;
        // Two lookups are queued; the caption is captured only from the first, and it names the
        // login being mapped.
        pickUnit(dialogs, QStringLiteral("003"), &caption);
        dialog.addClicked();
        pickUnit(dialogs, QStringLiteral("003"));
        dialog.addClicked();
        QCOMPARE(caption, QStringLiteral("Tambah akses unit kerja ke: andi"));
        // No message about a duplicate unit, and two identical rows are stored.
        QCOMPARE(answers.count(), 0);
        QCOMPARE(dialog.accessRows()->rowCount(), 2);
        QCOMPARE(scalar(QStringLiteral("select count(*) from ref_unit_user where uid = 'andi' and unit = '003'")),
                 QStringLiteral("2"));

        QStringList codes;
        for (const AccessibleUnit &unit : ReadAccessibleUnits(QStringLiteral("andi")))
            codes << unit.kode;
        // The login choice lists his own unit and then 003 once, although 003 is mapped twice.
        QCOMPARE(codes, (QStringList{"001", "003"}));
    }

    // A user without a profile is listed under an entry of his own and can be given units.
    void aUserWithoutAProfileCanBeMapped()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFMapingUserUnit dialog;
        // With profile 0 the user box first shows the Kasir users. Choosing "(Tanpa Profil)" lists
        // tono (profile 0) and wati, whose profile id 9999 has no row.
        dialog.load(0, QString());
        NamedChild<QComboBox>(dialog, "cbProfil")
            ->setCurrentIndex(NamedChild<QComboBox>(dialog, "cbProfil")->findText(QStringLiteral("(Tanpa Profil)")));
        QCOMPARE(items(NamedChild<QComboBox>(dialog, "cbUser")), (QStringList{"tono - Tono", "wati - Wati"}));
        NamedChild<QComboBox>(dialog, "cbUser")->setCurrentIndex(1);
        pickUnit(dialogs, QStringLiteral("002"));
        dialog.addClicked();
        QCOMPARE(answers.count(), 0);
        QCOMPARE(scalar(QStringLiteral("select group_concat(unit) from ref_unit_user where uid = 'wati'")),
                 QStringLiteral("002"));
    }

    void aFailingInsertIsReported()
    {
        // The trigger refuses every insert into ref_unit_user with SQLSTATE 45000. It is dropped
        // right after the add so that later tests can insert.
        run(QStringLiteral("create trigger uji_ref_unit_user_fails before insert on ref_unit_user for each row "
                           "signal sqlstate '45000' set message_text = 'ditolak'"));
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFMapingUserUnit dialog;
        dialog.load(0, QStringLiteral("budi"));
        pickUnit(dialogs, QStringLiteral("002"));
        dialog.addClicked();
        run(QStringLiteral("drop trigger uji_ref_unit_user_fails"));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // The text is fixed and does not carry the server's message 'ditolak'.
        QCOMPARE(answers.last().text, QStringLiteral("Gagal menambah unit kerja."));
        // The refused row does not show in the grid.
        QCOMPARE(dialog.accessRows()->rowCount(), 0);
    }

    void deleteSelectedNeedsTicksAndDeletesThoseRows()
    {
        // Three rows are budi's and one is sari's, so the deletes can be checked for reaching only
        // the shown user.
        run(QStringLiteral("insert into ref_unit_user (uid, unit) values ('budi', '001'), ('budi', '002'), "
                           "('budi', '003'), ('sari', '002')"));
        ScriptedAnswerer answers;
        TFMapingUserUnit dialog;
        dialog.load(m_kasir, QStringLiteral("budi"));
        QCOMPARE(dialog.accessRows()->rowCount(), 3);

        // With nothing ticked, an information box asks for ticks and all four rows stay. The text
        // uses "\r" as its line break.
        NamedChild<QAction>(dialog, "acDeleteSelected")->trigger();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text,
                 QStringLiteral("Pilih dulu unit kerja yang akan dihapus dari daftar akses.\rGunakan tanda centang."));
        QCOMPARE(scalar(QStringLiteral("select count(*) from ref_unit_user")), QStringLiteral("4"));

        NamedChild<TDBGridEh>(dialog, "gridAkses")->setRowSelected(0, true);
        NamedChild<TDBGridEh>(dialog, "gridAkses")->setRowSelected(2, true);
        // "Tidak" to the confirmation deletes nothing.
        answers.queueTidak();
        dialog.deleteSelectedClicked();
        QCOMPARE(scalar(QStringLiteral("select count(*) from ref_unit_user")), QStringLiteral("4"));
        answers.queueYa();
        dialog.deleteSelectedClicked();
        QCOMPARE(answers.last().text, QStringLiteral("Hapus akses ke semua unit kerja yang dipilih?"));
        // Grid rows 0 and 2 were budi001 and budi003. Budi002 and sari's row remain.
        QCOMPARE(scalar(QStringLiteral("select group_concat(concat(uid, unit) order by id) from ref_unit_user")),
                 QStringLiteral("budi002,sari002"));
        QCOMPARE(dialog.accessRows()->rowCount(), 1);
    }

    // "Delete All" removes only the shown user's rows; sari's row stays.
    void deleteAllDeletesTheUsersRows()
    {
        run(QStringLiteral("insert into ref_unit_user (uid, unit) values ('budi', '001'), ('budi', '002'), "
                           "('sari', '002')"));
        ScriptedAnswerer answers;
        TFMapingUserUnit dialog;
        dialog.load(m_kasir, QStringLiteral("budi"));
        answers.queueYa();
        NamedChild<QAction>(dialog, "acDeleteAll")->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Hapus akses ke semua unit kerja yang ada di daftar?"));
        QCOMPARE(scalar(QStringLiteral("select group_concat(uid) from ref_unit_user")), QStringLiteral("sari"));
        QCOMPARE(dialog.accessRows()->rowCount(), 0);

        // With an empty list nothing is asked.
        dialog.deleteAllClicked();
        dialog.deleteSelectedClicked();
        QCOMPARE(answers.count(), 1);
    }
};

QTEST_MAIN(TestMapingUserUnit)
#include "test_mapping_user_unit.moc"
