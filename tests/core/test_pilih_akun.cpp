// The account picker: the prefix condition with its bound values, and on the database
// the accounts offered (active posting accounts of the prefixes only), filtering and
// choosing by keys, cancelling, closing, and no account at all.
#include "core/dialogs/u_pilih_akun.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

// m_db and m_shared are not declared here; they are used through the WindowTest base.
// KV_OPEN_WINDOW_TEST in initTestCase prepares them.
class TestPilihAkun : public WindowTest
{
    Q_OBJECT

    qint64 idOf(const QString &code)
    {
        // The id is read straight from sys_akun on the test's own connection, so the expected
        // value does not come from the code under test. Only fixed codes from these tests are
        // pasted into the query.
        return ValueOn(m_db.connection(), QStringLiteral("select id from sys_akun where kode = '%1'").arg(code))
            .toLongLong();
    }

    // The kode column of the dialog's data set is collected row by row in its current order. The
    // order checks and the row lookups below rely on this matching the grid rows, and the filter
    // shows in it too.
    static QStringList codesOffered(const TFPilihAKun &dialog)
    {
        QStringList codes;
        const DataSet &accounts = *dialog.accounts();
        for (int row = 0; row < accounts.rowCount(); ++row)
            codes.append(accounts.valueAt(row, accounts.fieldIndex(QStringLiteral("kode"))).toString());
        return codes;
    }

    // This is a filled record from an earlier pick. The tests check whether PilihAkun replaces it,
    // or clears it, for example id 99 becoming 0.
    static TAkun previousChoice()
    {
        TAkun akun;
        akun.id = 99;
        akun.kode = QStringLiteral("1110101");
        akun.rekening = QStringLiteral("Kas Besar");
        return akun;
    }

private slots:
    // Each prefix becomes "a.kode like :pfxN", with N counting from 0, and is bound as the prefix
    // followed by "%". Blanks are trimmed, empty items are dropped and a trailing percent is not
    // doubled, so "111%,112" binds the same two values as "111,112".
    void prefixCondition_data()
    {
        QTest::addColumn<QString>("prefixes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        const QString two = QStringLiteral("( (a.kode like :pfx0) or (a.kode like :pfx1)) and ");
        const QStringList twoValues{QStringLiteral("111%"), QStringLiteral("112%")};
        QTest::newRow("two") << "111,112" << two << twoValues;
        QTest::newRow("one with its own percent") << "111%,112" << two << twoValues;
        QTest::newRow("blanks around") << " 111 , 112 " << two << twoValues;
        QTest::newRow("empty items skipped") << "111,,112," << two << twoValues;
        QTest::newRow("single") << "4"
                                << "( (a.kode like :pfx0)) and " << QStringList{QStringLiteral("4%")};
        QTest::newRow("none") << ""
                              << "" << QStringList();
        // After trimming and dropping the percent no item is left, so there is no condition text
        // and no value.
        QTest::newRow("only separators") << " , ,%"
                                         << "" << QStringList();
    }
    void prefixCondition()
    {
        QFETCH(QString, prefixes);
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        const PrefixCondition condition = BuildPrefixCondition(prefixes);
        QCOMPARE(condition.text, text);
        QStringList bound;
        for (int i = 0; i < condition.values.size(); ++i) {
            // The names must run pfx0, pfx1 and so on in step with the values, because the text
            // refers to them by those names.
            QCOMPARE(condition.values.at(i).first, QStringLiteral("pfx%1").arg(i));
            bound.append(condition.values.at(i).second.toString());
        }
        QCOMPARE(bound, values);
        // The condition is placed between "where " and the active check. An empty condition
        // therefore gives "where  a.active = 'Y'", with two blanks.
        QVERIFY(
            PilihAkunSql(condition.text).contains(QStringLiteral("where ") + text + QStringLiteral(" a.active = 'Y'")));
    }

    // The two rows inserted here stay for every slot. 1110199 must be left out by the active
    // filter, and 1120199 gives an active row of tipe K.
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        // An inactive posting account under cash, and one under bank without a normal side.
        QVERIFY(
            ExecOn(m_db.connection(),
                   QStringLiteral("insert into sys_akun (kode, rekening, level, tipe, active) values "
                                  "('1110199', 'Kas Lama', 5, 'D', 'N'), ('1120199', 'Bank Titipan', 5, 'K', 'Y')")));
    }
    // Before each slot SetKoneksi is pointed at the shared connection, which load and PilihAkun
    // query through.
    void init() { SetKoneksi(&m_shared.connection()); }

