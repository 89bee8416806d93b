// The account editor on the database: a new account takes the code the database
// proposes, codes that are malformed, outside the parent or already used are refused
// with the dialog kept open and nothing written, required fields in their order, an edit
// keeps what the dialog does not show and changes the normal side of that account only,
// an account changed or deleted meanwhile by another workstation is not written over (nor
// made again), and failures of the save are reported.
#include "accounting/u_edit_akun.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/filter_combo_box.h"
#include "core/controls/plain_edit.h"
#include "core/records/sql_utils.h"
#include "platform/data/row_as_read.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shared_connection.h"
#include "tests/support/shared_sql.h"
#include "tests/support/test_database.h"
#include "tests/support/window_test.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the account editor through ScriptedDialogs. The program works on the shared connection
// that init sets, and the test's own connection m_db reads rows and makes the changes of another
// workstation.
class TestEditAkun : public WindowTest
{
    Q_OBJECT

    QVariantMap accountRow(const QString &code)
    {
        // Reads the columns compared before and after each save. An account with no row gives an
        // empty map, which the tests use to show that nothing was written.
        return RowOn(m_db.connection(),
                     QStringLiteral(
                         "select id, kode, rekening, keterangan, level, tipe, grup, no_urut, active, prefix, "
                         "sub_grup, used_on, custom_kode from sys_akun where kode = '%1'")
                         .arg(code));
    }
    // Counts all accounts, to show that a refused save added no row.
    int accountCount() { return ValueOn(m_db.connection(), QStringLiteral("select count(*) from sys_akun")).toInt(); }
    QString proposal(const QString &parent)
    {
        // Asks add_akun for the code it proposes for a new account under the parent. Under 1110000
        // it gives 1110200 in this database.
        return ValueOn(m_db.connection(), QStringLiteral("select add_akun('%1', '')").arg(parent)).toString();
    }

