// The invoice bank dialog on the database: the mark turned on and off and stored at
// once (by a screen reader's Toggle on the button too), any non-zero mark counted as
// marked, the check mark and the colour following the rows, a click on a row another
// workstation changed or deleted meanwhile refused, "Batal" undoing nothing, and
// "frxBanks" printing exactly the marked own accounts at the next report.
#include "accounting/u_inv_banks.h"

#include "app/report_datasets.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

class TestInvBanks : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    int optInv(int id)
    {
        return ValueOn(m_db.connection(), QStringLiteral("select opt_inv from ref_bank_account where id = %1").arg(id))
            .toInt();
    }
    static void goTo(TFInvBanks &dialog, int id) { QVERIFY(dialog.rows()->locate(QStringLiteral("ref_id"), id)); }

    static QStringList printedNumbers()
    {
        const auto banks = ReadInvoiceBanks(RequireKoneksi());
        QStringList numbers;
        for (int row = 0; row < banks->rowCount(); ++row)
            numbers << banks->value(row, QStringLiteral("no_rek")).toString();
        numbers.sort();
        return numbers;
    }

    static TDBGridEh *grid(const TFInvBanks &dialog) { return NamedChild<TDBGridEh>(dialog, "DBGridEh1"); }
    static QAction *cetakAction(const TFInvBanks &dialog) { return NamedChild<QAction>(dialog, "acCetak"); }
    static QPushButton *cancelButton(const TFInvBanks &dialog) { return NamedChild<QPushButton>(dialog, "btnBatal"); }

