/*
 * Prints or previews one batch report for a list of ticket ids, each booking as a master row with
 * its tickets as detail rows. The dialog only holds the ids; every Preview or Print calls run,
 * which drops repeated ids, queries the booking and ticket rows of the issued-ticket view afresh
 * and sorts both into the list's order through a calculated "urut" field. A booking's place is
 * derived from where its first ticket lands among the sorted ticket rows, so the detail set must
 * be opened and sorted before the master set. Only when both sets have rows is a batch number
 * taken and the report bound and run.
 */
#include "ticketing/u_batch_print_tiket.h"

#include "core/messages.h"
#include "core/records/airport_list.h"
#include "core/records/app_paths.h"
#include "core/records/sql_utils.h"
#include "core/records/trans_num.h"
#include "platform/data/data_set.h"
#include "platform/data/sql_condition.h"
#include "platform/report/data_set_report_source.h"
#include "platform/report/report_frame.h"
#include "platform/widgets/action_boundary.h"
#include "session/session_state.h"
#include "ticketing/issued_print_rows.h"
#include "ticketing/issued_prints.h"

#include <QHash>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QStyle>

#include <memory>

namespace {

// "distinct" keeps one row per set of booking columns, so a booking with several of the listed
// tickets yields one master row.
const QString MasterSql = QStringLiteral(
    "select distinct v.id, v.no_po, v.nama, v.kontak, v.tanggal, v.kode_booking, v.kode_maskapai, "
    "v.nama_maskapai, v.kode_departure, v.departure, v.kode_arrival, v.arrival, v.flight_no, v.flight_date, "
    "v.flight_time, v.arrival_date, v.arrival_time, v.`status`, v.keterangan, v.kategori, v.payment_type, "
    "v.transit_ids, coalesce(v.nama_bank,'') as nama_bank, coalesce(v.no_rek_bank,'') as no_rek_bank, "
    "coalesce(v.atas_nama_bank,'') as atas_nama_bank, v.user_id from vw_issued_flat v where");

const QString DetailSql = QStringLiteral(
    "select f.id, f.id_tiket, f.pass_salutation, f.pass_name, f.sex, f.age, f.no_tiket, f.nta, f.ntc, f.paid, "
    "f.profit, f.percent_profit, f.status_tiket, f.keterangan_tiket from vw_issued_flat f where");

// Shared by the empty-list case and the case where the query finds no bookings or no tickets.
const QString NothingFound = QStringLiteral("Tidak ada transaksi dengan kriteria tersebut.");

}  // namespace

struct TFBatchPrintTiket::Private
{
    // May hold the same id more than once; run folds repeats, and this list is left as given.
    QList<qint64> ids;  // the tickets, in the list's order
};

TFBatchPrintTiket::TFBatchPrintTiket(QWidget *parent)
    : TagDialog(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FBatchPrintTiket"));
    setWindowTitle(QStringLiteral("Batch Print Tiket"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto bigButton = [this](const QString &caption, QStyle::StandardPixmap picture) {
        auto *button = new QPushButton(style()->standardIcon(picture), caption, this);
        button->setMinimumSize(120, 48);
        button->setIconSize(QSize(24, 24));
        return button;
    };
    auto *previewButton = bigButton(QStringLiteral("Preview"), QStyle::SP_FileDialogContentsView);
    previewButton->setObjectName(QStringLiteral("btnPreview"));
    auto *printButton = bigButton(QStringLiteral("Print"), QStyle::SP_DialogSaveButton);
    printButton->setObjectName(QStringLiteral("btnPrint"));
    auto *closeButton = bigButton(QStringLiteral("Close"), QStyle::SP_DialogCloseButton);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    // Enter presses Print.
    printButton->setDefault(true);
    previewButton->setToolTip(QStringLiteral("Preview (Ctrl+F2)"));
    printButton->setToolTip(QStringLiteral("Print (Ctrl+P)"));
    connect(previewButton, &QPushButton::clicked, this, &TFBatchPrintTiket::previewClicked);
    connect(printButton, &QPushButton::clicked, this, &TFBatchPrintTiket::printClicked);
    connect(closeButton, &QPushButton::clicked, this, &TFBatchPrintTiket::cancelClicked);
    auto *preview = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2), this);
    connect(preview, &QShortcut::activated, this, &TFBatchPrintTiket::previewClicked);
    auto *print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, &TFBatchPrintTiket::printClicked);

    layOut({}, {}, {previewButton, printButton, closeButton});
    // Together with the fixed-size hint, this keeps the window from being resized.
    setFixedSize(sizeHint());
}

TFBatchPrintTiket::~TFBatchPrintTiket() = default;

