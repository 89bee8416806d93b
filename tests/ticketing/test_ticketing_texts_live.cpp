// The texts the ticketing windows show, as the user sees them: the caption, labels,
// buttons, hints, group and tab titles, the column titles of each grid in their order,
// and the actions of each tool bar and pop-up menu in their order. One table of windows;
// each row opens its window on a test database and reads what stands in it.
#include "ticketing/u_add_pax.h"
#include "ticketing/u_batch_print_tiket.h"
#include "ticketing/u_cancel_issued.h"
#include "ticketing/u_cat_customer.h"
#include "ticketing/u_customer.h"
#include "ticketing/u_edit_customer.h"
#include "ticketing/u_edit_supplier.h"
#include "ticketing/u_issued_flat.h"
#include "ticketing/u_issued_riwayat_bayar.h"
#include "ticketing/u_new_issued.h"
#include "ticketing/u_print_sampul_tiket.h"
#include "ticketing/u_show_issued_jurnal.h"
#include "ticketing/u_supplier.h"
#include "ticketing/u_topup_saldo_maskapai.h"
#include "ticketing/u_webview.h"

#include "core/records/pax.h"
#include "platform/grid/data_grid.h"
#include "platform/login/user_control.h"
#include "session/session_state.h"
#include "tests/support/window_test.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>

