// Journal types on the database: codes are unique, a deleted type takes its template
// lines with it, a selection is deleted from its last row and stops at a built-in type,
// template lines are only written with an account, a type or line that another
// workstation changed or deleted meanwhile is not written over, and the type filter of
// the entry windows matches codes in any case.
#include "accounting/journal_entry_window.h"
#include "accounting/u_ref_jenis_jrnal.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/db_query.h"
#include "platform/data/row_as_read.h"
#include "tests/core/db_check.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

class TestRefJenisJurnal : public WindowTest
{
    Q_OBJECT

    bool exec(const QString &sql) { return ExecOn(m_db.connection(), sql); }
    int count(const QString &sql) { return ValueOn(m_db.connection(), "select count(*) from " + sql).toInt(); }

    static int rowOf(DataSet &rows, const QString &ref)
    {
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.valueAt(row, rows.fieldIndex(QStringLiteral("ref"))).toString() == ref)
                return row;
        return -1;
    }

    // The two grids as the window names them.
    static TDBGridEh *typesGrid(const TFRefJenisJurnal &window) { return NamedChild<TDBGridEh>(window, "DBGridEh1"); }
    static TDBGridEh *linesGrid(const TFRefJenisJurnal &window) { return NamedChild<TDBGridEh>(window, "gep"); }