void TFBatchPrintTiket::setTicketIds(const QList<qint64> &ids)
{
    d->ids = ids;
}

QList<qint64> TFBatchPrintTiket::ticketIds() const
{
    return d->ids;
}

void TFBatchPrintTiket::previewClicked()
{
    // run's result is dropped: the dialog stays open whether or not anything was found.
    RunAction([this] { run(false); });
}

void TFBatchPrintTiket::printClicked()
{
    RunAction([this] { run(true); });
}

bool TFBatchPrintTiket::run(bool print)
{
    if (d->ids.isEmpty()) {
        ShowInformasi(NothingFound);
        return false;
    }
    // Each ticket once, its place the first the list gives it; the ids are bound.
    QList<qint64> tickets;
    // For example, the ids [7, 3, 7, 5] give tickets [7, 3, 5] and places {7: 0, 3: 1, 5: 2}; the
    // second 7 is skipped.
    QHash<qint64, int> placeOfTicket;  // in the list's order
    for (qint64 id : std::as_const(d->ids)) {
        if (placeOfTicket.contains(id))
            continue;
        placeOfTicket.insert(id, int(tickets.size()));
        tickets << id;
    }
    const SqlCondition idList = TicketListCondition(tickets);

    // The tickets in the list's order, and each booking where its first ticket stands.
    DataSet detail;
    detail.setQuery(RequireKoneksi(), DetailSql + idList.text);
    idList.bindTo(detail);
    // A detail row gets its ticket's place from id_tiket; sorting on it prints tickets in the
    // list's order.
    detail.addCalculatedField(QStringLiteral("urut"), FieldType::Integer, 0, [&placeOfTicket](const DataRow &row) {
        return placeOfTicket.value(row.value(QStringLiteral("id_tiket")).toLongLong());
    });
    detail.open();
    detail.setSortOrder({{QStringLiteral("urut")}});
    QHash<qint64, int> placeOfBooking;
    // The loop runs after the sort, so the row number is a ticket's printed place. For example,
    // sorted tickets 7 (booking 40), 3 (booking 41) and 5 (booking 40) give {40: 0, 41: 1}: the
    // first row of a booking wins.
    for (int row = 0; row < detail.rowCount(); ++row) {
        const qint64 booking = detail.valueAt(row, detail.requireField(QStringLiteral("id"))).toLongLong();
        if (!placeOfBooking.contains(booking))
            placeOfBooking.insert(booking, row);
    }

    DataSet master;
    master.setQuery(RequireKoneksi(), MasterSql + idList.text);
    idList.bindTo(master);
    // Turns the stored transit airport ids into IATA codes for the report.
    master.addCalculatedField(QStringLiteral("transits"), FieldType::Text, 100, [](const DataRow &row) {
        return AirportIdsToIata(row.value(QStringLiteral("transit_ids")).toString());
    });
    // Bookings sort by the place of their first ticket, so in the example booking 40 prints before
    // 41.
    master.addCalculatedField(QStringLiteral("urut"), FieldType::Integer, 0, [&placeOfBooking](const DataRow &row) {
        return placeOfBooking.value(row.value(QStringLiteral("id")).toLongLong());
    });
    master.open();
    master.setSortOrder({{QStringLiteral("urut")}});

    // Checked before the number is generated, so a run that finds nothing takes no number.
    if (master.isEmpty() || detail.isEmpty()) {
        ShowInformasi(NothingFound);
        return false;
    }
    const QString number =
        GenTransNum(CurrentUnit().kode, QStringLiteral("PRINT_BATCH_TIKET"), QStringLiteral("BAT"), true);
    // The data source names bound below must match the ones the report file uses.
    Report &report = PrepareReport(RequireReportFrame(), ReportsDir() + QStringLiteral("/gm_batch_print_tiket.fr3"));
    report.bindDataset(std::make_shared<DataSetReportSource>(QStringLiteral("frxDBBatchPrintMaster"), master));
    report.bindDataset(std::make_shared<DataSetReportSource>(QStringLiteral("frxDBBatchPrintDetail"), detail));
    SetReportText(report, QStringLiteral("Memo2"), QStringLiteral("BATCH PRINT TRANSAKSI TIKET"));
    SetReportText(report, QStringLiteral("MNoInvoice"), number);
    // Print shows the print dialog first (the true argument); Preview only shows the report.
    if (print)
        report.print(this, true);
    else
        report.showPreview(this);
    return true;
}

void ShowBatchPrintTiket(const QList<qint64> &ticketIds, QWidget *parent)
{
    TFBatchPrintTiket dialog(parent);
    dialog.setTicketIds(ticketIds);
    // Blocks until the dialog is closed; the caller's list is copied into the dialog.
    ExecModal(dialog);
}