    void offersActivePostingAccountsOfThePrefixesOnly()
    {
        TFPilihAKun dialog;
        QVERIFY(dialog.load(QStringLiteral("111,112")));
        const QStringList offered = codesOffered(dialog);
        // The expected list is built by a separate query on the same rules, active = 'Y' and level
        // = 5, and sorted by kode. So the dialog must offer its accounts in code order.
        const QStringList expected =
            ValueOn(m_db.connection(),
                    QStringLiteral("select group_concat(kode order by kode separator ',') from sys_akun "
                                   "where (kode like '111%' or kode like '112%') "
                                   "and active = 'Y' and level = 5"))
                .toString()
                .split(QLatin1Char(','));
        QCOMPARE(offered, expected);
        QVERIFY(offered.contains(QStringLiteral("1110101")));
        QVERIFY(offered.contains(QStringLiteral("1120199")));
        QVERIFY(!offered.contains(QStringLiteral("1110199")));  // inactive
        QVERIFY(!offered.contains(QStringLiteral("1110100")));  // level 4
        QVERIFY(!offered.contains(QStringLiteral("1110000")));  // level 2

        // The same with "111%,112"; every posting account without prefixes.
        TFPilihAKun withPercent;
        QVERIFY(withPercent.load(QStringLiteral("111%,112")));
        QCOMPARE(codesOffered(withPercent), expected);
        TFPilihAKun all;
        // An empty prefix string builds no condition, so every active level 5 account is offered.
        // Their number is checked against the database's own count.
        QVERIFY(all.load(QString()));
        QCOMPARE(qint64(all.accounts()->rowCount()),
                 ValueOn(m_db.connection(),
                         QStringLiteral("select count(*) from sys_akun where active = 'Y' and level = 5"))
                     .toLongLong());

        // The grid's columns as the user sees them.
        TDBGridEh *grid = NamedChild<TDBGridEh>(dialog, "DBGridEh1");
        QCOMPARE(grid->column(0).title, QStringLiteral("Kode"));
        QCOMPARE(grid->column(1).title, QStringLiteral("Rekening"));
        QCOMPARE(grid->column(2).title, QStringLiteral("Tipe Saldo Normal"));
        const int kas = int(offered.indexOf(QStringLiteral("1110101")));
        const int titipan = int(offered.indexOf(QStringLiteral("1120199")));
        // cellText gives what is shown. The raw code 1110101 appears dotted as 1.1.1.01.01, and
        // tipe D and K appear as Debet and Kredit.
        QCOMPARE(grid->cellText(kas, 0), QStringLiteral("1.1.1.01.01"));
        QCOMPARE(grid->cellText(kas, 2), QStringLiteral("Debet"));
        QCOMPARE(grid->cellText(titipan, 2), QStringLiteral("Kredit"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pilih Rekening"));
    }

    void filteringByTypingAndChoosingWithEnter()
    {
        ScriptedDialogs dialogs;
        // The queued script drives the TFPilihAKun that PilihAkun opens below.
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &d) {
            QTableView *view = NamedChild<TDBGridEh>(d, "DBGridEh1")->view();
            view->setFocus();
            // A letter typed on the rows opens the search panel and starts the search text with
            // itself, so "M" followed by "andiri" gives "Mandiri".
            QTest::keyClick(view, 'M');  // a letter opens the search panel
            QVERIFY(NamedChild<TDBGridEh>(d, "DBGridEh1")->isSearchPanelOpen());
            QVERIFY(NamedChild<TDBGridEh>(d, "DBGridEh1")->searchEdit()->hasFocus());
            QTest::keyClicks(NamedChild<TDBGridEh>(d, "DBGridEh1")->searchEdit(), QStringLiteral("andiri"));
            QCOMPARE(NamedChild<TDBGridEh>(d, "DBGridEh1")->searchText(), QStringLiteral("Mandiri"));
            // The search narrows the dialog's data set itself to one row, which is the row Enter
            // then picks.
            QCOMPARE(d.accounts()->rowCount(), 1);
            // Return in the search field only sends focus back to the rows. The second Return,
            // pressed on the rows, accepts the dialog.
            QTest::keyClick(NamedChild<TDBGridEh>(d, "DBGridEh1")->searchEdit(), Qt::Key_Return);  // back to the rows
            QVERIFY(view->hasFocus());
            QTest::keyClick(view, Qt::Key_Return);
        });
        // The pick overwrites every field that the earlier choice held. Here id, kode, vkode,
        // rekening and tipe all come from 1120102.
        TAkun akun = previousChoice();
        PilihAkun(QStringLiteral("111,112"), akun);
        QCOMPARE(dialogs.last().tag, TagAccepted);
        QCOMPARE(akun.id, idOf(QStringLiteral("1120102")));
        QCOMPARE(akun.kode, QStringLiteral("1120102"));
        QCOMPARE(akun.vkode, QStringLiteral("1.1.2.01.02"));
        QCOMPARE(akun.rekening, QStringLiteral("Bank Mandiri"));
        QCOMPARE(akun.tipe, QChar(u'D'));
    }