namespace {

// A text as shown where "&" marks the keyboard's letter: "&&" shows one "&".
QString WithoutMnemonic(const QString &text)
{
    // Each "&" that has a character after it is dropped, and that character is kept as written,
    // even when it is a second "&". So "&Save" gives "Save" and "A&&B" gives "A&B". A lone "&" at
    // the very end is kept, because the check i + 1 < size fails there.
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        // Skipping the marker here means the character after it is appended on the next line as
        // plain text, so it can never count as a marker itself.
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}

// Separators come back as "|", so an expected sequence can state where each separator stands.
// Every other action comes back with its mnemonic markers removed.
QString ActionText(QAction *action, QWidget *holder)
{
    if (action->isSeparator())
        return QStringLiteral("|");
    // In a tool bar, what its button shows (a tool button may cut a trailing "..."), also
    // for a button placed there of its own.
    if (auto *bar = qobject_cast<QToolBar *>(holder))
        if (auto *button = qobject_cast<QAbstractButton *>(bar->widgetForAction(action)))
            return WithoutMnemonic(button->text());
    // For menus and widgets that show their actions as a context menu, the action's own text is
    // used. An empty text stays empty, and the caller drops it.
    return WithoutMnemonic(action->text());
}

// Every sequence of actions the window offers: its tool bars, its menus, and the
// actions a widget carries as its own menu.
QList<QStringList> ActionSequences(QWidget *window)
{
    QList<QStringList> sequences;
    // The holders are listed in findChildren order, with the window itself first, so a window that
    // is a menu or tool bar also counts.
    QList<QWidget *> holders = window->findChildren<QWidget *>();
    holders.prepend(window);
    for (QWidget *holder : holders) {
        const bool isMenuOrBar = qobject_cast<QMenu *>(holder) || qobject_cast<QToolBar *>(holder);
        // A widget that is neither a menu nor a tool bar counts only when its actions form its
        // context menu (Qt::ActionsContextMenu). The actions of any other widget are ignored.
        if (!isMenuOrBar && holder->contextMenuPolicy() != Qt::ActionsContextMenu)
            continue;
        QStringList texts;
        for (QAction *action : holder->actions()) {
            const QString text = ActionText(action, holder);
            // Actions with no text are left out. Separators always pass this check, because they
            // arrive as "|".
            if (!text.isEmpty())
                texts << text;
        }
        // Only separators at the end are removed. Leading and inner separators stay, and expected
        // sequences must list them.
        while (!texts.isEmpty() && texts.last() == QLatin1String("|"))
            texts.removeLast();  // a trailing separator before widgets of the bar
        // A holder left with no texts adds no sequence, so bare widgets never match an empty
        // expectation.
        if (!texts.isEmpty())
            sequences << texts;
    }
    // The caller only asks whether a sequence is present, so the order of the sequences does not
    // matter. The order within each sequence does.
    return sequences;
}

// The visible column titles of each grid, in the order they stand.
QList<QStringList> ColumnSequences(QWidget *window)
{
    QList<QStringList> sequences;
    // Each DataGrid child gives one sequence, in findChildren order.
    for (DataGrid *grid : window->findChildren<DataGrid *>()) {
        // The map is keyed by display position, so values() comes out left to right. If columns 0,
        // 1 and 2 stand at positions 2, 0 and 1, the titles come out as those of 1, 2 and 0. If
        // two visible columns report the same position, the later column's title overwrites the
        // earlier one.
        QMap<int, QString> byPlace;
        for (int column = 0; column < grid->columnCount(); ++column)
            if (grid->isColumnVisible(column))
                byPlace.insert(grid->displayPosition(column), grid->column(column).title);
        // A grid with no visible columns still adds a sequence, an empty one.
        sequences << byPlace.values();
    }
    return sequences;
}

// Every other text that stands in the window: its caption, labels, buttons, check
// boxes, group and tab titles, hints, and the grids' footer texts.
QStringList ShownTexts(QWidget *window)
{
    // The caption is always the first entry, even when it is empty.
    QStringList texts{window->windowTitle()};
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // A label loses its "&" markers only when it has a buddy, since only then does "&" mark a
        // shortcut. A label without a buddy is compared exactly as written.
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << (label->buddy() ? WithoutMnemonic(label->text()) : label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << WithoutMnemonic(button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            texts << WithoutMnemonic(group->title());
        else if (auto *tabs = qobject_cast<QTabWidget *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << WithoutMnemonic(tabs->tabText(i));
        else if (auto *grid = qobject_cast<DataGrid *>(widget))
            for (int column = 0; column < grid->columnCount(); ++column)
                texts << grid->column(column).footerText;
        // Hints are read from every widget, including those matched above, so a label or button
        // can give two entries. The grid footers read above cover all columns, hidden ones
        // included, and empty footers add empty strings.
        if (!widget->toolTip().isEmpty())
            texts << widget->toolTip();
    }
    // The list may hold duplicates and empty strings. The test only checks that each expected text
    // equals some entry.
    return texts;
}

// Builds the failure message: one sequence per line, with its items separated by ", ".
QString Shown(const QList<QStringList> &sequences)
{
    QStringList lines;
    for (const QStringList &sequence : sequences)
        lines << sequence.join(QStringLiteral(", "));
    return lines.join(u'\n');
}

// One row of the table. Each list is a lower bound: the window may show more texts, more grids and
// more bars than the row lists. The name tags the test row and forms part of the picture's file
// name.
struct WindowTexts
{
    const char *name;
    // Builds a new window each time it is called. The test owns the window and destroys it at the
    // end of its row.
    std::function<std::unique_ptr<QWidget>()> open;
    QStringList texts;           // each stands somewhere in the window
    QList<QStringList> columns;  // each the titles of one grid, in order
    QList<QStringList> actions;  // each one tool bar or menu, in order
};

// Default-constructs the window, for windows that need no preparation before their texts are read.
template <typename Window>
std::unique_ptr<QWidget> Open()
{
    return std::make_unique<Window>();
}

// One copy of the text, appended to both the customer dialog row and the supplier dialog row.
const QStringList &AccountWarning()
{
    static const QStringList text{
        QStringLiteral("* Warning! Harap perhatikan isi jurnal/transaksi sebelum mengubah akun.")};
    return text;
}

// The table is rebuilt on each call. windowTexts_data and windowTexts both call it and depend on
// it giving the same order, so that an index means the same row in both.
QList<WindowTexts> Windows()
{
    // These are button texts, so they are compared after mnemonic removal. The "..." stays,
    // because only tool bar buttons are read through their button text.
    const QStringList partnerButtons = {"Daftar Akun...", "Save", "Clear", "Close"};
    return {
        {"customer list",
         Open<TFCustomer>,
         {"Data Customer", "Data Perkiraan", "Akun/Perkiraan", "Jaminan (Garansi)", "Piutang", "Hutang"},
         {{"Nama Customer", "Alamat", "Kontak 1", "Kontak 2", "Fax", "Email"}},
         {{"Close", "Kategori...", "Add", "Edit", "Delete", "Topup Saldo", "Refresh", "Print"},
          {"Add", "Edit", "Topup Saldo", "|", "Find", "Print", "Refresh", "Delete"}}},
        {"customer dialog",
         [] {
             // prepareAdd runs before the dialog is handed back, so its texts are read in the add
             // state rather than as freshly constructed.
             auto dialog = std::make_unique<TFEditCustomer>();
             dialog->prepareAdd();
             return std::unique_ptr<QWidget>(std::move(dialog));
         },
         QStringList{"Tambah Customer", "Nama Customer", "Kategori", "Alamat", "Telp. 1/Telp. 2", "Fax.", "E-Mail",
                     "Akun Deposit", "Akun Piutang", "Akun Hutang"}
             + AccountWarning() + partnerButtons,
         {},
         {}},
        {"customer categories",
         Open<TFCatCustomer>,
         {"Kategori Customer", "Pindahkan & Hapus"},
         {{"Kategori", "Jml. Cust."}},
         {{"Insert", "Refresh"}}},
        {"supplier list",
         Open<TFSupplier>,
         {"Data Supplier", "Data Perkiraan Dan Bank", "Akun/Perkiraan", "Jaminan (Garansi)", "Pembelian", "Penjualan",
          "Piutang", "Hutang", "Bank", "Data Bank", "Nama Bank", "No. Rekening", "Atas Nama"},
         {{"Supplier", "Maskapai", "IATA", "Alamat", "Telepon 1", "Telepon 2", "Fax.", "EMail"}},
         {{"Close", "Add", "Edit", "Delete", "Topup Saldo", "Refresh", "Print"},
          {"Add", "Edit", "Topup Saldo", "|", "Find", "Print", "Refresh", "Delete"}}},
        {"supplier dialog",
         [] {
             // The supplier dialog is likewise put into its add state before its texts are read.
             auto dialog = std::make_unique<TFEditSupplier>();
             dialog->prepareAdd();
             return std::unique_ptr<QWidget>(std::move(dialog));
         },
         QStringList{"Tambah Supplier", "Nama Supplier", "Maskapai ", "Alamat", "Lokasi/Kota", "Telp. 1/Telp. 2",
                     "Fax.", "E-Mail", "Website", "Akun Jaminan (Garansi)", "Akun Pembelian", "Akun Penjualan",
                     "Akun Piutang", "Akun Hutang", "Akun Bank", "Nama Bank", "No. Rekening", "Atas Nama"}
             + AccountWarning() + partnerButtons,
         {},
         {}},
        {"new issue",
         Open<TFNewIssued>,
         {"Issued",          "Tgl. Issued", "User ID",
          "No. Order",       "Customer",    "Edit Data Customer...",
          "Kontak/Telp.",    "Keterangan",  "Cara Bayar",
          "Bank & Rekening", "Airline",     "Kode Booking",
          "Flight No.",      "Departure",   "Tanggal Berangkat",
          "Jam Berangkat",   "Arrival",     "Tanggal Tiba",
          "Jam Tiba",        "Transit",     "Apakah transaksi ini menggunakan airport transit",
          "Daftar Transit",  "Clear",       "Kosongkan Daftar Transit",
          "Passenger(s)",    "Total:  ",    "Total:",
          "Bayar:"},
         {{"Sebutan", "Nama Belakang", "Usia", "No. Tiket", "NTA", "NTC", "Laba", "% Laba", "Paid"}},
         {{"Close", "New", "Save"},
          {"Add", "Edit", "|", "Delete", "Delete All"},
          {"Tambah...", "Ke Atas", "Ke Bawah", "|", "Hapus Dipilih", "Hapus Semua"}}},
        {"passenger dialog",
         [] {
             // prepareAdd gets an empty passenger record and true before the texts are read.
             auto dialog = std::make_unique<TFaddPax>();
             dialog->prepareAdd(TPax{}, true);
             return std::unique_ptr<QWidget>(std::move(dialog));
         },
         {"Add Passenger", "Salutation", "Nama", "Usia", "No. Tiket", "N.T.A.", "N.T.C.", "Margin", "=", "%", "Dibayar",
          "Beberapa maskapai harus sama NTA = NTC", "Save", "Batal"},
         {},
         {}},
        {"issued-ticket list",
         Open<TFIssuedFlat>,
         {"Data Tiket Issued", "Periode", "Group", "Jumlah :   "},
         {{"Bulan",
           "Tgl. Transaksi",
           "Kode Booking",
           "Airline",
           "Sebutan",
           "Nama",
           "J. Kel.",
           "Usia",
           "No. Tiket",
           "Dari",
           "Ke",
           "Transit",
           "Flight No.",
           "Tgl. Berangkat",
           "Jam Berangkat",
           "Tgl. Tiba",
           "Jam Tiba",
           "User",
           "NTA",
           "NTC",
           "Terbayar",
           "Profit",
           "% Profit",
           "Sisa",
           "Status Tiket",
           "Ket. Tiket",
           "Kategori",
           "Nama/Kontak",
           "Telp.",
           "Jenis Pembayaran",
           "Tgl. Pembayaran",
           "Status Transaksi",
           "Keterangan"}},
         {{"Close", "|", "Add", "Edit", "Delete", "|", "Cek Jurnal", "|", "Refresh", "Filter", "Group", "|",
           "Print Invoice", "Batch Print", "Print Sampul Tiket"},
          {"Add", "Edit", "Ubah Tanggal...", "|", "Cek Jurnal", "|", "Bayar...", "Lunas", "Cancel",
           "Riwayat Pembayaran", "|", "Samakan NTC dengan NTA", "|", "Print Invoice", "Print Sampul Tiket", "Refresh",
           "|", "Delete"}}},
        {"payment history",
         [] { return std::unique_ptr<QWidget>(std::make_unique<TFRiwayatBayar>(0)); },
         {"Riwayat Pembayaran", "Nama", "Kode Booking", "No. Tiket", "NTC", "Terbayar", "Piutang", "Bayar...",
          "Refresh", "Batal"},
         {{"Tanggal", "Dibayar Ke", "Jumlah", "User"}},
         {{"Bayar...", "|", "Edit...", "Hapus", "|", "Refresh"}}},
        {"cancellation",
         Open<TFCancelIssued>,
         {"Pembatalan Tiket", "No Tiket", "Kd. Booking/Flight No./Rute", "Customer", "Tgl. Booking", "Maskapai",
          "Keterangan", "Retur Deposit/Pembelian", "Retur Customer/Penjualan", "Potongan Administrasi",
          "Periksa kembali perkiraan berikut. Jika ada yang tidak sesuai, silahkan diubah.",
          "Debet/Kredit tidak balance!", "Generate Jurnal       Ctrl+G", "Jumlah:  "},
         {{"Rekening", "Uraian", "Debet", "Kredit"}},
         {{"Close", "|", "New", "Save"},
          {"Generate Jurnal       Ctrl+G", "|", "Edit", "Tambah Perkiraan", "|", "Hapus"}}},
        {"envelope dialog",
         Open<TFPrintSampulTiket>,
         {"Print Sampul Tiket", "Route/Date/Time", "Flight No.", "Check In Time ", "Print", "Batal"},
         {},
         {}},
        {"batch dialog", Open<TFBatchPrintTiket>, {"Batch Print Tiket", "Preview", "Print", "Close"}, {}, {}},
        {"booking journals",
         Open<TFShowIssuedJurnal>,
         {"Jurnal Penjualan Tiket"},
         {{"Tgl. Buku", "Tgl. Bukti", "No. Trans", "Jenis", "Keterangan", "user"},
          {"Perkiraan", "Uraian", "Debet", "Kredit"}},
         {{"Close", "Refresh"}, {"Detail...", "Refresh"}}},
        {"deposit top-up",
         Open<TFTopupSaldo>,
         {"Topup Saldo Deposit", "Tanggal Topup", "Bukti",
          "Maskapai:", "Saldo:", "Sumber Dana:", "Jumlah:", "Biaya Administrasi Bank", "Transfer", "Batal"},
         {},
         {}},
        {"web menu", Open<TFWebView>, {"Web Viewer"}, {}, {{"Close", "|", "Website:", "Refresh", "|", "Print"}}},
    };
}

}  // namespace

// A single data-driven test that runs once per row of Windows().
class TestTicketingTextsLive : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Opens the test environment before the unit and login are set, so every window built
        // afterwards sees both.
        KV_OPEN_WINDOW_TEST();
        // The unit code and the login both use "001", so each window opens for the same unit the
        // user belongs to.
        CurrentUnit().kode = QStringLiteral("001");
        logIn({.name = QStringLiteral("Sari"), .unit = QStringLiteral("001")});
    }

