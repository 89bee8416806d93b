// What the screen shows is what is saved, and what an action acts on, in the running
// windows whose grids are edited in place:
// - a value typed into a cell and saved (or another action that reads the rows) without
//   leaving the cell reaches the database;
// - a click on a row's tick box or number makes that row the one the window's current-row
//   action works on;
// - an add abandoned (Esc, or left without typing) leaves the tables as they were, and a
//   row added and typed is written when left;
// - an amount a cell refuses ("12abc", "1.5.0", "99.9999"), then Enter, Tab, Esc, Save or
//   Close: the refusal is told once, as a warning ("Peringatan"), under a box that runs its own event loop as the real
//   one does (the key sent again meanwhile, deleted objects swept); the editor keeps the
//   text, the program stays up and nothing is saved;
// - a booking saved, "Kosongkan form?" answered Tidak, Save again: one booking;
// - Esc in a form holding unsaved input loses nothing (it asks first);
// - a window closed while its modal picker is open waits for the picker.
#include "accounting/u_detail_jurnal.h"
#include "accounting/u_new_ju.h"
#include "accounting/u_ref_bank.h"
#include "accounting/u_ref_jenis_jrnal.h"
#include "accounting/u_sys_akun.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/records/pax.h"
#include "platform/data/data_set.h"
#include "platform/grid/grid_view.h"
#include "platform/login/user_control.h"
#include "platform/widgets/number_edit.h"
#include "session/session_state.h"
#include "tests/db/db_rows.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"
#include "ticketing/partner_dialog.h"
#include "ticketing/u_add_pax.h"
#include "ticketing/u_cat_customer.h"
#include "ticketing/u_edit_customer.h"
#include "ticketing/u_new_issued.h"
#include "ticketing/u_topup_saldo_maskapai.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Opens the cell's editor, as a double click does, and types the text over what it holds.
// The editor stays open: nothing has left the cell.
QWidget *typeIntoCell(DataGrid &grid, int dataRow, const QString &field, const QString &text)
{
    QTableView *view = grid.view();
    const QModelIndex cell = view->model()->index(grid.shownRowOf(dataRow), grid.columnIndex(field));
    view->setFocus();
    view->setCurrentIndex(cell);
    view->edit(cell);
    QWidget *editor = view->indexWidget(cell);
    if (!editor)
        return nullptr;
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    return editor;
}

// Clicks the row's tick box, or its number, in the grid's row header.
void clickRowHeader(DataGrid &grid, int dataRow, bool tickBox)
{
    auto *header = static_cast<GridRowHeader *>(grid.view()->verticalHeader());
    const int shown = grid.shownRowOf(dataRow);
    grid.view()->scrollTo(grid.view()->model()->index(shown, 0));
    const QRect section(0, header->sectionViewportPosition(shown), header->width(), header->sectionSize(shown));
    const QPoint at =
        tickBox ? header->checkBoxRect(section).center() : QPoint(section.right() - 3, section.center().y());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The boxes as the screen shows them: each runs a modal event loop of its own, which takes
// the focus from the window behind it. While it is open, "meanwhile" runs (what else may
// reach the window then), and objects deleted later are swept, as the real loop would.
// Every box is recorded; confirmations are answered "Tidak".
class ModalBoxes
{
public:
    explicit ModalBoxes(std::function<void()> meanwhile = {})
        : m_meanwhile(std::move(meanwhile))
    {
        SetMessageBoxAnswerer([this](BoxKind kind, const QString &caption, const QString &text) {
            m_boxes.append({kind, caption, text});
            QDialog box;
            box.setWindowTitle(caption);
            box.setModal(true);
            QTimer::singleShot(20, &box, [this, &box] {
                if (m_meanwhile && m_boxes.size() < 5)  // a box shown again and again ends the loop
                    m_meanwhile();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                box.accept();
            });
            box.exec();
            return kind == BoxKind::Konfirmasi ? mrTidak : 0;
        });
    }
    ~ModalBoxes() { SetMessageBoxAnswerer({}); }
    const QList<RecordedBox> &boxes() const { return m_boxes; }
    QString texts() const
    {
        QStringList all;
        for (const RecordedBox &box : m_boxes)
            all << box.caption + QStringLiteral(": ") + box.text;
        return all.join(QStringLiteral(" | "));
    }

private:
    std::function<void()> m_meanwhile;
    QList<RecordedBox> m_boxes;
};

TPax passenger(const QString &name, const QString &ticket)
{
    TPax pax;
    pax.salutation = QStringLiteral("Mr.");
    pax.name = name;
    pax.age = 30;
    pax.no_tiket = ticket;
    pax.nta = 900000;
    pax.ntc = 1000000;
    pax.paid = 1000000;
    return pax;
}

int rowWith(const DataSet &rows, const QString &field, const QVariant &value)
{
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.valueAt(row, rows.fieldIndex(field)) == value)
            return row;
    return -1;
}

}  // namespace

class TestGridEditsLive : public WindowTest
{
    Q_OBJECT
    int m_supplierId = 0;
    int m_airlineId = 0;
    int m_customerId = 0;
    int m_categoryId = 0;
    int m_cgk = 0;
    int m_dps = 0;

