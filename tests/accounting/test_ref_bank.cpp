// The bank list on the database: the search (any case; "%", "_", quotes and backslashes
// taken literally), the keys between the search edit and the rows, deleting (asked
// first; refused while bank accounts name the bank), rows typed in the grid (not over
// another workstation's change or deletion), and "Setup Rekening Bank".
#include "accounting/u_ref_bank.h"

#include "accounting/u_ref_bank_account.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/window_test.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

class TestRefBank : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    // Counts the rows in the table itself rather than in the window, so a test can tell whether a
    // change reached the database or stayed only in the grid.
    int banks() { return ValueOn(m_db.connection(), QStringLiteral("select count(*) from ref_bank")).toInt(); }

    // Reads "nama" from every row of the window's data set in its current order, so a comparison
    // checks both which banks are listed and the order they are listed in.
    static QStringList listed(const TFRefBank &window)
    {
        QStringList names;
        const DataSet &rows = *window.rows();
        for (int row = 0; row < rows.rowCount(); ++row)
            names << rows.valueAt(row, rows.fieldIndex(QStringLiteral("nama"))).toString();
        return names;
    }

private slots:
    // KV_OPEN_WINDOW_TEST opens the test database once; every later query runs on m_db's
    // connection.
    void initTestCase() { KV_OPEN_WINDOW_TEST(); }

    // Every test starts from the same seven banks and no bank account.
    void init()
    {
        // Accounts are deleted before banks because accounts name a bank through bank_id, so no
        // account is left naming a bank that is gone.
        QVERIFY(exec(QStringLiteral("delete from ref_bank_account")));
        QVERIFY(exec(QStringLiteral("delete from ref_bank")));
        // The seven rows are chosen for the search cases: a lower-case "bank mandiri" for case,
        // "%" and "_" in names for the LIKE wildcards, and id 6 built with concat and char(92) to
        // hold a quote and a backslash, giving O'Brien\Trust whatever the SQL literal does with
        // backslashes.
        QVERIFY(exec(QStringLiteral("insert into ref_bank (id, kode, nama, alamat, telepon1, email) values "
                                    "(1, '014', 'Bank Central Asia', 'Jl. MH Thamrin 1', '1500888', 'halo@bca.co.id'), "
                                    "(2, '008', 'bank mandiri', 'Jl. Gatot Subroto', '14000', ''), "
                                    "(3, '031', 'Citibank', '', '', ''), "
                                    "(4, '999', 'Koperasi 50% Untung', '', '', ''), "
                                    "(5, '998', 'Dana_Rakyat', '', '', ''), "
                                    "(6, '997', concat('O''Brien', char(92), 'Trust'), '', '', ''), "
                                    "(7, '996', 'Pegadaian', '', '', '')")));
    }

    void listsEveryBankByName()
    {
        TFRefBank window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Daftar Master Data Bank"));
        // The expected order is by name regardless of case, so "bank mandiri" sits between "Bank
        // Central Asia" and "Citibank".
        QCOMPARE(listed(window),
                 (QStringList{"Bank Central Asia", "bank mandiri", "Citibank", "Dana_Rakyat", "Koperasi 50% Untung",
                              "O'Brien\\Trust", "Pegadaian"}));
        // Kode, Bank, Alamat and Telp. 1 are shown; the others are there, hidden.
        QStringList shown;
        // Walks every grid column in order and keeps the titles of the visible ones.
        for (int column = 0; column < window.grid()->columnCount(); ++column)
            if (window.grid()->isColumnVisible(column))
                shown << window.grid()->column(column).title;
        QCOMPARE(shown, (QStringList{"Kode", "Bank", "Alamat", "Telp. 1"}));
        // Eight columns in all, so four of them stay hidden while remaining in the grid.
        QCOMPARE(window.grid()->columnCount(), 8);
    }

    void search_data()
    {
        // Each row gives a text for the search edit and the names expected after it, in list
        // order.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Matching ignores case: four names hold a "b" or "B", while Koperasi 50% Untung,
        // Dana_Rakyat and Pegadaian hold none.
        QTest::newRow("any case") << "b"
                                  << QStringList{"Bank Central Asia", "bank mandiri", "Citibank", "O'Brien\\Trust"};
        QTest::newRow("upper case") << "MANDIRI" << QStringList{"bank mandiri"};
        // Read as a LIKE wildcard, "%" would match all seven names; read literally, it matches
        // only the one name with a percent sign.
        QTest::newRow("percent is literal") << "%" << QStringList{"Koperasi 50% Untung"};
        // "_" has to match itself, as in "Dana_Rakyat", not stand for any single character.
        QTest::newRow("underscore is literal") << "a_r" << QStringList{"Dana_Rakyat"};
        // A single quote in the search must reach the query as text and must not end a string
        // literal.
        QTest::newRow("quote") << "o'b" << QStringList{"O'Brien\\Trust"};
        // A lone backslash matches only the one name that holds a backslash.
        QTest::newRow("backslash") << "\\" << QStringList{"O'Brien\\Trust"};
        // No name holds "!", so the expected list is empty.
        QTest::newRow("escape character") << "!" << QStringList();
        // A search made only of spaces counts as no search and lists all seven banks.
        QTest::newRow("blank lists all") << "  "
                                         << QStringList{"Bank Central Asia", "bank mandiri",        "Citibank",
                                                        "Dana_Rakyat",       "Koperasi 50% Untung", "O'Brien\\Trust",
                                                        "Pegadaian"};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        TFRefBank window;
        NamedChild<TButtonedEdit>(window, "eCari")->setText(text);  // every change of the text re-reads
        QCOMPARE(listed(window), names);
    }

    void keysBetweenSearchAndRows()
    {
        TFRefBank window;
        // Key clicks and focus checks need the window shown and active, since focus only moves
        // inside an active window.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableView *rows = window.grid()->view();
        rows->setFocus();
        // Citibank (id 3) is made current so the test can check below which row stays current
        // after the search.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 3));

        // A letter typed on the rows starts a search with it.
        QTest::keyClick(rows, Qt::Key_B);
        QVERIFY(NamedChild<TButtonedEdit>(window, "eCari")->hasFocus());
        QCOMPARE(NamedChild<TButtonedEdit>(window, "eCari")->text(), QStringLiteral("b"));
        QCOMPARE(NamedChild<TButtonedEdit>(window, "eCari")->cursorPosition(), 1);
        // Four of the seven names contain a "b", the same rows as the "any case" search.
        QCOMPARE(window.rows()->rowCount(), 4);
        // Citibank is among the four rows, so the current row stays on it instead of moving to the
        // first.
        QCOMPARE(window.rows()->value(QStringLiteral("nama")).toString(), QStringLiteral("Citibank"));  // kept
        // Typing "ank" after "b" gives "bank", which drops O'Brien\Trust and leaves three rows.
        QTest::keyClicks(NamedChild<TButtonedEdit>(window, "eCari"), QStringLiteral("ank"));
        QCOMPARE(listed(window), (QStringList{"Bank Central Asia", "bank mandiri", "Citibank"}));

        // Down goes back to the rows; Find comes back to the search, its text selected.
        QTest::keyClick(NamedChild<TButtonedEdit>(window, "eCari"), Qt::Key_Down);
        // Down in the search edit hands focus back to the grid.
        QVERIFY(rows->hasFocus());
        window.action(QStringLiteral("acFind"))->trigger();
        QVERIFY(NamedChild<TButtonedEdit>(window, "eCari")->hasFocus());
        // With the whole text selected, the next letter typed replaces the search instead of
        // adding to it.
        QCOMPARE(NamedChild<TButtonedEdit>(window, "eCari")->selectedText(), QStringLiteral("bank"));
    }

    void rowsTypedInTheGridAreWritten()
    {
        // Records each message box the window raises (count, last, kind, text) and gives the
        // answers queued before the box appears.
        ScriptedAnswerer answers;
        TFRefBank window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Cells are written through the view's model, as a committed editor would, so each setData
        // goes through the window's write path and its return value tells whether the write was
        // accepted.
        QAbstractItemModel *cells = window.grid()->view()->model();
        // Columns are found by field name, so the test does not depend on their order; "website"
        // is not among the shown columns but is still in the model.
        const int kode = window.grid()->columnIndex(QStringLiteral("kode"));
        const int nama = window.grid()->columnIndex(QStringLiteral("nama"));
        const int website = window.grid()->columnIndex(QStringLiteral("website"));

        // A changed cell of a listed bank.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 2));
        int row = window.rows()->currentRow();
        // For a row that already exists, a changed cell is written at once: the database holds the
        // new name without the row being left.
        QVERIFY(cells->setData(cells->index(row, nama), QStringLiteral("Bank Mandiri (Persero)")));
        QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select nama from ref_bank where id = 2")).toString(),
                 QStringLiteral("Bank Mandiri (Persero)"));

        // "Add": a new row, its first cell in editing; what is typed goes to the same row,
        // a name longer than the column cut to it. The row is written when it is left.
        window.addClicked();
        // Adding a row writes nothing yet, so the table still has seven banks.
        QCOMPARE(banks(), 7);
        row = window.rows()->currentRow();
        // The new row opens with the Kode cell in editing.
        QCOMPARE(window.grid()->view()->currentIndex().column(), kode);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // The focused widget has to be a line edit inside the grid view, meaning the cell editor
        // itself.
        QVERIFY(editor && window.grid()->view()->isAncestorOf(editor));
        QTest::keyClicks(editor, QStringLiteral("451"));
        // Return commits "451" to the Kode cell of the new row.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QApplication::focusWidget() != editor);  // the editor closes after the event
        // "Bank Syariah " is 13 characters, plus 200 x's makes 213; the row written keeps only
        // 150, as checked below.
        QVERIFY(cells->setData(cells->index(row, nama), QStringLiteral("Bank Syariah ") + QString(200, u'x')));
        QVERIFY(cells->setData(cells->index(row, website), QStringLiteral("https://bsi.co.id")));
        // Still seven: the new row is not written while it stays current.
        QCOMPARE(banks(), 7);
        window.rows()->first();
        // Moving to the first row leaves the new row, which writes it; QTRY polls until the count
        // reaches eight.
        QTRY_COMPARE(banks(), 8);
        const qint64 id = ValueOn(m_db.connection(), QStringLiteral("select max(id) from ref_bank")).toLongLong();
        // The new id has to be greater than every seeded id, 1 to 7.
        QVERIFY(id > 7);
        const QVariantMap added =
            RowOn(m_db.connection(), QStringLiteral("select * from ref_bank where id = %1").arg(id));
        QCOMPARE(added.value(QStringLiteral("kode")).toString(), QStringLiteral("451"));
        // The 213 characters typed are cut to the column's 150.
        QCOMPARE(added.value(QStringLiteral("nama")).toString().size(), 150);
        QCOMPARE(added.value(QStringLiteral("website")).toString(), QStringLiteral("https://bsi.co.id"));
        QCOMPARE(banks(), 8);
        // Neither the edit nor the insert raised a message box.
        QCOMPARE(answers.count(), 0);

        // A bank another user deleted meanwhile: the edit is refused and the user told.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 3));
        row = window.rows()->currentRow();
        // The row is deleted straight in the database, behind the window, which still lists id 3.
        QVERIFY(exec(QStringLiteral("delete from ref_bank where id = 3")));
        // setData returns false: the window refuses the edit instead of writing it.
        QVERIFY(!cells->setData(cells->index(row, nama), QStringLiteral("Citi")));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        // The text is checked with startsWith because more may follow the fixed message.
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        // Eight rows less the deleted Citibank leaves seven.
        QCOMPARE(banks(), 7);

        // A bank another user changed meanwhile (its address): this user's new name is
        // refused with the message, and the other's address stands.
        QVERIFY(window.rows()->locate(QStringLiteral("id"), 1));
        row = window.rows()->currentRow();
        // Only alamat changes behind the window; nama still matches what the window read.
        QVERIFY(exec(QStringLiteral("update ref_bank set alamat = 'Menara BCA' where id = 1")));
        // The new name is refused even though only a different column changed in the database.
        QVERIFY(!cells->setData(cells->index(row, nama), QStringLiteral("BCA")));
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        // concat puts both columns into one value: the name is unchanged and the address stays as
        // the other user left it.
        QCOMPARE(ValueOn(m_db.connection(),
                         QStringLiteral("select concat(nama, '|', alamat) from ref_bank where id = 1"))
                     .toString(),
                 QStringLiteral("Bank Central Asia|Menara BCA"));
    }

    void deleteAsksAndIsRefusedForABankInUse()
    {
        // This account names bank 1, so Bank Central Asia is in use and cannot be deleted.
        QVERIFY(exec(QStringLiteral("insert into ref_bank_account (master_table, bank_id, no_rek, nama, akun) "
                                    "values ('own', 1, '111', 'PT', '1120101')")));
        ScriptedAnswerer answers;
        TFRefBank window;

        window.action(QStringLiteral("acDelete"))->trigger();  // nothing ticked: nothing asked, nothing deleted
        QCOMPARE(answers.count(), 0);

        QVERIFY(window.rows()->locate(QStringLiteral("id"), 7));
        // Delete works on ticked rows, not on the current row alone.
        window.grid()->setRowSelected(window.rows()->currentRow(), true);
        // The queued "Tidak" answers the confirmation question, so nothing is deleted.
        answers.queueTidak();
        window.action(QStringLiteral("acDelete"))->trigger();
        QCOMPARE(answers.last().text, QStringLiteral("Akan menghapus data dipilih?"));
        QCOMPARE(banks(), 7);

        QVERIFY(window.rows()->locate(QStringLiteral("id"), 1));
        // Clearing the selection first leaves only this row ticked.
        window.grid()->clearSelection();
        window.grid()->setRowSelected(window.rows()->currentRow(), true);
        // "Ya" passes the question, so the next box is the refusal for the bank in use.
        answers.queueYa();
        window.action(QStringLiteral("acDelete"))->trigger();
        QCOMPARE(answers.last().kind, BoxKind::Error);
        const QString refusal = answers.last().text;
        // The refusal names the bank and contains the fixed refusal wording.
        QVERIFY2(refusal.contains(QLatin1String("Bank Central Asia"))
                     && refusal.contains(QLatin1String("tidak dapat dihapus")),
                 qPrintable(refusal));
        QCOMPARE(banks(), 7);

        QVERIFY(window.rows()->locate(QStringLiteral("id"), 7));
        window.grid()->clearSelection();
        window.grid()->setRowSelected(window.rows()->currentRow(), true);
        answers.queueYa();
        window.action(QStringLiteral("acDelete"))->trigger();
        // Pegadaian has no account, so it is deleted and the list is read again without it.
        QCOMPARE(banks(), 6);
        QVERIFY(!listed(window).contains(QStringLiteral("Pegadaian")));
    }

    void setupRekeningBankOpensTheAccounts()
    {
        TFRefBank window;
        // The action opens a separate top-level TFRefBankAccount window.
        window.action(QStringLiteral("acSetupRekening"))->trigger();
        TFRefBankAccount *accounts = nullptr;
        // The new window is looked for among the top-level widgets rather than among the bank
        // window's children.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<TFRefBankAccount *>(widget))
                accounts = found;
        QVERIFY(accounts);
        QCOMPARE(accounts->windowTitle(), QStringLiteral("Data Rekening Bank"));
        accounts->close();  // frees itself
    }

    void screenshot()
    {
        TFRefBank window;
        // A fixed size keeps the screenshot the same from run to run.
        window.resize(900, 400);
        window.show();
        NamedChild<TButtonedEdit>(window, "eCari")->setText(QStringLiteral("bank"));
        // The image is saved only when KV_SCREENSHOT_DIR is set; otherwise only the row count is
        // checked.
        const QString path = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (!path.isEmpty())
            QVERIFY(window.grab().save(path + QStringLiteral("/ref_bank.png")));
        // "bank" matches three names, as in keysBetweenSearchAndRows.
        QCOMPARE(window.rows()->rowCount(), 3);
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init before every test; the
// moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestRefBank)
#include "test_ref_bank.moc"