private slots:
    void initTestCase() { KV_OPEN_WINDOW_TEST(); }
    void init()
    {
        QVERIFY(exec(QStringLiteral("delete from ref_jenis_jurnal where internal <> 'Y'")));
        QVERIFY(exec(QStringLiteral("insert into ref_jenis_jurnal (ref, jenis, internal) values "
                                    "('XA1', 'Uji Satu', 'N'), ('XA2', 'Uji Dua', 'N'), ('kr9', 'Kecil', 'N')")));
        QVERIFY(exec(QStringLiteral("insert into ref_jenis_jurnal_rek (jenis_jurnal, rek, posisi) "
                                    "select id, '1110101', 'D' from ref_jenis_jurnal where ref like 'XA%'")));
    }

    void showsTypesAndTheirLines()
    {
        TFRefJenisJurnal window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Jenis Jurnal"));
        DataSet &types = *window.types();
        QCOMPARE(types.rowCount(), count(QStringLiteral("ref_jenis_jurnal")));
        QCOMPARE(typesGrid(window)->footerText(typesGrid(window)->columnIndex(QStringLiteral("jenis"))),
                 QStringLiteral("Warna merah tidak dapat dihapus."));
        // Built-in types are drawn light red.
        types.setCurrentRow(rowOf(types, QStringLiteral("KBG")));
        QCOMPARE(typesGrid(window)->rowLook(rowOf(types, QStringLiteral("KBG"))).background, QColor(255, 187, 187));
        QVERIFY(!typesGrid(window)->rowLook(rowOf(types, QStringLiteral("XA1"))).background.isValid());
        // The lines follow the current type, with the account's code and name.
        DataSet &lines = *window.templateLines();
        QCOMPARE(lines.rowCount(), 3);
        QCOMPARE(lines.value(QStringLiteral("vkode")).toString(), QStringLiteral("6.1.1.01.01"));
        QVERIFY(!lines.value(QStringLiteral("rekening")).toString().isEmpty());
        window.resize(820, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.grab().save(QDir::current().filePath(QStringLiteral("jenis_jurnal.png"))));
        types.setCurrentRow(rowOf(types, QStringLiteral("CR1")));
        QCOMPARE(lines.rowCount(), 0);
    }

    void codesAreUnique()
    {
        ScriptedAnswerer answers;
        TFRefJenisJurnal window;
        DataSet &types = *window.types();
        types.setCurrentRow(rowOf(types, QStringLiteral("XA2")));
        QAbstractItemModel *model = typesGrid(window)->view()->model();
        const QModelIndex ref = model->index(types.currentRow(), typesGrid(window)->columnIndex(QStringLiteral("ref")));
        QVERIFY(!model->setData(ref, QStringLiteral("XA1")));  // refused by the database
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal where ref = 'XA1'")), 1);
        // A built-in type may be renamed; only its deletion is refused.
        types.setCurrentRow(rowOf(types, QStringLiteral("KBP")));
        const QModelIndex name =
            model->index(types.currentRow(), typesGrid(window)->columnIndex(QStringLiteral("jenis")));
        QVERIFY(model->setData(name, QStringLiteral("ATK")));
        QCOMPARE(ValueOn(m_db.connection(), QStringLiteral("select jenis from ref_jenis_jurnal where ref = 'KBP'"))
                     .toString(),
                 QStringLiteral("ATK"));
    }

    // The Ref cell takes no more than its column holds (three characters): a longer code
    // is never typed, so never refused by the server. The name's cell is not limited so.
    void refCellTakesOnlyItsColumnsWidth()
    {
        ScriptedAnswerer answers;
        TFRefJenisJurnal window;
        window.resize(820, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DataSet &types = *window.types();
        types.setCurrentRow(rowOf(types, QStringLiteral("XA2")));
        QTableView *view = typesGrid(window)->view();
        const auto typeInto = [&](const QString &field, const QString &text) -> QLineEdit * {
            const QModelIndex cell = view->model()->index(types.currentRow(), typesGrid(window)->columnIndex(field));
            view->setCurrentIndex(cell);
            view->edit(cell);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (!editor)
                return nullptr;
            editor->clear();
            QTest::keyClicks(editor, text);
            return editor;
        };
        QLineEdit *ref = typeInto(QStringLiteral("ref"), QStringLiteral("ABCDEFGHIJK"));
        QVERIFY(ref);
        QCOMPARE(ref->text(), QStringLiteral("ABC"));
        QTest::keyClick(ref, Qt::Key_Return);
        types.first();
        QTRY_COMPARE(ValueOn(m_db.connection(),
                             QStringLiteral("select count(*) from ref_jenis_jurnal where ref = 'ABC'"))
                         .toInt(),
                     1);
        QCOMPARE(answers.count(), 0);  // nothing refused

        types.setCurrentRow(rowOf(types, QStringLiteral("XA1")));
        QLineEdit *name = typeInto(QStringLiteral("jenis"), QStringLiteral("Jurnal Kas Kecil Cabang"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Jurnal Kas Kecil Cabang"));
        QTest::keyClick(name, Qt::Key_Escape);
    }

    // A name pasted with a line break (copied from a spreadsheet cell) is stored on one
    // line, the break a blank: the cell shows all of what is stored.
    void pastedLineBreakBecomesABlank()
    {
        ScriptedAnswerer answers;
        TFRefJenisJurnal window;
        window.resize(820, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DataSet &types = *window.types();
        types.setCurrentRow(rowOf(types, QStringLiteral("XA1")));
        QTableView *view = typesGrid(window)->view();
        const QModelIndex cell =
            view->model()->index(types.currentRow(), typesGrid(window)->columnIndex(QStringLiteral("jenis")));
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QApplication::clipboard()->setText(QStringLiteral("Kas Kecil\r\nCabang Baru\n"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("Kas Kecil Cabang Baru "));
        QTest::keyClick(editor, Qt::Key_Return);
        types.first();
        QTRY_COMPARE(ValueOn(m_db.connection(), QStringLiteral("select jenis from ref_jenis_jurnal where ref = 'XA1'"))
                         .toString(),
                     QStringLiteral("Kas Kecil Cabang Baru "));
        QCOMPARE(answers.count(), 0);
    }

    // The other workstation renames XA1, then deletes XA2, while this one shows them.
    void typeChangedMeanwhileIsNotWrittenOver()
    {
        ScriptedAnswerer answers;
        TFRefJenisJurnal window;
        DataSet &types = *window.types();
        QAbstractItemModel *model = typesGrid(window)->view()->model();
        const int jenis = typesGrid(window)->columnIndex(QStringLiteral("jenis"));
        QVERIFY(exec(QStringLiteral("update ref_jenis_jurnal set keterangan = 'Diubah' where ref = 'XA1'")));
        types.setCurrentRow(rowOf(types, QStringLiteral("XA1")));
        QVERIFY(!model->setData(model->index(types.currentRow(), jenis), QStringLiteral("Uji Satu Baru")));
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QCOMPARE(answers.last().text, RowChangedMeanwhile::changedText());
        QCOMPARE(ValueOn(m_db.connection(),
                         QStringLiteral(
                             "select concat(jenis, '|', keterangan) from ref_jenis_jurnal where ref = 'XA1'"))
                     .toString(),
                 QStringLiteral("Uji Satu|Diubah"));

        QVERIFY(exec(QStringLiteral("delete from ref_jenis_jurnal where ref = 'XA2'")));
        types.setCurrentRow(rowOf(types, QStringLiteral("XA2")));
        QVERIFY(!model->setData(model->index(types.currentRow(), jenis), QStringLiteral("Uji Dua Baru")));
        QVERIFY2(answers.last().text.startsWith(RowChangedMeanwhile::deletedText()), qPrintable(answers.last().text));
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal where ref = 'XA2'")), 0);
    }

    void newTypeRow()
    {
        TFRefJenisJurnal window;
        const int before = count(QStringLiteral("ref_jenis_jurnal"));
        window.newType();
        window.newType();  // the waiting row is reused
        QCOMPARE(window.types()->rowCount(), before + 1);
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal")), before);  // written when it is left
        QAbstractItemModel *model = typesGrid(window)->view()->model();
        const int row = window.types()->currentRow();
        QVERIFY(model->setData(model->index(row, typesGrid(window)->columnIndex(QStringLiteral("ref"))),
                               QStringLiteral("XB1")));
        QVERIFY(model->setData(model->index(row, typesGrid(window)->columnIndex(QStringLiteral("jenis"))),
                               QStringLiteral("Baru")));
        window.types()->first();
        QTRY_COMPARE(count(QStringLiteral("ref_jenis_jurnal")), before + 1);
        QCOMPARE(ValueOn(m_db.connection(),
                         QStringLiteral("select concat(jenis, internal) from ref_jenis_jurnal where ref = 'XB1'"))
                     .toString(),
                 QStringLiteral("BaruN"));
    }

    // A new type the database refuses (a code already used) stays to be corrected, and the
    // refusal says how to abandon it. Refresh, delete and closing the window do not only
    // repeat the refusal: they ask, keep the row on "Tidak" and drop it on "Ya", and then
    // do their work.
    void refusedNewTypeDoesNotTrapTheWindow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Refresh") << "acRefresh";
        QTest::newRow("Hapus") << "acDelete";
        QTest::newRow("Close") << "acClose";
        QTest::newRow("frame") << "frame";
    }
    void refusedNewTypeDoesNotTrapTheWindow()
    {
        QFETCH(QString, way);
        ScriptedAnswerer answers;
        auto *window = new TFRefJenisJurnal;
        QPointer<TFRefJenisJurnal> alive(window);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const int before = count(QStringLiteral("ref_jenis_jurnal"));
        DataSet &types = *window->types();
        window->newType();
        QAbstractItemModel *model = typesGrid(*window)->view()->model();
        const int row = types.currentRow();
        QVERIFY(model->setData(model->index(row, typesGrid(*window)->columnIndex(QStringLiteral("ref"))),
                               QStringLiteral("XA1")));
        QVERIFY(model->setData(model->index(row, typesGrid(*window)->columnIndex(QStringLiteral("jenis"))),
                               QStringLiteral("Kembar")));
        typesGrid(*window)->view()->setFocus();
        types.first();  // leaving the row writes it: refused
        QTRY_COMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Error);
        QVERIFY2(answers.last().text.contains(QStringLiteral("tekan Esc pada baris itu")),
                 qPrintable(answers.last().text));
        QCOMPARE(types.rowCount(), before + 1);  // kept, to be corrected

        const auto goOn = [&] {
            if (way == QLatin1String("frame"))
                window->close();
            else
                window->action(way)->trigger();
            QApplication::processEvents();
        };
        // "Tidak": the row stays, the window too, nothing else is asked or done.
        answers.queueTidak();
        goOn();
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.last().kind, BoxKind::Konfirmasi);
        QVERIFY2(answers.last().text.contains(QStringLiteral("Buang baris baru itu")), qPrintable(answers.last().text));
        QCOMPARE(types.rowCount(), before + 1);
        QVERIFY(window->isVisible());

        // "Ya": the row goes and the action does its work.
        answers.queueYa();
        if (way == QLatin1String("acDelete"))
            answers.queueTidak();  // "Hapus jenis jurnal dipilih?"
        goOn();
        QCOMPARE(types.rowCount(), before);
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal")), before);
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal where jenis = 'Kembar'")), 0);
        for (int box = 2; box < answers.count(); ++box)
            QVERIFY2(answers.boxes().at(box).kind != BoxKind::Error, qPrintable(answers.boxes().at(box).text));
        if (way == QLatin1String("acDelete"))
            QCOMPARE(answers.last().text, QStringLiteral("Hapus jenis jurnal dipilih?"));
        const bool closes = way == QLatin1String("acClose") || way == QLatin1String("frame");
        QCOMPARE(window->isVisible(), !closes);
        delete alive.data();
    }

    void deletesFromTheLastAndStopsAtABuiltIn()
    {
        ScriptedAnswerer answers;
        TFRefJenisJurnal window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DataSet &types = *window.types();
        // In grid order (by id): the built-in CR1, then XA1 and XA2, all three selected.
        const int builtIn = rowOf(types, QStringLiteral("CR1"));
        const int first = rowOf(types, QStringLiteral("XA1"));
        const int last = rowOf(types, QStringLiteral("XA2"));
        QVERIFY(builtIn < first && first < last);
        typesGrid(window)->setRowSelected(first, true);
        typesGrid(window)->setRowSelected(builtIn, true);
        typesGrid(window)->setRowSelected(last, true);
        typesGrid(window)->view()->setFocus();
        answers.queueYa();
        window.deleteSelected();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, QStringLiteral("Hapus jenis jurnal dipilih?"));
        // Last to first: XA2 and XA1 go, the built-in one stops it and stays.
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal where ref in ('XA1', 'XA2')")), 0);
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal where ref = 'CR1'")), 1);
        // Their template lines went with them.
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal_rek r where not exists "
                                      "(select 1 from ref_jenis_jurnal j where j.id = r.jenis_jurnal)")),
                 0);

        // A built-in type at the end of the selection stops everything before it.
        const int small = rowOf(types, QStringLiteral("kr9"));
        const int kbg = rowOf(types, QStringLiteral("KBG"));
        typesGrid(window)->setRowSelected(small, true);
        typesGrid(window)->setRowSelected(kbg, true);
        QVERIFY(kbg < small);
        answers.queueYa();
        window.deleteSelected();
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal where ref = 'kr9'")), 0);
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal where ref = 'KBG'")), 1);

        // "Tidak" deletes nothing.
        typesGrid(window)->setRowSelected(rowOf(types, QStringLiteral("KBG")), true);
        answers.queueTidak();
        const int before = count(QStringLiteral("ref_jenis_jurnal"));
        window.deleteSelected();
        QCOMPARE(count(QStringLiteral("ref_jenis_jurnal")), before);
    }

    void templateLinesNeedAnAccount()
    {
        ScriptedAnswerer answers;
        ScriptedDialogs dialogs;
        TFRefJenisJurnal window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DataSet &types = *window.types();
        types.setCurrentRow(rowOf(types, QStringLiteral("XA1")));
        const QString id = types.value(QStringLiteral("id")).toString();
        DataSet &lines = *window.templateLines();
        QCOMPARE(lines.rowCount(), 1);

        // A cancelled pick adds nothing.
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &picker) { picker.cancelClicked(); });
        window.newTemplateLine();
        QCOMPARE(count("ref_jenis_jurnal_rek where jenis_jurnal = " + id), 1);
        QCOMPARE(lines.rowCount(), 1);

        // A chosen account is written at once and shown with its code and name.
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &picker) {
            QVERIFY(picker.accounts()->locate(QStringLiteral("kode"), QStringLiteral("1120101")));
            picker.okClicked();
        });
        window.newTemplateLine();
        QCOMPARE(count("ref_jenis_jurnal_rek where rek = '1120101' and posisi = 'D' and jenis_jurnal = " + id), 1);
        QCOMPARE(lines.rowCount(), 2);
        QCOMPARE(lines.value(QStringLiteral("vkode")).toString(), QStringLiteral("1.1.2.01.01"));

        // "Posisi" steps between the sides with a double click.
        const int posisi = linesGrid(window)->columnIndex(QStringLiteral("posisi"));
        QVERIFY(linesGrid(window)->stepPickList(lines.currentRow(), posisi));
        QCOMPARE(count("ref_jenis_jurnal_rek where rek = '1120101' and posisi = 'K' and jenis_jurnal = " + id), 1);
        QCOMPARE(linesGrid(window)->cellText(lines.currentRow(), posisi), QStringLiteral("Kredit"));
        QVERIFY(linesGrid(window)->stepPickList(lines.currentRow(), posisi));
        QCOMPARE(count("ref_jenis_jurnal_rek where rek = '1120101' and posisi = 'D' and jenis_jurnal = " + id), 1);

        // The ellipsis changes the account of the line.
        dialogs.queue<TFPilihAKun>([](TFPilihAKun &picker) {
            QVERIFY(picker.accounts()->locate(QStringLiteral("kode"), QStringLiteral("1110101")));
            picker.okClicked();
        });
        linesGrid(window)->clickCellButton(lines.currentRow(), linesGrid(window)->columnIndex("vkode"), 0);
        QCOMPARE(count("ref_jenis_jurnal_rek where rek = '1120101' and jenis_jurnal = " + id), 0);
        QCOMPARE(count("ref_jenis_jurnal_rek where jenis_jurnal = " + id), 2);

        // Deleting the selected lines asks first.
        linesGrid(window)->setRowSelected(0, true);
        linesGrid(window)->view()->setFocus();
        answers.queueYa();
        window.deleteSelected();
        QCOMPARE(answers.last().text, QStringLiteral("Akan menghapus data dipilih?"));
        QCOMPARE(count("ref_jenis_jurnal_rek where jenis_jurnal = " + id), 1);
        QCOMPARE(lines.rowCount(), 1);
        QVERIFY(dialogs.allDone());
    }

    void filterMatchesCodesInAnyCase_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("KR") << "KR" << QStringList{"KR1", "KR2", "KR3", "kr9"};
        QTest::newRow("KBG") << "KBG" << QStringList{"KBG"};
        QTest::newRow("not K") << "-K" << QStringList{"AS1", "AS2", "CR1", "IN1", "IN2", "PJ1", "PJ2", "XA1", "XA2"};
    }
    void filterMatchesCodesInAnyCase()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, codes);
        const SqlCondition query = JenisJurnalPickerQuery(filter);
        DbQuery rows(RequireKoneksi(), query.text);
        query.bindTo(rows);
        rows.open();
        QStringList found;
        for (; !rows.eof(); rows.next())
            found << rows.value(QStringLiteral("ref")).toString();
        QCOMPARE(found, codes);
    }
};

QTEST_MAIN(TestRefJenisJurnal)
#include "test_ref_jenis_jurnal.moc"
