// The system variables dialog on the private server: what it shows from the unit's row
// and the options, what "Save" writes (the unit's row, the ten options in their order, in
// one transaction), what "Batal", the frame and a failing statement leave behind, and a
// unit or an option that another workstation changed meanwhile, not written over.
#include "admin/u_sys_vars.h"

#include "core/controls/buttoned_edit.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/records/options.h"
#include "core/records/sql_utils.h"
#include "core/records/unit_kerja.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "session/session_state.h"
#include "tests/support/fake_main_frame.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// A 60x30 solid dark green BMP built in memory; initTestCase stores it as unit 001's logo so the
// dialog has an image to show.
QByteArray bmpLogo()
{
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

}  // namespace

// All tests share one unit, 001, and the options named Refund* and COMMON_*. init restores them
// before each test, and initTestCase adds the logo and the insert-log table once.
class TestSysVars : public WindowTest
{
    Q_OBJECT

    QString scalar(const QString &sql)
    {
        // Returns "<error>" when the query fails or has no row. An existing row with an empty
        // value therefore comes back empty, not "<error>".
        QSqlQuery query(m_db.connection());
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("<error>");
        return query.value(0).toString();
    }
    void run(const QString &sql) { QVERIFY2(QSqlQuery(m_db.connection()).exec(sql), qPrintable(sql)); }

    // The unit and the options as every test starts from.
    void resetData()
    {
        // Deleting these options makes each one read as missing, which gives its default, e.g.
        // 50000 for the deduction.
        run(QStringLiteral("delete from sys_option where nama like 'Refund%' or nama like 'COMMON%'"));
        run(QStringLiteral("update sys_unit set nama = 'Kantor Pusat', kota = 'Jakarta', alamat = '', email = '', "
                           "telepon = '', telepon2 = '', fax = '', tagline = '' where kode = '001'"));
        // Triggers are dropped here as well, so one left by a test that failed before its own drop
        // cannot log or refuse inserts in the next test.
        run(QStringLiteral("drop trigger if exists uji_option_log"));
        run(QStringLiteral("drop trigger if exists uji_option_fails"));
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        QSqlQuery logo(m_db.connection());
        // The logo is bound as a parameter because the BMP bytes cannot be written into the SQL
        // text.
        QVERIFY(logo.prepare(QStringLiteral("update sys_unit set logo = :logo where kode = '001'")));
        logo.bindValue(QStringLiteral(":logo"), bmpLogo());
        QVERIFY(logo.exec());
        // Filled by a trigger on sys_option inserts, so the order in which Save writes the options
        // can be read back by the auto-increment column.
        run(QStringLiteral("create table uji_option_log (urut int auto_increment primary key, nama varchar(100))"));
    }

    void init() { resetData(); }