    void windowTexts_data()
    {
        // Only an index is passed as data. The test rebuilds the row from Windows(), which avoids
        // storing WindowTexts with its std::function in the test data.
        QTest::addColumn<int>("index");
        const QList<WindowTexts> windows = Windows();
        for (int i = 0; i < windows.size(); ++i)
            QTest::newRow(windows.at(i).name) << i;
    }

    void windowTexts()
    {
        QFETCH(int, index);
        // The row is looked up again from a fresh table, using the index given by
        // windowTexts_data.
        const WindowTexts expected = Windows().at(index);
        std::unique_ptr<QWidget> window = expected.open();
        // Stops the row if its factory returned no window.
        QVERIFY(window);
        // With KV_SHOT_DIR set, a picture of the window as it opens is saved there.
        if (const QString shots = qEnvironmentVariable("KV_SHOT_DIR"); !shots.isEmpty()) {
            // The window is shown only for the picture. Otherwise all texts are read from widget
            // properties without showing it.
            window->show();
            // Processing events before grab lets the window lay itself out and paint. The file
            // name keeps the row name as it is, so the customer list row gives "texts_customer
            // list.png".
            QApplication::processEvents();
            window->grab().save(shots + QStringLiteral("/texts_") + QString::fromLatin1(expected.name)
                                + QStringLiteral(".png"));
        }

        // Each expected text must equal one entry in full. A substring is not enough, so trailing
        // spaces such as those in "Total:  " matter.
        const QStringList shown = ShownTexts(window.get());
        for (const QString &text : expected.texts)
            QVERIFY2(shown.contains(text),
                     qPrintable(QStringLiteral("\"%1\" is not shown; the window shows: %2")
                                    .arg(text, shown.join(QStringLiteral(" | ")))));

        // An expected grid must match one grid's whole visible sequence. An extra, missing or
        // moved column fails the check.
        const QList<QStringList> columns = ColumnSequences(window.get());
        for (const QStringList &titles : expected.columns)
            QVERIFY2(columns.contains(titles),
                     qPrintable(QStringLiteral("no grid shows %1; the grids show:\n%2")
                                    .arg(titles.join(QStringLiteral(", ")), Shown(columns))));

        // Tool bars and menus are matched the same way, with separators written as "|".
        const QList<QStringList> actions = ActionSequences(window.get());
        for (const QStringList &texts : expected.actions)
            QVERIFY2(actions.contains(texts),
                     qPrintable(QStringLiteral("no tool bar or menu holds %1; the window has:\n%2")
                                    .arg(texts.join(QStringLiteral(", ")), Shown(actions))));
    }
};

// Creates the QApplication the widgets need and runs every slot of the class.
QTEST_MAIN(TestTicketingTextsLive)
#include "test_ticketing_texts_live.moc"