private slots:
    void init()
    {
        KV_OPEN_WINDOW_TEST();
        QVERIFY(exec(QStringLiteral("insert into ref_bank (id, kode, nama) values (1, '014', 'Bank Central Asia'), "
                                    "(2, '008', 'Bank Mandiri')")));
        QVERIFY(exec(QStringLiteral("insert into ref_bank_account (id, master_table, bank_id, no_rek, nama, akun, "
                                    "opt_inv) values (11, 'own', 1, '111', 'PT Kalvendora', '1120101', 0), "
                                    "(12, 'own', 2, '222', 'PT Kalvendora', '1120102', 0), "
                                    "(13, 'own', 2, '333', 'PT Kalvendora', '1120103', 2), "
                                    "(14, 'own', 1, '444', 'PT Kalvendora', '1120104', 0)")));
    }
    void cleanup()
    {
        m_shared.connection().close();
        m_db.drop();
    }

    void togglesAreStoredAtOnce()
    {
        TFInvBanks dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pengecekan Dan Pemindahan Akun"));
        QCOMPARE(dialog.rows()->rowCount(), 4);

        goTo(dialog, 11);
        QVERIFY(!cetakAction(dialog)->isChecked());
        cetakAction(dialog)->trigger();
        QCOMPARE(optInv(11), 1);
        QCOMPARE(dialog.rows()->value(QStringLiteral("ref_id")).toInt(), 11);  // the row is kept
        QVERIFY(cetakAction(dialog)->isChecked());
        cetakAction(dialog)->trigger();
        QCOMPARE(optInv(11), 0);
        QVERIFY(!cetakAction(dialog)->isChecked());
        cetakAction(dialog)->trigger();
        QCOMPARE(optInv(11), 1);

        // Any mark other than 0 counts: a 2 is shown marked, and turned off.
        goTo(dialog, 13);
        QVERIFY(dialog.currentRowMarked());
        QVERIFY(cetakAction(dialog)->isChecked());
        dialog.toggleCetakDiInvoice();
        QCOMPARE(optInv(13), 0);

        // The marked rows are drawn on light blue.
        goTo(dialog, 11);
        QCOMPARE(grid(dialog)->rowLook(dialog.rows()->currentRow()).background, QColor(217, 236, 251));
        goTo(dialog, 12);
        QVERIFY(grid(dialog)->rowLook(dialog.rows()->currentRow()).background != QColor(217, 236, 251));
        QVERIFY(!cetakAction(dialog)->isChecked());
    }

    // Two workstations on one account: a mark set by another user since the list was
    // read is not turned round by this one's click, and an account another user deleted
    // is reported as such; each time the user is told and the check mark shows the row.
    void aRowChangedOrDeletedMeanwhileIsNotWrittenOver()
    {
        ScriptedAnswerer answers;
        TFInvBanks dialog;
        goTo(dialog, 12);
        QVERIFY(exec(QStringLiteral("update ref_bank_account set opt_inv = 1 where id = 12")));
        QVERIFY(exec(QStringLiteral("update ref_bank_account set no_rek = '222-9' where id = 14")));
        cetakAction(dialog)->trigger();  // this user sees 12 unmarked: he marks it
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QCOMPARE(optInv(12), 1);
        QVERIFY(!cetakAction(dialog)->isChecked());  // the row as this list shows it

        goTo(dialog, 14);  // its number changed meanwhile
        cetakAction(dialog)->trigger();
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QCOMPARE(optInv(14), 0);

        dialog.refresh();  // read again, the click is taken
        goTo(dialog, 14);
        cetakAction(dialog)->trigger();
        QCOMPARE(answers.count(), 2);
        QCOMPARE(optInv(14), 1);

        goTo(dialog, 11);
        QVERIFY(exec(QStringLiteral("delete from ref_bank_account where id = 11")));
        cetakAction(dialog)->trigger();
        QCOMPARE(answers.count(), 3);
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select count(*) from ref_bank_account where id = 11"))
                     .toInt(),
                 0);
    }

    // A screen reader ticks the box through the button's Toggle action, which changes the
    // button's state without triggering its action: the mark is stored all the same, and
    // the box shows the row as stored.
    void theToggleActionOfTheButtonStoresTheMark()
    {
        const QString toggle = QAccessibleActionInterface::toggleAction();
        TFInvBanks dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *button = NamedChild<QToolButton>(dialog, "btnCetak");
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
        QVERIFY(iface && iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(toggle));
        goTo(dialog, 12);
        QVERIFY(!button->isChecked());
        iface->actionInterface()->doAction(toggle);
        QTRY_COMPARE(optInv(12), 1);
        QVERIFY(button->isChecked());
        QVERIFY(cetakAction(dialog)->isChecked());
        QCOMPARE(dialog.rows()->value(QStringLiteral("ref_id")).toInt(), 12);

        iface->actionInterface()->doAction(toggle);
        QTRY_COMPARE(optInv(12), 0);
        QVERIFY(!button->isChecked());
        QVERIFY(!cetakAction(dialog)->isChecked());

        // A row another user marked meanwhile: refused, and the box shows the row as read.
        ScriptedAnswerer answers;
        QVERIFY(exec(QStringLiteral("update ref_bank_account set no_rek = '444-1' where id = 14")));
        goTo(dialog, 14);
        iface->actionInterface()->doAction(toggle);
        QTRY_COMPARE(answers.count(), 1);
        QCOMPARE(optInv(14), 0);
        QVERIFY(!button->isChecked());
        QVERIFY(!cetakAction(dialog)->isChecked());
    }

    void batalUndoesNothing()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFInvBanks>([](TFInvBanks &dialog) {
            QVERIFY(dialog.rows()->locate(QStringLiteral("ref_id"), 12));
            dialog.toggleCetakDiInvoice();
            cancelButton(dialog)->click();
        });
        ShowInvBanks();
        QCOMPARE(dialogs.last().tag, TagCancelled);
        QCOMPARE(optInv(12), 1);
    }

    void invoicesPrintExactlyTheMarkedOwnAccounts()
    {
        // A supplier's marked account never prints.
        QVERIFY(
            exec(QStringLiteral("insert into ref_bank_account (id, master_table, master_id, bank_id, no_rek, "
                                "nama, akun, opt_inv) values (15, 'supplier', 3, 1, '555', 'Agen', '1120101', 1)")));
        TFInvBanks dialog;
        goTo(dialog, 13);
        dialog.toggleCetakDiInvoice();  // 2 -> 0
        QCOMPARE(printedNumbers(), QStringList());

        goTo(dialog, 12);
        dialog.toggleCetakDiInvoice();
        goTo(dialog, 14);
        dialog.toggleCetakDiInvoice();
        QCOMPARE(printedNumbers(), (QStringList{QStringLiteral("222"), QStringLiteral("444")}));

        // What the dialog shows marked and what prints agree, also for a mark of 2.
        QVERIFY(exec(QStringLiteral("update ref_bank_account set opt_inv = 2 where id = 11")));
        dialog.refresh();
        QStringList shownMarked;
        for (int row = 0; row < dialog.rows()->rowCount(); ++row) {
            dialog.rows()->setCurrentRow(row);
            if (dialog.currentRowMarked() && dialog.rows()->value(QStringLiteral("ref_id")).toInt() != 15)
                shownMarked << dialog.rows()->value(QStringLiteral("no_rek")).toString();
        }
        shownMarked.sort();
        QCOMPARE(printedNumbers(), shownMarked);
        QCOMPARE(shownMarked.size(), 3);
    }

    void screenshot()
    {
        TFInvBanks dialog;
        goTo(dialog, 12);
        dialog.toggleCetakDiInvoice();
        dialog.show();
        QVERIFY(cetakAction(dialog)->isChecked());
        const QString path = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (!path.isEmpty())
            QVERIFY(dialog.grab().save(path + QStringLiteral("/inv_banks.png")));
    }
};

QTEST_MAIN(TestInvBanks)
#include "test_inv_banks.moc"