    // The dialog's controls, by the names the form gives them.
    static TButtonedEdit *eKode(const TFEditAKun &d) { return NamedChild<TButtonedEdit>(d, "eKode"); }
    // Each accessor finds a dialog control by its object name, so the tests can read and set it
    // the way a user would.
    static TEdit *eRek(const TFEditAKun &d) { return NamedChild<TEdit>(d, "eRek"); }
    static TEdit *eKet(const TFEditAKun &d) { return NamedChild<TEdit>(d, "eKet"); }
    static QComboBox *cbTipe(const TFEditAKun &d) { return NamedChild<QComboBox>(d, "cbTipe"); }
    static QComboBox *ePrefix(const TFEditAKun &d) { return NamedChild<QComboBox>(d, "ePrefix"); }
    static TComboBox *eGrup(const TFEditAKun &d) { return NamedChild<TComboBox>(d, "eGrup"); }
    static QComboBox *cbActive(const TFEditAKun &d) { return NamedChild<QComboBox>(d, "cbActive"); }
    static QPushButton *simpanButton(const TFEditAKun &d) { return NamedChild<QPushButton>(d, "btnSimpan"); }
    static QPushButton *batalButton(const TFEditAKun &d) { return NamedChild<QPushButton>(d, "btnBatal"); }

private slots:
    void initTestCase()
    {
        // Gives every account whose code starts with 11 the group "Kas dan Bank", so the group
        // list has that entry. It also gives 8110101 values in columns the dialog does not show,
        // for editKeepsWhatItDoesNotShow.
        KV_OPEN_WINDOW_TEST();
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("update sys_akun set grup = 'Kas dan Bank' where kode like '11%'")));
        QVERIFY(ExecOn(m_db.connection(),
                       QStringLiteral("update sys_akun set sub_grup = 'Operasional', no_urut = 77, used_on = 'BS', "
                                      "custom_kode = 'X-1' where kode = '8110101'")));
    }
    // Points the program at the shared connection before each slot.
    void init() { SetKoneksi(&m_shared.connection()); }

    // Codes have seven digits. Under the root any well-formed code except the root itself is
    // accepted. Under a parent only codes inside its branch are accepted, never the parent itself
    // or a code above it. A posting account takes no children.
    void newCodeProblem_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("refused");
        QTest::newRow("below a level-3 parent") << "1110300"
                                                << "1110000" << false;
        QTest::newRow("two levels below") << "1110301"
                                          << "1110000" << false;
        QTest::newRow("any code below the root") << "9000000"
                                                 << "0000000" << false;
        QTest::newRow("posting account under the root") << "9100101"
                                                        << "0000000" << false;
        QTest::newRow("too short") << "12"
                                   << "0000000" << true;
        QTest::newRow("letters") << "1a00000"
                                 << "0000000" << true;
        QTest::newRow("blank inside") << "11 0000"
                                      << "0000000" << true;
        QTest::newRow("the root itself") << "0000000"
                                         << "0000000" << true;
        QTest::newRow("another branch") << "1120300"
                                        << "1110000" << true;
        QTest::newRow("the parent itself") << "1110000"
                                           << "1110000" << true;
        QTest::newRow("above the parent") << "1100000"
                                          << "1110000" << true;
        QTest::newRow("below a posting account") << "1110101"
                                                 << "1110101" << true;
    }
    void newCodeProblem()
    {
        QFETCH(QString, code);
        QFETCH(QString, parent);
        QFETCH(bool, refused);
        // An empty text from NewKodeAkunProblem means the code is accepted; any other text means
        // it is refused.
        QCOMPARE(!NewKodeAkunProblem(code, parent).isEmpty(), refused);
    }

    // The proposal of the database under the parent is taken as it stands; the values of
    // the dialog reach the row, with the level the database works out.
    void newAccountTakesTheProposedCode()
    {
        // The proposal is read before the dialog opens so the dialog's code can be compared with
        // it.
        const QString expected = proposal(QStringLiteral("1110000"));
        QCOMPARE(expected, QStringLiteral("1110200"));
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        // Runs when NewAkun shows the dialog.
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Data Akun"));
            QCOMPARE(eKode(d)->text(), expected);
            QVERIFY(eKode(d)->isEnabled());
            QCOMPARE(ePrefix(d)->currentText(), QStringLiteral("None"));
            QCOMPARE(cbTipe(d)->currentText(), QStringLiteral("Debet"));
            QCOMPARE(cbActive(d)->currentText(), QStringLiteral("Yes"));
            // A new account is always active, and the choice is locked.
            QVERIFY(!cbActive(d)->isEnabled());
            QVERIFY(eGrup(d)->FullList().contains(QStringLiteral("Kas dan Bank")));
            // The group list offers no blank entry, though the box itself starts blank.
            QVERIFY(!eGrup(d)->FullList().contains(QString()));
            QCOMPARE(eGrup(d)->currentText(), QString());
            // The lens asks again and gets the same free code.
            eKode(d)->setText(QStringLiteral("1"));
            eKode(d)->rightButton()->trigger();
            QCOMPARE(eKode(d)->text(), expected);
            QTest::keyClicks(eRek(d), QStringLiteral("Kas Cabang"));
            // The apostrophe must reach the row as typed, as the check on keterangan below shows.
            QTest::keyClicks(eKet(d), QStringLiteral("Kas di cabang O'Brien"));
            // Index 1 of cbTipe is Kredit, stored as K. Index 1 of ePrefix is stored as AS.
            cbTipe(d)->setCurrentIndex(1);
            ePrefix(d)->setCurrentIndex(1);
            eGrup(d)->setEditText(QStringLiteral("Kas dan Bank"));
            // Saves a picture of the dialog into the temporary directory.
            d.grab().save(QDir::temp().filePath(QStringLiteral("kv_edit_akun.png")));
            QTest::mouseClick(simpanButton(d), Qt::LeftButton);
        });
        QString code, name;
        // NewAkun returns true and fills in the new account's code and name.
        QVERIFY(NewAkun(QStringLiteral("1110000"), code, name));
        QCOMPARE(dialogs.last().tag, TagAccepted);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(code, expected);
        QCOMPARE(name, QStringLiteral("Kas Cabang"));
        const QVariantMap row = accountRow(expected);
        QCOMPARE(row.value("rekening").toString(), QStringLiteral("Kas Cabang"));
        QCOMPARE(row.value("keterangan").toString(), QStringLiteral("Kas di cabang O'Brien"));
        // The row has level 4, one below the level-3 parent.
        QCOMPARE(row.value("level").toInt(), 4);
        QCOMPARE(row.value("tipe").toString(), QStringLiteral("K"));
        QCOMPARE(row.value("prefix").toString(), QStringLiteral("AS"));
        QCOMPARE(row.value("active").toString(), QStringLiteral("Y"));
        QCOMPARE(row.value("grup").toString(), QStringLiteral("Kas dan Bank"));
        // used_on was not set by the dialog and stays empty.
        QCOMPARE(row.value("used_on").toString(), QString());
    }

    // A code that cannot be taken keeps the dialog open with a warning on "Kode"; after
    // "Batal" nothing has been written and the account that holds the code is unchanged.
    void refusedCodesWriteNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warning");
        // The message shows the code that is taken in dotted form.
        QTest::newRow("existing account") << "1120101"
                                          << "Kode akun 1.1.2.01.01 sudah ada.";
        QTest::newRow("too short") << "112"
                                   << "Kode akun harus 7 angka";
        QTest::newRow("letters") << "11201a1"
                                 << "Kode akun harus 7 angka";
        QTest::newRow("root") << "0000000"
                              << "Kode akun harus 7 angka";
        // 1210105 lies outside the parent 1120000, and the message names the parent's dotted
        // prefix.
        QTest::newRow("outside the parent") << "1210105"
                                            << "di bawah akun induknya (1.1.2)";
    }
    void refusedCodesWriteNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, warning);
        // The account that holds the existing code, and the account count, are read before the
        // dialog opens.
        const QVariantMap before = accountRow(QStringLiteral("1120101"));
        const int countBefore = accountCount();
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            eKode(d)->setText(code);
            eRek(d)->setText(QStringLiteral("Bank Baru"));
            cbTipe(d)->setCurrentIndex(1);
            // simpanClicked checks the code. On refusal the dialog stays open with one warning and
            // focus on Kode.
            d.simpanClicked();
            QVERIFY(d.isVisible());
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
            QVERIFY2(boxes.last().text.contains(warning), qPrintable(boxes.last().text));
            QVERIFY(eKode(d)->hasFocus());
            // Batal closes the dialog as cancelled, so NewAkun returns false and leaves the code
            // empty.
            QTest::mouseClick(batalButton(d), Qt::LeftButton);
        });
        QString newCode, newName;
        QVERIFY(!NewAkun(QStringLiteral("1120000"), newCode, newName));
        QCOMPARE(dialogs.last().tag, TagCancelled);
        QCOMPARE(newCode, QString());
        QCOMPARE(accountCount(), countBefore);
        QCOMPARE(accountRow(QStringLiteral("1120101")), before);
    }

    // "Kode" is checked before "Rekening": with both blank, "Kode" flashes.
    void requiredFieldsInOrder()
    {
        QStringList flashed;
        TFEditAKun *shown = nullptr;
        // While a warning is shown, the field being flashed holds "KOSONG!". The answerer records
        // which field that is, and returns Tidak.
        SetMessageBoxAnswerer([&](BoxKind kind, const QString &, const QString &) {
            if (kind == BoxKind::Warning && shown)
                flashed.append(eKode(*shown)->text() == QLatin1String("KOSONG!")      ? QStringLiteral("Kode")
                                   : eRek(*shown)->text() == QLatin1String("KOSONG!") ? QStringLiteral("Rekening")
                                                                                      : QStringLiteral("?"));
            return mrTidak;
        });
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            shown = &d;
            // Both Kode and Rekening are blank, so Kode flashes first. With the code then filled,
            // the second save flashes Rekening.
            eKode(d)->setText(QString());
            d.simpanClicked();
            eKode(d)->setText(QStringLiteral("1160103"));
            d.simpanClicked();
            QVERIFY(d.isVisible());
            // Closing the dialog gives TagClosed, and NewAkun returns false.
            d.close();
        });
        QString code, name;
        QVERIFY(!NewAkun(QStringLiteral("1160100"), code, name));
        // Removes the answerer so it does not reach the slots that follow.
        SetMessageBoxAnswerer({});
        QCOMPARE(dialogs.last().tag, TagClosed);
        QCOMPARE(flashed, (QStringList{QStringLiteral("Kode"), QStringLiteral("Rekening")}));
        QVERIFY(accountRow(QStringLiteral("1160103")).isEmpty());
    }

    // The code is taken by another workstation between the check and the save: the save
    // fails, the user is told, and the other account stays as it was written.
    void failedSaveIsReported()
    {
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            eRek(d)->setText(QStringLiteral("Sewa Gudang Dibayar Dimuka"));
            d.simpanClicked();
            // The insert runs after simpanClicked has checked the proposed code, so NewAkun's
            // write meets a code that is already taken.
            QVERIFY(ExecOn(m_db.connection(),
                           QStringLiteral("insert into sys_akun (kode, rekening, level) values ('%1', 'Lain', 5)")
                               .arg(eKode(d)->text())));
        });
        QString code, name;
        QVERIFY(!NewAkun(QStringLiteral("1160100"), code, name));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QCOMPARE(boxes.last().text, QStringLiteral("Penambahan akun gagal. Terjadi Error!"));
        // The code proposed under 1160100 is 1160103, and the row holding it is still the other
        // workstation's.
        QCOMPARE(accountRow(QStringLiteral("1160103")).value("rekening").toString(), QStringLiteral("Lain"));
    }

    // An account of class 8 left alone keeps its class and what the dialog does not show.
    void editKeepsWhatItDoesNotShow()
    {
        // Prefix IC appears in the dialog as "Income Non Sale".
        const QVariantMap before = accountRow(QStringLiteral("8110101"));
        QCOMPARE(before.value("prefix").toString(), QStringLiteral("IC"));
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            QCOMPARE(eKode(d)->text(), QStringLiteral("8110101"));
            // An existing account's code cannot be changed, and the lens to propose one is hidden.
            QVERIFY(!eKode(d)->isEnabled());
            QVERIFY(!eKode(d)->rightButton()->isVisible());
            QCOMPARE(ePrefix(d)->currentText(), QStringLiteral("Income Non Sale"));
            QCOMPARE(eRek(d)->text(), before.value("rekening").toString());
            QCOMPARE(cbTipe(d)->currentText(), QStringLiteral("Kredit"));
            d.simpanClicked();
        });
        QVERIFY(EditAkun(QStringLiteral("8110101")));
        QCOMPARE(boxes.count(), 0);
        QVariantMap after = accountRow(QStringLiteral("8110101"));
        // The shared record writes the dotted code back into custom_kode.
        QCOMPARE(after.value("custom_kode").toString(), QStringLiteral("8.1.1.01.01"));
        // Apart from custom_kode, every column must match, including those set in initTestCase.
        after.remove("custom_kode");
        QVariantMap expected = before;
        expected.remove("custom_kode");
        QCOMPARE(after, expected);
    }

    // A changed name, description, group and normal side are written; the normal side
    // changes on the edited account and nowhere else, not even on its sub-accounts.
    void editWritesTheChangedValues()
    {
        // Joins code and tipe of every other account, in code order, into one string. Comparing it
        // before and after shows that tipe changed only on 1220000.
        const QString others = QStringLiteral(
            "select group_concat(concat(kode, tipe) order by kode) from sys_akun where kode <> '1220000'");
        const QString before = ValueOn(m_db.connection(), others).toString();
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            QCOMPARE(cbTipe(d)->currentText(), QStringLiteral("Kredit"));
            eRek(d)->setText(QStringLiteral("Akumulasi Penyusutan Aktiva"));
            eKet(d)->setText(QStringLiteral("Kontra aktiva tetap"));
            // Index 0 of cbTipe is Debet, stored as D.
            cbTipe(d)->setCurrentIndex(0);
            ePrefix(d)->setCurrentIndex(1);
            eGrup(d)->setEditText(QStringLiteral("Aktiva Tetap"));
            d.simpanClicked();
        });
        QVERIFY(EditAkun(QStringLiteral("1220000")));
        const QVariantMap row = accountRow(QStringLiteral("1220000"));
        QCOMPARE(row.value("rekening").toString(), QStringLiteral("Akumulasi Penyusutan Aktiva"));
        QCOMPARE(row.value("keterangan").toString(), QStringLiteral("Kontra aktiva tetap"));
        QCOMPARE(row.value("tipe").toString(), QStringLiteral("D"));
        QCOMPARE(row.value("prefix").toString(), QStringLiteral("AS"));
        QCOMPARE(row.value("grup").toString(), QStringLiteral("Aktiva Tetap"));
        QCOMPARE(ValueOn(m_db.connection(), others).toString(), before);
    }

    void cancelledEditWritesNothing()
    {
        const QVariantMap before = accountRow(QStringLiteral("1110101"));
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([](TFEditAKun &d) {
            eRek(d)->setText(QStringLiteral("Dibatalkan"));
            // Escape closes the dialog as cancelled, so EditAkun returns false and writes nothing.
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QVERIFY(!EditAkun(QStringLiteral("1110101")));
        QCOMPARE(dialogs.last().tag, TagCancelled);
        QCOMPARE(accountRow(QStringLiteral("1110101")), before);
    }

    void unknownAccountIsNotEdited()
    {
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        // For an unknown code no dialog opens, and one box says the code is not valid.
        QVERIFY(!EditAkun(QStringLiteral("9990000")));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("Kode akun tidak valid!"));
        QVERIFY(accountRow(QStringLiteral("9990000")).isEmpty());
    }

    // A name longer than its column is cut, never refused.
    void longNameIsCut()
    {
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            // The edit's limit is raised so all 160 characters reach the save, which cuts the name
            // to 150.
            eRek(d)->setMaxLength(200);
            eRek(d)->setText(QString(160, u'x'));
            d.simpanClicked();
        });
        QVERIFY(EditAkun(QStringLiteral("1150101")));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(accountRow(QStringLiteral("1150101")).value("rekening").toString(), QString(150, u'x'));
    }

    // The other workstation (the test's connection) renames the account, or deletes it,
    // while this one's dialog is open: the save is refused with the message and the
    // other's change stands; a deleted account is not made again.
    void accountChangedMeanwhileIsNotWrittenOver_data()
    {
        QTest::addColumn<QString>("otherChange");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("renamed") << QStringLiteral(
            "update sys_akun set rekening = 'Kas Kecil Pusat' where kode = '1110102'")
                                 << false;
        QTest::newRow("deleted") << QStringLiteral("delete from sys_akun where kode = '1110102'") << true;
    }

    void accountChangedMeanwhileIsNotWrittenOver()
    {
        QFETCH(QString, otherChange);
        QFETCH(bool, deleted);
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            // The other change is made after the dialog has read the account.
            QVERIFY(ExecOn(m_db.connection(), otherChange));
            eKet(d)->setText(QStringLiteral("Diubah di sini"));
            d.simpanClicked();
        });
        // Read before EditAkun opens the dialog, so it holds the row as it was before the other
        // change.
        const QVariantMap before = accountRow(QStringLiteral("1110102"));
        QVERIFY(!before.isEmpty());
        QVERIFY(!EditAkun(QStringLiteral("1110102")));
        QCOMPARE(boxes.count(), 1);
        const QString reason = deleted ? RowChangedMeanwhile::deletedText() : RowChangedMeanwhile::changedText();
        // The failure text, two carriage returns, then the reason for the refusal.
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Pengeditan akun gagal. Terjadi Error!\r\r") + reason),
                 qPrintable(boxes.last().text));
        const QVariantMap after = accountRow(QStringLiteral("1110102"));
        if (deleted) {
            QVERIFY(after.isEmpty());
            // The deleted account is inserted again so that it exists for the slots that follow.
            QVERIFY(ExecOn(m_db.connection(),
                           QStringLiteral("insert into sys_akun (kode, rekening, level, tipe, prefix, "
                                          "active) values ('1110102', 'Kas Kecil', 5, 'D', 'AS', "
                                          "'Y')")));
        } else {
            QCOMPARE(after.value("rekening").toString(), QStringLiteral("Kas Kecil Pusat"));
            // Only the other workstation's rename stands; the description typed here was not
            // written.
            QCOMPARE(after.value("keterangan"), before.value("keterangan"));
        }
    }

    // The session is lost while the dialog is open: the save fails and the user is told
    // why. Runs last, since it ends the program's connection.
    void failedEditIsReportedWithItsReason()
    {
        const QString before = accountRow(QStringLiteral("1150100")).value("rekening").toString();
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFEditAKun>([&](TFEditAKun &d) {
            eRek(d)->setText(QStringLiteral("Tidak tersimpan"));
            // The program's session id is read through the shared connection, and the test's
            // connection ends that session before the save.
            const QString session = SharedValue(QStringLiteral("select connection_id()")).toString();
            QVERIFY(ExecOn(m_db.connection(), QStringLiteral("kill ") + session));
            d.simpanClicked();
        });
        QVERIFY(!EditAkun(QStringLiteral("1150100")));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Pengeditan akun gagal. Terjadi Error!\r\r")),
                 qPrintable(boxes.last().text));
        // A reason follows the failure text.
        QVERIFY(boxes.last().text.size() > QStringLiteral("Pengeditan akun gagal. Terjadi Error!\r\r").size());
        // The account's name is unchanged.
        QCOMPARE(accountRow(QStringLiteral("1150100")).value("rekening").toString(), before);
    }
};

QTEST_MAIN(TestEditAkun)
#include "test_edit_akun.moc"