    void choosingWithADoubleClickOrOk()
    {
        ScriptedDialogs dialogs;
        // Two scripts are queued and are used in order by the two PilihAkun calls below.
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &d) {
            QTableView *view = NamedChild<TDBGridEh>(d, "DBGridEh1")->view();
            const int row = int(codesOffered(d).indexOf(QStringLiteral("1120199")));
            const QRect cell = view->visualRect(view->model()->index(row, 1));
            QVERIFY(cell.isValid());
            // The single click selects the row, and the double click on the same cell accepts it.
            // The row index from codesOffered holds because the grid shows the data set in its
            // order.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        });
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &d) {
            // Moving the data set's current row is enough for OK to take that account; the grid is
            // never clicked.
            d.accounts()->setCurrentRow(int(codesOffered(d).indexOf(QStringLiteral("1110102"))));
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnOK"), Qt::LeftButton);
        });
        TAkun akun;
        PilihAkun(QStringLiteral("112"), akun);
        QCOMPARE(akun.kode, QStringLiteral("1120199"));
        QCOMPARE(akun.tipe, QChar(u'K'));
        PilihAkun(QStringLiteral("111"), akun);
        QCOMPARE(akun.kode, QStringLiteral("1110102"));
        QCOMPARE(akun.rekening, QStringLiteral("Kas Kecil"));
    }

    // Batal and Escape end with TagCancelled, and closing the window ends with TagClosed. All
    // three must clear the earlier choice.
    void cancellingOrClosingClearsAnEarlierChoice_data()
    {
        QTest::addColumn<int>("how");  // 0 Batal, 1 Escape, 2 the frame
        QTest::addColumn<int>("tag");
        QTest::newRow("Batal") << 0 << TagCancelled;
        QTest::newRow("Escape") << 1 << TagCancelled;
        QTest::newRow("frame") << 2 << TagClosed;
    }
    void cancellingOrClosingClearsAnEarlierChoice()
    {
        QFETCH(int, how);
        QFETCH(int, tag);
        ScriptedDialogs dialogs;
        // how is captured by value, so the script keeps the row's value when it runs later.
        dialogs.queue<TFPilihAKun>([how](TFPilihAKun &d) {
            if (how == 0)
                QTest::mouseClick(NamedChild<QPushButton>(d, "btnBatal"), Qt::LeftButton);
            else if (how == 1)
                QTest::keyClick(NamedChild<TDBGridEh>(d, "DBGridEh1")->view(), Qt::Key_Escape);
            else
                d.close();
        });
        TAkun akun = previousChoice();
        PilihAkun(QStringLiteral("111,112"), akun);
        QCOMPARE(dialogs.last().tag, tag);
        // The earlier choice with id 99 is cleared to id 0 and an empty kode.
        QCOMPARE(akun.id, 0);
        QCOMPARE(akun.kode, QString());
    }

    // Three cases match no account: a prefix with no codes, a string full of quotes and
    // backslashes, and a prefix whose only account is inactive.
    void noAccountGivesTheInformationAndNoDialog_data()
    {
        QTest::addColumn<QString>("prefixes");
        QTest::newRow("no such prefix") << "999";
        // The quotes and the backslash end up inside the bound like-value and match no code.
        QTest::newRow("quotes and backslashes stay values") << "11' or '1'='1\\";
        QTest::newRow("only an inactive account") << "1110199";
    }
    void noAccountGivesTheInformationAndNoDialog()
    {
        QFETCH(QString, prefixes);
        // boxes records each message box shown and dialogs counts the dialogs opened, so the test
        // can show that only the information box appeared.
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        TAkun akun = previousChoice();
        PilihAkun(prefixes, akun);
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().kind, BoxKind::Informasi);
        QCOMPARE(boxes.last().text, QStringLiteral("Belum ada rekening. Silahkan atur rekening dulu."));
        QCOMPARE(akun.id, 0);
    }
};

// QTEST_MAIN is needed for the dialog, the grid and the simulated mouse and key input.
QTEST_MAIN(TestPilihAkun)
#include "test_pilih_akun.moc"