    DbRows db() { return DbRows(m_db.connection()); }
    QVariant value(const QString &sql, const QVariantList &values = {}) { return db().value(sql, values); }
    int count(const QString &table) { return value(QStringLiteral("select count(*) from ") + table).toInt(); }
    // A fingerprint of a table's rows, to see that it is as it was.
    QString tableState(const QString &table)
    {
        return value(QStringLiteral("select concat(count(*), ':', coalesce(max(id), 0)) from ") + table).toString();
    }

    // ---------------------------------------------------------------- typing and saving

    void generalJournal()
    {
        ScriptedAnswerer boxes;
        TFNewJurnalUmum window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.lines()->appendLine(0, QStringLiteral("1110101"), QStringLiteral("1.1.1.01.01"),
                                   QStringLiteral("Kas Besar"), QStringLiteral("D"), 200000, 0);
        window.lines()->appendLine(0, QStringLiteral("1110102"), QStringLiteral("1.1.1.01.02"),
                                   QStringLiteral("Kas Kecil"), QStringLiteral("K"), 0, 150000.5);
        // The credit typed in its cell, and Save from the tool bar: the line saved is what
        // the cell shows, so the journal balances.
        QVERIFY(typeIntoCell(*window.grid(), 1, QStringLiteral("kredit"), QStringLiteral("200000")));
        window.action(QStringLiteral("acSave"))->trigger();
        QCOMPARE(boxes.last().text, QStringLiteral("Data telah disimpan."));
        const QString lines =
            QStringLiteral(" from acc_jurnal_detail where kode_jurnal = (select max(id) from acc_jurnal)");
        QCOMPARE(value(QStringLiteral("select sum(kredit)") + lines).toDouble(), 200000.0);
        QCOMPARE(value(QStringLiteral("select sum(debet)") + lines).toDouble(), 200000.0);
    }

    // A booking the new-issue form can save: customer, contact, agent, flight and one
    // passenger (NTA 900000, NTC 1000000) with the ticket number given.
    void fillBooking(TFNewIssued &form, const QString &bookingCode, const QString &ticket)
    {
        form.newClicked(false);
        form.setCustomer(m_customerId, QStringLiteral("PT Pelanggan Uji"), m_categoryId, QStringLiteral("0812-555"));
        NamedChild<TEdit>(form, "Edit2")->setText(QStringLiteral("Budi Kontak"));
        form.setAirline(m_supplierId, m_airlineId, QStringLiteral("GA"), QStringLiteral("Agen Uji"));
        NamedChild<TEdit>(form, "eKdBooking")->setText(bookingCode);
        NamedChild<TEdit>(form, "eFlightNo")->setText(QStringLiteral("GA404"));
        form.setAirport(NamedChild<TButtonedEdit>(form, "eDep"), m_cgk, QStringLiteral("Soekarno-Hatta"));
        form.setAirport(NamedChild<TButtonedEdit>(form, "eArr"), m_dps, QStringLiteral("Ngurah Rai"));
        form.appendPassenger(passenger(QStringLiteral("Andi"), ticket));
    }

