// The work-unit picker: the choice returned only for "Pilih" with a unit listed; an
// empty list explains and stays open; "Tutup" asks and ends only unless "Tidak"; the
// detail switch and its heights; and the units a login may open, read from the database
// (a login holding a quote included).
#include "session/u_pilih_cabang.h"

#include "core/records/sql_utils.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// Two units in list order; the tests choose row 1, whose code is "002" and whose fourth field is
// the text shown in edAlamat once the detail is open.
QList<AccessibleUnit> twoUnits()
{
    return {{"001", "Kantor Pusat", "Jakarta", "Jl. Merdeka 1", "021-555", "021-556", "pusat@contoh.id"},
            {"002", "Cabang Bandung", "Bandung", "Jl. Asia Afrika 2", "022-777", "", "bdg@contoh.id"}};
}

}  // namespace

class TestPilihCabang : public QObject
{
    Q_OBJECT
private slots:
    void pilihReturnsTheSelectedUnit()
    {
        ScriptedAnswerer answers;
        TFPilihCabang picker(QStringLiteral("Budi"), twoUnits());
        QCOMPARE(picker.windowTitle(), QStringLiteral("Pilih Kantor/Cabang"));
        QCOMPARE(NamedChild<QLineEdit>(picker, "edUser")->text(), QStringLiteral("Budi"));
        // The tag reads 7 while nothing is decided; "Pilih" on a listed unit sets it to 1, and
        // "Pilih" on an empty list or a confirmed "Tutup" sets it to 2.
        QCOMPARE(picker.tag(), 7);
        // The current row is what the choice reads: row 1 makes selectedKode return "002" and the
        // dialog's result 1.
        NamedChild<QTableWidget>(picker, "gridUnit")->setCurrentCell(1, 0);
        picker.pilihClicked();
        QCOMPARE(picker.tag(), 1);
        QCOMPARE(picker.result(), 1);
        QCOMPARE(picker.selectedKode(), QStringLiteral("002"));
        // A valid choice closes the picker without any message box.
        QCOMPARE(answers.count(), 0);
    }