    void optionNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("saved with a point") << "12.5" << 12.5;
        QTest::newRow("typed with a comma") << "12,5" << 12.5;
        QTest::newRow("whole") << "50000" << 50000.0;
        QTest::newRow("blanks around") << " 40 " << 40.0;
        // SysVarNumber takes a point or a comma as the decimal separator and ignores blanks around
        // the number. Empty or non-numeric text gives the fallback passed in, -1 in these rows.
        QTest::newRow("missing") << "" << -1.0;
        QTest::newRow("not a number") << "abc" << -1.0;
    }
    void optionNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(SysVarNumber(text, -1), expected);
    }

    void showsTheUnitAndTheOptions()
    {
        run(QStringLiteral("update sys_unit set alamat = 'Jl. Merdeka 1', telepon2 = '021-2', tagline = '' "
                           "where kode = '001'"));
        SetOption(QStringLiteral("RefundCustomerValue"), QStringLiteral("12.5"), false);
        // "NTX" is not one of the combo's items, so the combo is left with no current item (index
        // -1) rather than falling back to the first.
        SetOption(QStringLiteral("RefundCustomerFrom"), QStringLiteral("NTX"), false);  // not in the list
        SetOption(QStringLiteral("RefundAgenTipe"), QStringLiteral("Top Up Deposit"), false);
        SetOption(QStringLiteral("COMMON_TICKETING_CASH"), QStringLiteral("1110103"), false);

        TFSysVars dialog;
        QVERIFY(dialog.load(QStringLiteral("001")));
        QCOMPARE(NamedChild<QTabWidget>(dialog, "PageControl1")->currentIndex(), 0);
        QCOMPARE(NamedChild<QTabWidget>(dialog, "PageControl1")->count(), 4);
        QCOMPARE(NamedChild<QLineEdit>(dialog, "eNama")->text(), QStringLiteral("Kantor Pusat"));
        QCOMPARE(NamedChild<QLineEdit>(dialog, "eAlamat")->text(), QStringLiteral("Jl. Merdeka 1"));
        QCOMPARE(NamedChild<QLineEdit>(dialog, "eTelepon2")->text(), QStringLiteral("021-2"));
        QCOMPARE(NamedChild<QLineEdit>(dialog, "eTagline")->text(), QString());
        QCOMPARE(NamedChild<QLineEdit>(dialog, "eTagline")->placeholderText(),
                 QStringLiteral("Masukkan semboyan/slogan di sini."));
        QVERIFY(!NamedChild<QLabel>(dialog, "imgLogo")->pixmap().isNull());
        QCOMPARE(NamedChild<QDoubleSpinBox>(dialog, "eRefundCustomerValue")->value(), 12.5);
        // The stored "12.5" is shown as "12,50": comma separator, two decimals.
        QCOMPARE(NamedChild<QDoubleSpinBox>(dialog, "eRefundCustomerValue")->text(), QStringLiteral("12,50"));
        QCOMPARE(NamedChild<QComboBox>(dialog, "cbRefundCustomerFrom")->currentIndex(), -1);
        QCOMPARE(NamedChild<QDoubleSpinBox>(dialog, "eRefundCustomerPotongan")->value(),
                 50000.0);  // missing: the default
        QCOMPARE(NamedChild<QComboBox>(dialog, "cbRefundAgenTipe")->currentText(), QStringLiteral("Top Up Deposit"));
        // dataText keeps the bare account code, while the text shows it grouped as 1.1.1.01.03
        // followed by the account's name.
        QCOMPARE(NamedChild<TButtonedEdit>(dialog, "eCOMMON_TICKETING_CASH")->dataText(), QStringLiteral("1110103"));
        QCOMPARE(NamedChild<TButtonedEdit>(dialog, "eCOMMON_TICKETING_CASH")->text(),
                 QStringLiteral("1.1.1.01.03 Kas Penjualan Tiket"));
        QCOMPARE(NamedChild<TButtonedEdit>(dialog, "eCOMMON_TICKETING_PIUTANG")->dataText(), QString());

        QWidget &shown = dialog;
        shown.resize(720, 460);
        NamedChild<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(0);
        QVERIFY(shown.grab().save(QDir::temp().filePath(QStringLiteral("kv_sys_vars_identity.png"))));
        NamedChild<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(3);
        QVERIFY(shown.grab().save(QDir::temp().filePath(QStringLiteral("kv_sys_vars_tiket.png"))));
    }

    void numbersAreClampedToTheirRanges()
    {
        // 250 is cut to the percentage's top of 100, and -5 is raised to 0.
        SetOption(QStringLiteral("RefundCustomerValue"), QStringLiteral("250"), false);
        SetOption(QStringLiteral("RefundCustomerPotongan"), QStringLiteral("-5"), false);
        TFSysVars dialog;
        QVERIFY(dialog.load(QStringLiteral("001")));
        QCOMPARE(NamedChild<QDoubleSpinBox>(dialog, "eRefundCustomerValue")->value(), 100.0);
        QCOMPARE(NamedChild<QDoubleSpinBox>(dialog, "eRefundCustomerPotongan")->value(), 0.0);
    }

    void saveWritesTheUnitAndTheTenOptionsInOrder()
    {
        // The log catches only inserts. Because init deleted all these options, each of the ten is
        // an insert here and appears in the log.
        run(QStringLiteral("create trigger uji_option_log after insert on sys_option for each row "
                           "insert into uji_option_log (nama) values (new.nama)"));
        run(QStringLiteral("delete from uji_option_log"));
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFSysVars>([](TFSysVars &d) {
            NamedChild<QLineEdit>(d, "eNama")->setText(QStringLiteral("Kantor Pusat Baru"));
            NamedChild<QLineEdit>(d, "eKota")->setText(QStringLiteral("Bandung"));
            NamedChild<QLineEdit>(d, "eEmail")->setText(QStringLiteral("pusat@contoh.id"));
            NamedChild<QLineEdit>(d, "eFax")->setText(QStringLiteral("022-1234567"));
            NamedChild<QDoubleSpinBox>(d, "eRefundCustomerValue")->setValue(12.5);
            // Index 1 is stored as "NTA", as the option read back below shows.
            NamedChild<QComboBox>(d, "cbRefundCustomerFrom")->setCurrentIndex(1);
            NamedChild<QDoubleSpinBox>(d, "eRefundCustomerPotongan")->setValue(75000);
            NamedChild<TButtonedEdit>(d, "eCOMMON_RETURN_CASH")->setDataText(QStringLiteral("1110102"));
            d.saveClicked();
        });
        QVERIFY(ShowSysVars(QStringLiteral("001")));
        QCOMPARE(answers.count(), 0);

        QCOMPARE(scalar(QStringLiteral("select concat_ws('|', nama, kota, email, fax, tagline) from sys_unit "
                                       "where kode = '001'")),
                 QStringLiteral("Kantor Pusat Baru|Bandung|pusat@contoh.id|022-1234567|"));
        // The ten names come in a fixed order, touched or not. Options never edited, such as
        // COMMON_RETUR_BELI, are written too.
        QCOMPARE(scalar(QStringLiteral("select group_concat(nama order by urut separator ',') from uji_option_log")),
                 QStringLiteral("RefundCustomerValue,RefundCustomerFrom,RefundCustomerPotongan,RefundAgenTipe,"
                                "COMMON_TICKETING_CASH,COMMON_RETURN_CASH,COMMON_TICKETING_PIUTANG,"
                                "COMMON_RETUR_BELI,COMMON_RETUR_JUAL,COMMON_PENDAPATAN_ADMN_RETUR_JUAL"));
        QCOMPARE(GetOption(QStringLiteral("RefundCustomerValue"), false), QStringLiteral("12.5"));
        QCOMPARE(GetOption(QStringLiteral("RefundCustomerFrom"), false), QStringLiteral("NTA"));
        QCOMPARE(GetOption(QStringLiteral("RefundCustomerPotongan"), false), QStringLiteral("75000"));
        // With no item chosen the option is still written, as empty text.
        QCOMPARE(GetOption(QStringLiteral("RefundAgenTipe"), false), QString());  // none chosen
        QCOMPARE(GetOption(QStringLiteral("COMMON_RETURN_CASH"), false), QStringLiteral("1110102"));
        // No transaction is left open after a successful save.
        QVERIFY(!RequireKoneksi().transactions().isActive());

        // Read back as saved: the decimal point is understood.
        TFSysVars again;
        QVERIFY(again.load(QStringLiteral("001")));
        QCOMPARE(NamedChild<QDoubleSpinBox>(again, "eRefundCustomerValue")->value(), 12.5);
        QCOMPARE(NamedChild<QComboBox>(again, "cbRefundCustomerFrom")->currentText(), QStringLiteral("NTA"));
        QCOMPARE(NamedChild<TButtonedEdit>(again, "eCOMMON_RETURN_CASH")->text(),
                 QStringLiteral("1.1.1.01.02 Kas Kecil"));
    }

    // A name of only spaces counts as blank. The warning comes first even with the city empty and
    // the last tab shown. The dialog stays open, goes back to tab 0 and selects the name text, and
    // only then is the city checked.
    void blankNameIsReportedBeforeBlankCity()
    {
        ScriptedAnswerer answers;
        TFSysVars dialog;
        QVERIFY(dialog.load(QStringLiteral("001")));
        dialog.show();
        NamedChild<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(3);
        NamedChild<QLineEdit>(dialog, "eNama")->setText(QStringLiteral("   "));
        NamedChild<QLineEdit>(dialog, "eKota")->clear();
        dialog.saveClicked();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, QStringLiteral("Nama Usaha masih kosong."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(NamedChild<QTabWidget>(dialog, "PageControl1")->currentIndex(), 0);
        QCOMPARE(NamedChild<QLineEdit>(dialog, "eNama")->selectedText(), QStringLiteral("   "));

        NamedChild<QLineEdit>(dialog, "eNama")->setText(QStringLiteral("Kantor"));
        dialog.saveClicked();
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.last().text, QStringLiteral("Kota tempat usaha masih kosong."));
        QVERIFY(dialog.isVisible());
    }

    // "Batal" answered "Tidak" keeps the dialog; "Ya", Escape answered "Ya" and the frame
    // leave the unit and the options as they were.
    void cancellingWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Batal") << "batal";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("frame") << "frame";
    }
    // With "batal", "Tidak" keeps the dialog open and "Ya" closes it. Escape asks the same
    // question. Closing by the frame asks nothing, so its run queues no answer.
    void cancellingWritesNothing()
    {
        QFETCH(QString, how);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFSysVars>([&answers, how](TFSysVars &d) {
            NamedChild<QLineEdit>(d, "eNama")->setText(QStringLiteral("Tidak Disimpan"));
            NamedChild<QDoubleSpinBox>(d, "eRefundCustomerValue")->setValue(90);
            if (how == QLatin1String("batal")) {
                answers.queueTidak();
                d.batalClicked();
                QVERIFY(d.isVisible());
                answers.queueYa();
                d.batalClicked();
            } else if (how == QLatin1String("escape")) {
                answers.queueYa();
                QTest::keyClick(&d, Qt::Key_Escape);
            } else {
                d.close();
            }
        });
        // ShowSysVars returns false when the dialog ends without a save.
        QVERIFY(!ShowSysVars(QStringLiteral("001")));
        // Zero pending answers shows every queued question was really asked.
        QCOMPARE(answers.pendingAnswers(), 0);
        QCOMPARE(scalar(QStringLiteral("select nama from sys_unit where kode = '001'")),
                 QStringLiteral("Kantor Pusat"));
        QCOMPARE(GetOption(QStringLiteral("RefundCustomerValue"), false), QString());
    }

    void aFailingStatementRollsEverythingBack()
    {
        // The ninth option cannot be written.
        run(QStringLiteral("create trigger uji_option_fails before insert on sys_option for each row "
                           "if new.nama = 'COMMON_RETUR_JUAL' then "
                           "signal sqlstate '45000' set message_text = 'opsi ditolak'; end if"));
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        // COMMON_RETUR_JUAL is ninth in the save order, so the unit row and eight options are
        // written before the refusal and must be rolled back with it.
        dialogs.queue<TFSysVars>([](TFSysVars &d) {
            NamedChild<QLineEdit>(d, "eNama")->setText(QStringLiteral("Tidak Jadi"));
            NamedChild<QDoubleSpinBox>(d, "eRefundCustomerValue")->setValue(55);
            d.saveClicked();
        });
        QVERIFY(!ShowSysVars(QStringLiteral("001")));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // Here the error box carries the server's own message text.
        QVERIFY(answers.last().text.contains(QStringLiteral("opsi ditolak")));
        QVERIFY(!RequireKoneksi().transactions().isActive());
        // The unit's name unchanged shows that the unit row, written before the failing option,
        // was rolled back too.
        QCOMPARE(scalar(QStringLiteral("select nama from sys_unit where kode = '001'")),
                 QStringLiteral("Kantor Pusat"));
        QCOMPARE(GetOption(QStringLiteral("RefundCustomerValue"), false), QString());
    }

    // While this dialog is open another workstation changes the unit's address, or an
    // option: this save is refused with the message and writes nothing.
    void changedMeanwhileIsNotWrittenOver_data()
    {
        QTest::addColumn<QString>("otherChange");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unit") << QStringLiteral("update sys_unit set alamat = 'Jl. Baru 1' where kode = '001'")
                              << QStringLiteral("select concat(nama, '|', alamat) from sys_unit where kode = '001'")
                              << QStringLiteral("Kantor Pusat|Jl. Baru 1");
        // The option case writes and reads through the server functions set_option and get_option,
        // not through the dialog.
        QTest::newRow("option") << QStringLiteral("select set_option('RefundCustomerValue', '7')")
                                << QStringLiteral("select concat((select nama from sys_unit where kode = '001'), '|', "
                                                  "get_option('RefundCustomerValue'))")
                                << QStringLiteral("Kantor Pusat|7");
    }

    void changedMeanwhileIsNotWrittenOver()
    {
        QFETCH(QString, otherChange);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        dialogs.queue<TFSysVars>([&](TFSysVars &d) {
            // Runs after the dialog has read the unit and the options and before Save, as another
            // workstation's change would.
            run(otherChange);
            NamedChild<QLineEdit>(d, "eNama")->setText(QStringLiteral("Tidak Jadi"));
            NamedChild<QDoubleSpinBox>(d, "eRefundCustomerValue")->setValue(55);
            d.saveClicked();
        });
        QVERIFY(!ShowSysVars(QStringLiteral("001")));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QVERIFY(!RequireKoneksi().transactions().isActive());
        // The check reads the unit's name and the other change together: the other value stands,
        // and "Tidak Jadi" and 55 are not written.
        QCOMPARE(scalar(check), expected);
    }

    void accountPickerChoosesWithinTheGroupAndEmptiesOnCancel()
    {
        SetOption(QStringLiteral("COMMON_TICKETING_CASH"), QStringLiteral("1110101"), false);
        SetOption(QStringLiteral("COMMON_RETURN_CASH"), QStringLiteral("1110102"), false);
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFSysVars dialog;
        QVERIFY(dialog.load(QStringLiteral("001")));
        TButtonedEdit *cash = NamedChild<TButtonedEdit>(dialog, "eCOMMON_TICKETING_CASH");

        QStringList offered;
        // The picker's step records every account code it offers before choosing 1110103.
        dialogs.queue<TFPilihAKun>([&offered](TFPilihAKun &picker) {
            for (int row = 0; row < picker.accounts()->rowCount(); ++row)
                offered << picker.accounts()
                               ->valueAt(row, picker.accounts()->fieldIndex(QStringLiteral("kode")))
                               .toString();
            picker.accounts()->locate(QStringLiteral("kode"), QStringLiteral("1110103"));
            picker.okClicked();
        });
        dialog.pickAccount(cash);
        QVERIFY(!offered.isEmpty());
        // Every offered code starts with 111.
        for (const QString &code : offered)
            QVERIFY2(code.startsWith(QStringLiteral("111")), qPrintable(code));
        QCOMPARE(cash->dataText(), QStringLiteral("1110103"));
        QCOMPARE(cash->text(), QStringLiteral("1.1.1.01.03 Kas Penjualan Tiket"));

        // A cancelled picker takes the account off its role: the field empties, and the
        // save stores an empty option.
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &picker) { picker.cancelClicked(); });
        dialog.pickAccount(cash);
        // Cancelling the picker clears both the code and the shown text, with no message.
        QCOMPARE(cash->dataText(), QString());
        QCOMPARE(cash->text().trimmed(), QString());
        QCOMPARE(answers.count(), 0);

        // A second dialog runs the same cancel and then saves, so the emptied field reaches the
        // table.
        dialogs.queue<TFSysVars>([&dialogs](TFSysVars &d) {
            dialogs.queue<TFPilihAKun>([](TFPilihAKun &picker) { picker.cancelClicked(); });
            d.pickAccount(NamedChild<TButtonedEdit>(d, "eCOMMON_TICKETING_CASH"));
            d.saveClicked();
        });
        QVERIFY(ShowSysVars(QStringLiteral("001")));
        // The empty result, not "<error>", means the option row exists with an empty value.
        QCOMPARE(scalar(QStringLiteral("select nilai from sys_option where nama = 'COMMON_TICKETING_CASH'")),
                 QString());
        QCOMPARE(scalar(QStringLiteral("select nilai from sys_option where nama = 'COMMON_RETURN_CASH'")),
                 QStringLiteral("1110102"));  // the accounts not picked keep theirs
    }

    // "Variabel Sistem": "Tidak" opens nothing; after a save the user is logged off, after
    // "Batal" he is not.
    void menuItemAsksAndLogsOffAfterASave()
    {
        // FakeMainFrame counts log-offs.
        FakeMainFrame frame;
        SetMainFrame(&frame);
        // Unit 001 is loaded into the session's current unit before the menu item runs.
        LoadUnitKerja(QStringLiteral("001"), CurrentUnit());
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;

        // "Tidak" to the re-login question opens no dialog.
        answers.queueTidak();
        VariabelSistem(nullptr);
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(answers.last().text,
                 QStringLiteral("Setelah Setup Variabel Sistem, Anda harus login ulang.\rLanjutkan?"));

        // Two answers: the first for the re-login question, the second for the Batal confirmation
        // inside the dialog. No log-off follows.
        answers.queueYa();
        answers.queueYa();
        dialogs.queue<TFSysVars>([](TFSysVars &d) { d.batalClicked(); });
        VariabelSistem(nullptr);
        QCOMPARE(frame.logOffs, 0);

        // One answer for the question; the save then logs the user off once.
        answers.queueYa();
        dialogs.queue<TFSysVars>([](TFSysVars &d) { d.saveClicked(); });
        VariabelSistem(nullptr);
        QCOMPARE(frame.logOffs, 1);
        QCOMPARE(dialogs.pendingSteps(), 0);
        // The frame pointer is cleared so nothing keeps using the local frame after this test
        // ends.
        SetMainFrame(nullptr);
    }
};

QTEST_MAIN(TestSysVars)
#include "test_sys_vars.moc"