    void newIssuePassengers()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.newClicked(false);
        form.setCustomer(m_customerId, QStringLiteral("PT Pelanggan Uji"), m_categoryId, QStringLiteral("0812-555"));
        NamedChild<TEdit>(form, "Edit2")->setText(QStringLiteral("Budi Kontak"));
        form.setAirline(m_supplierId, m_airlineId, QStringLiteral("GA"), QStringLiteral("Agen Uji"));
        NamedChild<TEdit>(form, "eKdBooking")->setText(QStringLiteral("KBGRID"));
        NamedChild<TEdit>(form, "eFlightNo")->setText(QStringLiteral("GA404"));
        form.setAirport(NamedChild<TButtonedEdit>(form, "eDep"), m_cgk, QStringLiteral("Soekarno-Hatta"));
        form.setAirport(NamedChild<TButtonedEdit>(form, "eArr"), m_dps, QStringLiteral("Ngurah Rai"));
        form.appendPassenger(passenger(QStringLiteral("Andi"), QStringLiteral("ED-OLD")));
        QVERIFY(typeIntoCell(*NamedChild<TDBGridEh>(form, "gep"), 0, QStringLiteral("no_tiket"),
                             QStringLiteral("ED-CHANGED")));
        boxes.queueYa();  // "Kosongkan form?" after the save
        NamedChild<QAction>(form, "acSave")->trigger();
        QCOMPARE(value(QStringLiteral("select d.no_tiket from trans_issued_detail d join trans_issued i "
                                      "on i.id = d.issue_id where i.kode_booking = 'KBGRID'"))
                     .toString(),
                 QStringLiteral("ED-CHANGED"));
    }

    void journalTypes()
    {
        ScriptedAnswerer boxes;
        TFRefJenisJurnal window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const int row = rowWith(*window.types(), QStringLiteral("ref"), QStringLiteral("GRD"));
        QVERIFY(row >= 0);
        QVERIFY(typeIntoCell(*NamedChild<TDBGridEh>(window, "DBGridEh1"), row, QStringLiteral("jenis"),
                             QStringLiteral("Diketik")));
        window.action(QStringLiteral("acRefresh"))->trigger();
        QCOMPARE(value(QStringLiteral("select jenis from ref_jenis_jurnal where ref = 'GRD'")).toString(),
                 QStringLiteral("Diketik"));
        QCOMPARE(boxes.count(), 0);
    }

    void templateLines()
    {
        ScriptedAnswerer boxes;
        TFRefJenisJurnal window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.types()->setCurrentRow(rowWith(*window.types(), QStringLiteral("ref"), QStringLiteral("GRD")));
        QCOMPARE(window.templateLines()->rowCount(), 1);
        DataGrid &grid = *NamedChild<TDBGridEh>(window, "gep");
        const QModelIndex cell = grid.view()->model()->index(0, grid.columnIndex(QStringLiteral("posisi")));
        grid.view()->setFocus();
        grid.view()->setCurrentIndex(cell);
        grid.view()->edit(cell);
        auto *combo = qobject_cast<QComboBox *>(grid.view()->indexWidget(cell));
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findText(QStringLiteral("Kredit")));  // chosen, not yet taken
        window.action(QStringLiteral("acRefresh"))->trigger();
        QCOMPARE(value(QStringLiteral("select r.posisi from ref_jenis_jurnal_rek r join ref_jenis_jurnal j "
                                      "on j.id = r.jenis_jurnal where j.ref = 'GRD'"))
                     .toString(),
                 QStringLiteral("K"));
    }

    void banks()
    {
        ScriptedAnswerer boxes;
        TFRefBank window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const int row = rowWith(*window.rows(), QStringLiteral("kode"), QStringLiteral("GRD"));
        QVERIFY(row >= 0);
        QVERIFY(typeIntoCell(*window.grid(), row, QStringLiteral("nama"), QStringLiteral("Bank Diketik")));
        window.action(QStringLiteral("acRefresh"))->trigger();
        QCOMPARE(value(QStringLiteral("select nama from ref_bank where kode = 'GRD'")).toString(),
                 QStringLiteral("Bank Diketik"));
    }

    void customerCategories()
    {
        ScriptedAnswerer boxes;
        TFCatCustomer dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const int row =
            rowWith(*NamedChild<DataSet>(dialog, "QCek"), QStringLiteral("kategori"), QStringLiteral("Grid Uji"));
        QVERIFY(row >= 0);
        QVERIFY(typeIntoCell(*NamedChild<TDBGridEh>(dialog, "GDeposit"), row, QStringLiteral("kategori"),
                             QStringLiteral("Grid Diketik")));
        QCOMPARE(NamedChild<QMenu>(dialog, "popup")->actions().at(1)->text(), QStringLiteral("&Refresh"));
        NamedChild<QMenu>(dialog, "popup")->actions().at(1)->trigger();
        QCOMPARE(value(QStringLiteral("select count(*) from ref_category_customer where kategori = 'Grid Diketik'"))
                     .toInt(),
                 1);
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        DbRows rows = db();
        m_airlineId = rows.value(QStringLiteral("select min(id) from sys_maskapai")).toInt();
        m_supplierId = rows.insertSupplier(QStringLiteral("Agen Uji"), {}, m_airlineId);
        QVERIFY2(m_supplierId > 0, qPrintable(rows.error()));
        m_customerId = rows.insertCustomer(QStringLiteral("PT Pelanggan Uji"), QStringLiteral("1130101"));
        QVERIFY2(m_customerId > 0, qPrintable(rows.error()));
        m_categoryId =
            rows.value(QStringLiteral("select category_id from ref_customer where id = ?"), {m_customerId}).toInt();
        m_cgk = rows.value(QStringLiteral("select id from sys_airport where iata = 'CGK'")).toInt();
        m_dps = rows.value(QStringLiteral("select id from sys_airport where iata = 'DPS'")).toInt();
        QVERIFY(m_cgk > 0 && m_dps > 0);
        CurrentUnit().kode = QStringLiteral("001");
        logIn(
            {.id = 1, .name = QStringLiteral("Budi"), .login = QStringLiteral("budi"), .unit = QStringLiteral("001")});
    }

    // The same rows before every case: a journal type "GRD" with one template line, a bank
    // "GRD" and a customer category "Grid Uji".
    void init()
    {
        DbRows rows = db();
        QVERIFY(rows.exec(QStringLiteral("delete from acc_jurnal")));
        QVERIFY(rows.exec(QStringLiteral("delete from ref_jenis_jurnal where ref in ('GRD', 'GR2', 'XNW')")));
        QVERIFY(rows.exec(QStringLiteral("insert into ref_jenis_jurnal (ref, jenis, internal) values "
                                         "('GRD', 'Grid', 'N'), ('GR2', 'Grid Dua', 'N')")));
        QVERIFY(rows.exec(QStringLiteral("insert into ref_jenis_jurnal_rek (jenis_jurnal, rek, posisi) "
                                         "select id, '1110101', 'D' from ref_jenis_jurnal where ref = 'GRD'")));
        QVERIFY(
            rows.exec(QStringLiteral("delete from ref_bank where kode in ('GRD', 'GR2') or coalesce(kode, '') = ''")));
        QVERIFY(rows.exec(QStringLiteral("insert into ref_bank (kode, nama) values ('GRD', 'Bank Grid'), "
                                         "('GR2', 'Bank Grid Dua')")));
        QVERIFY(rows.exec(QStringLiteral("delete from ref_category_customer where kategori like 'Grid%'")));
        QVERIFY(rows.exec(QStringLiteral("insert into ref_category_customer (kategori) values ('Grid Uji')")));
    }

    // Typed into a cell, then saved (or the list read again) without leaving the cell:
    // the database holds what was typed.
    void typedCellIsSaved_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *window : {"general journal", "new-issue passengers", "journal types", "template lines",
                                   "banks", "customer categories"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }
    void typedCellIsSaved()
    {
        QFETCH(QString, window);
        if (window == QLatin1String("general journal"))
            generalJournal();
        else if (window == QLatin1String("new-issue passengers"))
            newIssuePassengers();
        else if (window == QLatin1String("journal types"))
            journalTypes();
        else if (window == QLatin1String("template lines"))
            templateLines();
        else if (window == QLatin1String("banks"))
            banks();
        else if (window == QLatin1String("customer categories"))
            customerCategories();
        else
            QFAIL("no such window");
    }

    // A value the cell refuses stops the action: the editor stays open with what was typed.
    void refusedCellStopsTheAction()
    {
        ScriptedAnswerer boxes;
        TFRefJenisJurnal window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const int row = rowWith(*window.types(), QStringLiteral("ref"), QStringLiteral("GRD"));
        QWidget *editor = typeIntoCell(*NamedChild<TDBGridEh>(window, "DBGridEh1"), row, QStringLiteral("ref"),
                                       QStringLiteral("GR2"));
        QVERIFY(editor);
        window.action(QStringLiteral("acRefresh"))->trigger();  // codes are unique: the server refuses
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        QTableView *view = NamedChild<TDBGridEh>(window, "DBGridEh1")->view();
        QCOMPARE(view->indexWidget(view->currentIndex()), editor);
        QCOMPARE(value(QStringLiteral("select count(*) from ref_jenis_jurnal where ref = 'GRD'")).toInt(), 1);
    }

    // An amount a cell refuses, then a way out of the cell or an action of the window: the
    // reason is told once (Esc drops the text, with no box), the editor keeps the text, the
    // window stays and nothing is saved.
    void refusedAmountIsToldOnce_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then");
        for (const char *window : {"journal", "new issue"})
            for (const char *typed : {"12abc", "1.5.0", "99.9999"})
                for (const char *then : {"Enter", "Tab", "Esc", "Ctrl+S", "Close"})
                    QTest::addRow("%s, %s, %s", window, typed, then)
                        << QString::fromLatin1(window) << QString::fromLatin1(typed) << QString::fromLatin1(then);
    }
    void refusedAmountIsToldOnce()
    {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(QString, then);
        const bool journal = window == QLatin1String("journal");
        const QString journals = tableState(QStringLiteral("acc_jurnal"));
        const QString bookings = tableState(QStringLiteral("trans_issued"));

        QPointer<QWidget> editor;
        const Qt::Key key = then == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Return;
        // While the box is open the key comes again, and the window is asked to close.
        ModalBoxes boxes([&] {
            if (editor && (then == QLatin1String("Enter") || then == QLatin1String("Tab")))
                QTest::keyClick(editor.data(), key);
        });

        std::unique_ptr<TFNewJurnalUmum> entry;
        std::unique_ptr<TFNewIssued> form;
        DataGrid *grid = nullptr;
        QWidget *shown = nullptr;
        QString field;
        if (journal) {
            entry = std::make_unique<TFNewJurnalUmum>();
            entry->lines()->appendLine(0, QStringLiteral("1110101"), QStringLiteral("1.1.1.01.01"),
                                       QStringLiteral("Kas Besar"), QStringLiteral("D"), 1000, 0);
            entry->lines()->appendLine(0, QStringLiteral("1110102"), QStringLiteral("1.1.1.01.02"),
                                       QStringLiteral("Kas Kecil"), QStringLiteral("K"), 0, 1000);
            grid = entry->grid();
            shown = entry.get();
            field = typed == QLatin1String("99.9999") ? QStringLiteral("kredit") : QStringLiteral("debet");
        } else {
            form = std::make_unique<TFNewIssued>();
            fillBooking(*form, QStringLiteral("KBREF"), QStringLiteral("T-REFUSED"));
            grid = NamedChild<TDBGridEh>(*form, "gep");
            shown = form.get();
            field = typed == QLatin1String("99.9999") ? QStringLiteral("ntc") : QStringLiteral("nta");
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        editor = typeIntoCell(*grid, journal ? 1 : 0, field, typed);
        QVERIFY(editor);

        if (then == QLatin1String("Enter") || then == QLatin1String("Tab") || then == QLatin1String("Esc"))
            QTest::keyClick(editor.data(), then == QLatin1String("Esc") ? Qt::Key_Escape : key);
        else if (then == QLatin1String("Ctrl+S"))
            QTest::keyClick(editor.data(), Qt::Key_S, Qt::ControlModifier);
        else if (journal)
            entry->action(QStringLiteral("acClose"))->trigger();
        else
            NamedChild<QAction>(*form, "acClose")->trigger();
        QTest::qWait(50);  // whatever was queued meanwhile

        QVERIFY(shown->isVisible());
        QCOMPARE(tableState(QStringLiteral("acc_jurnal")), journals);
        QCOMPARE(tableState(QStringLiteral("trans_issued")), bookings);
        QTableView *view = grid->view();
        if (then == QLatin1String("Esc")) {
            QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.texts()));
            QVERIFY(!view->indexWidget(view->currentIndex()));  // the text dropped, the amount kept
        } else {
            QVERIFY2(boxes.boxes().size() == 1, qPrintable(boxes.texts()));
            // A typed amount refused is a warning about the input, in either window.
            QCOMPARE(boxes.boxes().first().kind, BoxKind::Peringatan);
            QVERIFY(editor);
            QCOMPARE(view->indexWidget(view->currentIndex()), editor.data());
            QCOMPARE(qobject_cast<QLineEdit *>(editor.data())->text(), typed);
        }
        // With KV_SHOT_DIR set: a picture of the window as the user sees it now.
        if (const QString shots = qEnvironmentVariable("KV_SHOT_DIR"); !shots.isEmpty())
            shown->grab().save(
                QDir(shots).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u',')
                                     + QStringLiteral(".png")));
        // The amount the cell had is what the line holds.
        const double kept = journal ? entry->lines()->valueAt(1, entry->lines()->fieldIndex(field)).toDouble()
                                    : NamedChild<DataSet>(*form, "vtP")
                                          ->valueAt(0, NamedChild<DataSet>(*form, "vtP")->fieldIndex(field))
                                          .toDouble();
        QCOMPARE(kept,
                 journal ? (field == QLatin1String("kredit") ? 1000.0 : 0.0)
                         : (field == QLatin1String("ntc") ? 1000000.0 : 900000.0));

        // Closing the window with the refused cell still open: it goes without a box.
        if (journal) {
            entry->hide();
            entry.reset();
        } else {
            form->hide();
            form.reset();
        }
        QTest::qWait(20);
    }

    // The top-up's amount refused, the charge left empty, Enter: one box, nothing written,
    // the amount kept as typed.
    void topupRefusedAmountIsToldOnce()
    {
        const QString journals = tableState(QStringLiteral("acc_jurnal"));
        QPointer<NumberEdit> amount;
        ModalBoxes boxes([&] {
            if (amount)
                QTest::keyClick(amount.data(), Qt::Key_Return);  // the key again while the box is open
        });
        TFTopupSaldo form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.newBukti();
        for (const auto &[name, kode] :
             {std::pair{"eDst", "1150101"}, std::pair{"eSrc", "1110201"}, std::pair{"eAdmin", "7230101"}}) {
            auto *account = NamedChild<TButtonedEdit>(form, name);
            account->setDataText(QString::fromLatin1(kode));
            account->setText(QString::fromLatin1(kode));
        }
        amount = NamedChild<NumberEdit>(form, "eJUmlah");
        NamedChild<NumberEdit>(form, "eJumlahAdmin")->setText(QString());
        amount->setFocus();
        QTest::keyClicks(amount.data(), QStringLiteral("12abc"));
        QTest::keyClick(amount.data(), Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY2(boxes.boxes().size() == 1, qPrintable(boxes.texts()));
        QVERIFY(amount);
        QCOMPARE(amount->text(), QStringLiteral("12abc"));
        QCOMPARE(tableState(QStringLiteral("acc_jurnal")), journals);
    }

    // A booking saved, "Kosongkan form?" answered Tidak: the form holds the saved booking,
    // and Save again writes nothing and says so.
    void savedBookingIsNotSavedTwice()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        fillBooking(form, QStringLiteral("KBONCE"), QStringLiteral("T-ONCE"));
        boxes.queueTidak();  // "Kosongkan form?"
        NamedChild<QAction>(form, "acSave")->trigger();
        QCOMPARE(count(QStringLiteral("trans_issued where kode_booking = 'KBONCE'")), 1);
        const int journals = count(QStringLiteral("acc_jurnal"));
        boxes.clear();
        NamedChild<QAction>(form, "acSave")->trigger();
        NamedChild<QAction>(form, "acSave")->trigger();
        QCOMPARE(count(QStringLiteral("trans_issued where kode_booking = 'KBONCE'")), 1);
        QCOMPARE(count(QStringLiteral("trans_issued_detail where no_tiket = 'T-ONCE'")), 1);
        QCOMPARE(count(QStringLiteral("acc_jurnal")), journals);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().kind, BoxKind::Peringatan);
        QVERIFY2(boxes.last().text.contains(QStringLiteral("sudah disimpan")), qPrintable(boxes.last().text));
        // The form shows what is saved: Esc closes it without a question.
        QTest::keyClick(NamedChild<TEdit>(form, "Edit2"), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(boxes.count(), 2);
    }

    // The same order number or ticket number saved by another form (a second workstation):
    // the database refuses it, and the user reads which number is taken.
    void duplicateNumbersAreRefused_data()
    {
        QTest::addColumn<bool>("sameOrder");
        QTest::addColumn<bool>("sameTicket");
        QTest::addColumn<QString>("told");
        QTest::newRow("order number") << true << false << "No. Order";
        QTest::newRow("ticket number") << false << true << "No. Tiket T-TWICE";
    }
    void duplicateNumbersAreRefused()
    {
        QFETCH(bool, sameOrder);
        QFETCH(bool, sameTicket);
        QFETCH(QString, told);
        ScriptedAnswerer boxes;
        TFNewIssued first;
        TFNewIssued second;
        // Each row books numbers of its own.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).left(5).toUpper();
        const QString ticket = sameTicket ? QStringLiteral("T-TWICE") : QStringLiteral("T-") + tag + u'1';
        fillBooking(first, QStringLiteral("KB") + tag + u'1', ticket);
        fillBooking(second, QStringLiteral("KB") + tag + u'2', sameTicket ? ticket : QStringLiteral("T-") + tag + u'2');
        if (sameOrder)
            NamedChild<TButtonedEdit>(second, "eNoPO")->setText(NamedChild<TButtonedEdit>(first, "eNoPO")->text());
        else
            NamedChild<TButtonedEdit>(second, "eNoPO")->setText(QStringLiteral("KP001TPO-LAIN-00001"));
        boxes.queueYa();
        QVERIFY(first.saveClicked());
        const int bookings = count(QStringLiteral("trans_issued"));
        QVERIFY(!second.saveClicked());
        QCOMPARE(count(QStringLiteral("trans_issued")), bookings);
        QCOMPARE(boxes.last().kind, BoxKind::Error);
        QVERIFY2(boxes.last().text.contains(told), qPrintable(boxes.last().text));
    }

    // Esc in a form holding unsaved input asks first; "Tidak" keeps the form and its input.
    // Without input Esc closes at once.
    void escapeAsksBeforeInputIsLost_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("customer, add") << "customer add";
        QTest::newRow("customer, edit") << "customer edit";
        QTest::newRow("journal view, edit mode") << "journal view";
    }
    void escapeAsksBeforeInputIsLost()
    {
        QFETCH(QString, form);
        ScriptedAnswerer boxes;
        std::unique_ptr<TagDialog> dialog;
        QLineEdit *typed = nullptr;
        if (form.startsWith(QLatin1String("customer"))) {
            auto *customer = new TFEditCustomer;
            dialog.reset(customer);
            if (form.endsWith(QLatin1String("edit")))
                QVERIFY(customer->prepareEdit(m_customerId));
            else
                customer->prepareAdd();
            typed = NamedChild<TButtonedEdit>(*customer, "eNama");
        } else {
            QVERIFY(db().exec(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, bukti, jenis, user, "
                                             "keterangan, unit) values (curdate(), curdate(), 'JU-ESC', 'JU0', "
                                             "'Budi', 'Lama', '001')")));
            const qint64 id = value(QStringLiteral("select max(id) from acc_jurnal")).toLongLong();
            auto *view = new TFDetailJurnal(id);
            dialog.reset(view);
            view->toggleEdit();
            QVERIFY(view->isEditing());
            typed = NamedChild<QLineEdit>(*view, "eKeterangan");
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Nothing typed: Esc closes.
        QTest::keyClick(typed, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(boxes.count(), 0);

        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        typed->setFocus();
        QTest::keyClicks(typed, QStringLiteral(" diketik"));
        boxes.queueTidak();
        QTest::keyClick(typed, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().kind, BoxKind::Konfirmasi);
        QVERIFY(typed->text().endsWith(QStringLiteral(" diketik")));
        boxes.queueYa();
        QTest::keyClick(typed, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->tag(), TagCancelled);
    }

    // A click on a row's tick box or number, then the window's action on the current row.
    void clickedRowIsActedOn_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("tickBox");  // false: the row's number
        QTest::addColumn<int>("clicks");    // two: ticked and unticked again
        QTest::newRow("chart of accounts, tick box twice, delete") << "chart of accounts" << true << 2;
        QTest::newRow("chart of accounts, row number twice, delete") << "chart of accounts" << false << 2;
        QTest::newRow("journal entry, row number, swap") << "journal entry" << false << 1;
        QTest::newRow("new-issue passengers, tick box twice, edit") << "passengers" << true << 2;
        QTest::newRow("banks, tick box, edit") << "banks" << true << 1;
        QTest::newRow("journal types, row number, its template lines") << "journal types" << false << 1;
    }
    void clickedRowIsActedOn()
    {
        QFETCH(QString, window);
        QFETCH(bool, tickBox);
        QFETCH(int, clicks);
        auto clickRow = [&](DataGrid &grid, int row) {
            for (int click = 0; click < clicks; ++click)
                clickRowHeader(grid, row, tickBox);
        };
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        if (window == QLatin1String("chart of accounts")) {
            TFSysAkun form;
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            const DataSet &akun = *form.rows();
            form.rows()->setCurrentRow(rowWith(akun, QStringLiteral("kode"), QStringLiteral("1110102")));
            const int target = rowWith(akun, QStringLiteral("kode"), QStringLiteral("1160101"));
            QVERIFY(target >= 0);
            clickRow(*form.grid(), target);
            QCOMPARE(form.grid()->selectedCount(), 0);
            boxes.queueYa();
            form.action(QStringLiteral("acHapus"))->trigger();
            QCOMPARE(value(QStringLiteral("select count(*) from sys_akun where kode = '1160101'")).toInt(), 0);
            QCOMPARE(value(QStringLiteral("select count(*) from sys_akun where kode = '1110102'")).toInt(), 1);
            QVERIFY(db().exec(QStringLiteral("insert into sys_akun (kode, rekening, level) values "
                                             "('1160101', 'Sewa Dibayar Dimuka', 5)")));
        } else if (window == QLatin1String("journal entry")) {
            TFNewJurnalUmum entry;
            entry.show();
            QVERIFY(QTest::qWaitForWindowActive(&entry));
            entry.lines()->appendLine(0, QStringLiteral("1110101"), QStringLiteral("1.1.1.01.01"),
                                      QStringLiteral("Kas Besar"), QStringLiteral("D"), 100, 0);
            entry.lines()->appendLine(0, QStringLiteral("1110102"), QStringLiteral("1.1.1.01.02"),
                                      QStringLiteral("Kas Kecil"), QStringLiteral("D"), 200, 0);
            entry.lines()->first();
            entry.keteranganEdit()->setFocus();  // the focus elsewhere in the window
            clickRow(*entry.grid(), 1);
            QCOMPARE(entry.lines()->currentRow(), 1);
            entry.action(QStringLiteral("acDK"))->trigger();
            const int kredit = entry.lines()->fieldIndex(QStringLiteral("kredit"));
            QCOMPARE(entry.lines()->valueAt(1, kredit).toDouble(), 200.0);  // row 2 swapped
            QCOMPARE(entry.lines()->valueAt(0, kredit).toDouble(), 0.0);    // row 1 as it was
        } else if (window == QLatin1String("passengers")) {
            TFNewIssued form;
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            form.newClicked(false);
            for (const QString &name : {QStringLiteral("Andi"), QStringLiteral("Siti"), QStringLiteral("Budi")})
                form.appendPassenger(passenger(name, QStringLiteral("T-") + name));
            NamedChild<DataSet>(form, "vtP")->first();
            clickRow(*NamedChild<TDBGridEh>(form, "gep"), 1);
            QString shown;
            dialogs.queue<TFaddPax>([&](TFaddPax &d) {
                shown = NamedChild<TButtonedEdit>(d, "eNama")->text();
                d.cancelClicked();
            });
            NamedChild<QAction>(form, "acEdit")->trigger();
            QCOMPARE(shown, QStringLiteral("Siti"));
        } else if (window == QLatin1String("banks")) {
            TFRefBank list;
            list.show();
            QVERIFY(QTest::qWaitForWindowActive(&list));
            const int target = rowWith(*list.rows(), QStringLiteral("kode"), QStringLiteral("GR2"));
            list.rows()->setCurrentRow(rowWith(*list.rows(), QStringLiteral("kode"), QStringLiteral("GRD")));
            clickRow(*list.grid(), target);
            list.action(QStringLiteral("acEdit"))->trigger();
            QCOMPARE(list.rows()->currentRow(), target);
            QCOMPARE(list.grid()->view()->currentIndex().row(), list.grid()->shownRowOf(target));
            QVERIFY(list.grid()->view()->indexWidget(list.grid()->view()->currentIndex()));
        } else if (window == QLatin1String("journal types")) {
            TFRefJenisJurnal types;
            types.show();
            QVERIFY(QTest::qWaitForWindowActive(&types));
            const int target = rowWith(*types.types(), QStringLiteral("ref"), QStringLiteral("GR2"));
            types.types()->setCurrentRow(rowWith(*types.types(), QStringLiteral("ref"), QStringLiteral("GRD")));
            clickRow(*NamedChild<TDBGridEh>(types, "DBGridEh1"), target);
            QCOMPARE(types.types()->currentRow(), target);
            // The template lines follow the row clicked: GR2 has none.
            QCOMPARE(types.templateLines()->rowCount(), 0);
        }
    }

    // "Add" then Esc, or "Add" and leaving the row untouched: the tables are as they were.
    // A row added and typed is written when the user leaves it.
    void abandonedAddLeavesNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("escape");  // false: another row clicked instead
        QTest::newRow("banks, Esc") << "banks" << true;
        QTest::newRow("banks, left") << "banks" << false;
        QTest::newRow("journal types, Esc") << "journal types" << true;
        QTest::newRow("journal types, left") << "journal types" << false;
        QTest::newRow("customer categories, Esc") << "customer categories" << true;
    }
    void abandonedAddLeavesNothing()
    {
        QFETCH(QString, window);
        QFETCH(bool, escape);
        ScriptedAnswerer boxes;
        auto abandon = [&](DataGrid &grid, const std::function<void()> &add) {
            add();
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && grid.view()->isAncestorOf(editor));
            if (escape) {
                QTest::keyClick(editor, Qt::Key_Escape);
            } else {
                const QModelIndex first = grid.view()->model()->index(0, 0);
                QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.view()->visualRect(first).center());
            }
            QTest::qWait(50);  // the queued drop
        };
        if (window == QLatin1String("banks")) {
            const QString before = tableState(QStringLiteral("ref_bank"));
            TFRefBank list;
            list.show();
            QVERIFY(QTest::qWaitForWindowActive(&list));
            const int shown = list.rows()->rowCount();
            abandon(*list.grid(), [&] { list.action(QStringLiteral("acAdd"))->trigger(); });
            QTRY_COMPARE(list.rows()->rowCount(), shown);
            list.action(QStringLiteral("acRefresh"))->trigger();
            QCOMPARE(tableState(QStringLiteral("ref_bank")), before);

            // Typed and left: written with everything typed, once.
            list.action(QStringLiteral("acAdd"))->trigger();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NEW"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bank Baru"));
            QCOMPARE(count(QStringLiteral("ref_bank where kode = 'NEW'")), 0);
            QTableView *view = list.grid()->view();  // the user leaves the row: a click on the first
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(0, 0)).center());
            QTRY_COMPARE(count(QStringLiteral("ref_bank where kode = 'NEW'")), 1);
            QCOMPARE(value(QStringLiteral("select nama from ref_bank where kode = 'NEW'")).toString(),
                     QStringLiteral("Bank Baru"));
            QVERIFY(db().exec(QStringLiteral("delete from ref_bank where kode = 'NEW'")));
        } else if (window == QLatin1String("journal types")) {
            const QString before = tableState(QStringLiteral("ref_jenis_jurnal"));
            TFRefJenisJurnal types;
            types.show();
            QVERIFY(QTest::qWaitForWindowActive(&types));
            const int shown = types.types()->rowCount();
            abandon(*NamedChild<TDBGridEh>(types, "DBGridEh1"),
                    [&] { types.action(QStringLiteral("acNew"))->trigger(); });
            QTRY_COMPARE(types.types()->rowCount(), shown);
            types.action(QStringLiteral("acRefresh"))->trigger();
            QCOMPARE(tableState(QStringLiteral("ref_jenis_jurnal")), before);

            types.action(QStringLiteral("acNew"))->trigger();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("XNW"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Baru"));
            types.action(QStringLiteral("acRefresh"))->trigger();  // an action reads the rows: written first
            QCOMPARE(value(QStringLiteral("select concat(jenis, internal) from ref_jenis_jurnal where ref = 'XNW'"))
                         .toString(),
                     QStringLiteral("BaruN"));
        } else if (window == QLatin1String("customer categories")) {
            const QString before = tableState(QStringLiteral("ref_category_customer"));
            TFCatCustomer dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            abandon(*NamedChild<TDBGridEh>(dialog, "GDeposit"),
                    [&] { NamedChild<QMenu>(dialog, "popup")->actions().at(0)->trigger(); });
            NamedChild<QMenu>(dialog, "popup")->actions().at(1)->trigger();
            QCOMPARE(tableState(QStringLiteral("ref_category_customer")), before);
        }
        QCOMPARE(boxes.count(), 0);
    }

    // Esc in the new-issue form holding a booking asks first, and "Tidak" keeps it; the
    // empty form closes.
    void escapeKeepsUnsavedInput()
    {
        ScriptedAnswerer boxes;
        TFNewIssued form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.newClicked(false);
        form.appendPassenger(passenger(QStringLiteral("Andi"), QStringLiteral("T-1")));
        boxes.queueTidak();  // Esc asks first; Tidak keeps the form
        boxes.queueTidak();
        QTest::keyClick(NamedChild<TDBGridEh>(form, "gep")->view(), Qt::Key_Escape);
        QTest::keyClick(NamedChild<TEdit>(form, "Edit2"), Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().kind, BoxKind::Konfirmasi);
        QCOMPARE(NamedChild<DataSet>(form, "vtP")->rowCount(), 1);

        form.newClicked(false);
        QTest::keyClick(NamedChild<TEdit>(form, "Edit2"), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.tag(), TagCancelled);
    }

    // A journal window closed (as a screen reader may close any window) while its modal
    // journal-type picker is open: the close waits; nothing is freed under the picker.
    void closingUnderItsPickerWaits()
    {
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        auto *window = new TFNewJurnalUmum;  // frees itself when closed
        QPointer<TFNewJurnalUmum> alive(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        dialogs.queue<TFSelectKodeName>([&](TFSelectKodeName &d) {
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            d.cancelClicked();
        });
        window->pickJournalType();
        QVERIFY(dialogs.allDone());
        QVERIFY(alive);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
    }
};

QTEST_MAIN(TestGridEditsLive)
#include "test_grid_edits_live.moc"