    void emptyListExplainsAndStays()
    {
        ScriptedAnswerer answers;
        TFPilihCabang picker(QStringLiteral("Budi"), {});
        // Shown first so that isVisible can tell whether "Pilih" closed the picker or left it
        // open.
        picker.show();
        picker.pilihClicked();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Informasi);
        QCOMPARE(answers.last().text,
                 QStringLiteral("Anda tidak memiliki akses ke unit manapun.\r"
                                "Hubungi Admin untuk menentukan unit kerja Anda."));
        QVERIFY(picker.isVisible());
        // With no unit the tag becomes 2 even though the picker stays open, and no code is chosen.
        QCOMPARE(picker.tag(), 2);
        QCOMPARE(picker.selectedKode(), QString());
    }

    void tutupAsksFirst()
    {
        ScriptedAnswerer answers;
        TFPilihCabang picker(QStringLiteral("Budi"), twoUnits());
        picker.show();
        // The queued "Tidak" answers the "Tutup Aplikasi?" question, so the picker stays visible
        // and the tag keeps its undecided 7.
        answers.queueTidak();
        picker.tutupClicked();
        QVERIFY(picker.isVisible());
        QCOMPARE(picker.tag(), 7);
        QCOMPARE(answers.last().text, QStringLiteral("Tutup Aplikasi?"));
        // With "Ya" the picker hides and the tag turns 2, the same value an empty "Pilih" gives.
        answers.queueYa();
        picker.tutupClicked();
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.tag(), 2);
    }

    void escapeIsTutup()
    {
        ScriptedAnswerer answers;
        TFPilihCabang picker(QStringLiteral("Budi"), twoUnits());
        picker.show();
        // The key click only reaches the picker once its window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        answers.queueTidak();
        // Esc goes through the same question as "Tutup", not straight to a reject.
        QTest::keyClick(&picker, Qt::Key_Escape);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Tutup Aplikasi?"));
        QVERIFY(picker.isVisible());  // "Tidak": the picker stays
        answers.queueYa();
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.tag(), 2);
    }

    void detailSwitchesTheHeight()
    {
        TFPilihCabang picker(QStringLiteral("Budi"), twoUnits());
        picker.show();
        // The collapsed height is 195 and the detail adds 128, giving 323; unchecking returns to
        // 195.
        QCOMPARE(picker.height(), 195);
        QVERIFY(!NamedChild<QGroupBox>(picker, "gbDetail")->isVisible());
        NamedChild<QCheckBox>(picker, "cbDetail")->setChecked(true);
        QCOMPARE(picker.height(), 323);
        QVERIFY(NamedChild<QGroupBox>(picker, "gbDetail")->isVisible());
        // Moving the current row refills the detail fields, so edAlamat follows the row without
        // another toggle.
        NamedChild<QTableWidget>(picker, "gridUnit")->setCurrentCell(1, 0);
        QCOMPARE(NamedChild<QGroupBox>(picker, "gbDetail")->findChild<QLineEdit *>(QStringLiteral("edAlamat"))->text(),
                 QStringLiteral("Jl. Asia Afrika 2"));
        NamedChild<QCheckBox>(picker, "cbDetail")->setChecked(false);
        QCOMPARE(picker.height(), 195);
    }

    void unitsOfALoginFromTheDatabase()
    {
        TestDatabase db;
        KV_CREATE_TEST_DATABASE(db);
        SharedConnection shared;
        KV_OPEN_SHARED_CONNECTION(shared, db);
        SharedExec(
            QStringLiteral("insert into sys_unit (kode, nama, kota) values ('002', 'Cabang Bandung', 'Bandung'), "
                           "('003', 'Cabang Medan', 'Medan')"));
        // The quote in the uid is doubled inside the SQL literal, so the stored uid is d'ewi; her
        // own unit is "003".
        SharedExec(QStringLiteral("insert into sys_user (nama_depan, uid, unit) values ('Dewi', 'd''ewi', '003')"));
        // A second unit, "002", reaches her through ref_unit_user.
        SharedExec(QStringLiteral("insert into ref_unit_user (uid, unit) values ('d''ewi', '002')"));
        // Both sources are merged: the list holds her own unit "003" and the granted "002", with
        // "002" first.
        QList<AccessibleUnit> units = ReadAccessibleUnits(QStringLiteral("d'ewi"));
        QCOMPARE(units.size(), 2);
        QCOMPARE(units[0].kode, QStringLiteral("002"));
        QCOMPARE(units[1].nama, QStringLiteral("Cabang Medan"));
        // A uid shaped to widen the query's condition matches no row, so the lookup compares the
        // uid as a value.
        QVERIFY(ReadAccessibleUnits(QStringLiteral("' or ''='")).isEmpty());

        ScriptedAnswerer answers;
        ScriptedDialogs driver;
        // The driver runs this lambda when the picker opens inside PilihCabang; row 1 of the
        // database list is "003".
        driver.expect<TFPilihCabang>([](TFPilihCabang *picker) {
            QCOMPARE(NamedChild<QTableWidget>(*picker, "gridUnit")->rowCount(), 2);
            NamedChild<QTableWidget>(*picker, "gridUnit")->setCurrentCell(1, 0);
            picker->pilihClicked();
        });
        // Preset to "xyz" so the comparison below proves PilihCabang wrote the chosen code.
        QString code = QStringLiteral("xyz");
        QVERIFY(PilihCabang(code, QStringLiteral("Dewi"), QStringLiteral("d'ewi")));
        QCOMPARE(code, QStringLiteral("003"));

        driver.expect<TFPilihCabang>([](TFPilihCabang *picker) { picker->reject(); });  // the window frame
        QVERIFY(!PilihCabang(code, QStringLiteral("Dewi"), QStringLiteral("d'ewi")));
        // A refused picker leaves the code as the previous call set it.
        QCOMPARE(code, QStringLiteral("003"));
        // Both expected pickers must have appeared, or the test fails here.
        QVERIFY(driver.allDone());
    }
};

QTEST_MAIN(TestPilihCabang)
#include "test_pilih_cabang.moc"
