/*
 * Runs the airline deposit top-up window: the user picks an agent deposit, a bank account and a
 * charge account through lookups, types two amounts, and a transfer writes one balanced journal.
 * Each account box keeps its raw code in DataText and shows formatted text. The kode getters read
 * that code back for validation and posting. The balance boxes are filled from get_saldo queries
 * that bind the unit and today through UnitParams. ShowTopupSaldo builds the form either as a
 * maximised child window or inside a modal QDialog. In both cases it takes a proof number and
 * preloads the supplier before the user sees the form.
 */
#include "ticketing/u_topup_saldo_maskapai.h"

#include "accounting/records/journal_writer.h"
#include "core/controls/buttoned_edit.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/forms/form_builder.h"
#include "core/forms/validation_list.h"
#include "core/main_frame.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/jurnal.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/records/trans_num.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/modal_dialog.h"
#include "platform/widgets/number_edit.h"
#include "session/session_state.h"

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Warnings from loadSupplier go to this category, so they can be switched on or off apart from
// other logging.
Q_LOGGING_CATEGORY(topupLog, "kv.topup")

const QString SeriesName = QStringLiteral("Topup Saldo");
// Used both to number the proofs (newBukti) and as the journal's jenis, so those two always share
// this prefix.
const QString SeriesPrefix = QStringLiteral("KTS");
// Shared by the amount and charge checks, so both refusals read the same.
const QString AmountRefused = QStringLiteral("Jumlah tidak boleh nol/minus!");

// The balance of an account in the unit from its book start to today, as every box of
// the window shows it. :unit and :today are bound by the caller.
const QString SaldoExpression = QStringLiteral("get_saldo(%1, :unit, get_tgl_start(:unit), :today)");

// condition is appended after the FROM clause, so it must begin with "where". The query carries
// :unit and :today in its saldo column, so the caller must bind UnitParams as well as any
// parameter of its own.
QString AgentSql(const QString &condition)
{
    // %1 of SaldoExpression becomes r.akun_deposit, so each agent row carries the balance of its
    // own deposit account.
    return QStringLiteral("select r.id, r.id_maskapai, r.iata, r.nama as agen, r.nama_maskapai, r.akun_deposit, ")
        + SaldoExpression.arg(QStringLiteral("r.akun_deposit")) + QStringLiteral(" as saldo from vw_supplier r ")
        + condition;
}

// today is taken at each call, so a window left open past midnight reads balances up to the new
// day.
SqlParams UnitParams()
{
    return {{QStringLiteral("unit"), CurrentUnit().kode}, {QStringLiteral("today"), QDate::currentDate()}};
}

// The raw code goes to DataText, where the kode getters read it. The visible text is only for
// display, so reformatting it never changes what is posted.
void SetAccount(TButtonedEdit *edit, const QString &kode, const QString &description)
{
    edit->setDataText(kode);
    edit->setText(TopupAccountText(kode, description));
}

// Two decimals and FormatMoney apply alike to the balance boxes and the two typed amounts.
NumberEdit *NewAmountEdit(QWidget *parent, const QString &name, bool readOnly)
{
    auto *edit = new NumberEdit(parent);
    edit->setObjectName(name);
    edit->setDecimals(2);
    edit->setDisplayFormatter(FormatMoney);
    // A balance is only shown, yet Tab stops on it, so that the keyboard and a screen
    // reader read it where it stands in the form.
    edit->setReadOnly(readOnly);
    return edit;
}

// Read-only, so the text changes only through the lookup that the button opens. The hint doubles
// as the button's caption and tooltip.
TButtonedEdit *NewLookupEdit(QWidget *parent, const QString &name, const QString &hint)
{
    auto *edit = new TButtonedEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->SetACEnabled(false);
    edit->rightButton()->setText(hint);
    edit->rightButton()->setToolTip(hint);
    return edit;
}

}  // namespace

// For example, kode K and description "GA Garuda" give FormatKodeAkun(K) followed by ":GA Garuda".
QString TopupAccountText(const QString &kode, const QString &description)
{
    return FormatKodeAkun(kode) + u':' + description;
}

QString TopupAccountDescription(const QString &text)
{
    // Only the first colon counts: "X:A:B" gives "A:B", and text with no colon gives an empty
    // description.
    const int colon = text.indexOf(u':');
    return colon < 0 ? QString() : text.mid(colon + 1);
}

// Lookups return the balance as text. "1234,5" becomes "1234.5" and so 1234.5, while "-20" stays
// -20. "1.234,5" turns into "1.234.5", which fails to parse and gives 0, and a parse to infinity
// or NaN also falls back to 0.
double TopupSaldoOfText(const QString &text)
{
    QString plain = text.trimmed();
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// Raw pointers to widgets created in buildWidgets and parented to the form. Qt's parent owns and
// deletes them, so they are null only before buildWidgets runs.
struct TFTopupSaldo::Private
{
    QDateEdit *dtBukti = nullptr;
    TButtonedEdit *eBukti = nullptr;
    TButtonedEdit *eDst = nullptr;
    NumberEdit *eSaldoDst = nullptr;
    TButtonedEdit *eSrc = nullptr;
    NumberEdit *eSaldoSrc = nullptr;
    NumberEdit *eJUmlah = nullptr;
    TButtonedEdit *eAdmin = nullptr;
    NumberEdit *eJumlahAdmin = nullptr;
    QPushButton *transferButton = nullptr;
    QPushButton *batalButton = nullptr;
};

TFTopupSaldo::TFTopupSaldo(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FTopupSaldo"));
    setWindowTitle(QStringLiteral("Topup Saldo Deposit"));
    buildWidgets();
    // This must follow buildWidgets, because until then every pointer in d is null.
    d->dtBukti->setDate(QDate::currentDate());
    d->dtBukti->setFocus();
}

TFTopupSaldo::~TFTopupSaldo() = default;

void TFTopupSaldo::buildWidgets()
{
    d->dtBukti = new DateEdit(this);
    d->dtBukti->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->dtBukti->setCalendarPopup(true);
    d->eBukti = NewLookupEdit(this, QStringLiteral("eBukti"), QStringLiteral("Nomor Bukti Baru"));
    // Each lookup button runs its handler through RunAction, the same way as the Transfer button.
    connect(d->eBukti, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { newBukti(); }); });
    d->eDst = NewLookupEdit(this, QStringLiteral("eDst"), QStringLiteral("Pilih Maskapai"));
    connect(d->eDst, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pilihMaskapai(); }); });
    d->eSaldoDst = NewAmountEdit(this, QStringLiteral("eSaldoDst"), true);
    d->eSrc = NewLookupEdit(this, QStringLiteral("eSrc"), QStringLiteral("Pilih Sumber Dana"));
    connect(d->eSrc, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pilihSumberDana(); }); });
    d->eSaldoSrc = NewAmountEdit(this, QStringLiteral("eSaldoSrc"), true);
    d->eJUmlah = NewAmountEdit(this, QStringLiteral("eJUmlah"), false);
    d->eAdmin = NewLookupEdit(this, QStringLiteral("eAdmin"), QStringLiteral("Pilih Perkiraan Biaya Bank"));
    connect(d->eAdmin, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pilihAdmin(); }); });
    d->eJumlahAdmin = NewAmountEdit(this, QStringLiteral("eJumlahAdmin"), false);

    auto *fields = new QWidget(this);
    FormBuilder form(fields);
    form.grid()->setContentsMargins(0, 0, 0, 0);
    form.row(QStringLiteral("Tanggal &Topup"), {{.field = d->dtBukti, .name = "dtBukti"}});
    form.row(QStringLiteral("B&ukti"), {{.field = d->eBukti}});
    form.row(QStringLiteral("&Maskapai:"), {{.field = d->eDst}});
    form.row(QStringLiteral("Saldo:"), {{.field = d->eSaldoDst}});
    form.row(QStringLiteral("&Sumber Dana:"), {{.field = d->eSrc}});
    form.row(QStringLiteral("Saldo:"), {{.field = d->eSaldoSrc}});
    form.row(QStringLiteral("&Jumlah:"), {{.field = d->eJUmlah}});
    // The bank's charge: its account, as wide as the rows above ask, and the amount in
    // a quarter of the row.
    form.row(QStringLiteral("Biaya &Administrasi Bank"),
             {{.field = d->eAdmin, .stretch = 3, .minimumWidth = 320},
              {.field = d->eJumlahAdmin,
               .stretch = 1,
               .accessibleName = QStringLiteral("Jumlah Biaya Administrasi Bank")}});
    // The field column takes the extra width, so the boxes widen with the window instead of the
    // labels.
    form.setFieldStretch(1);

    d->transferButton = new QPushButton(QStringLiteral("&Transfer"), this);
    d->transferButton->setObjectName(QStringLiteral("btnTransfer"));
    d->transferButton->setDefault(true);
    d->batalButton = new QPushButton(QStringLiteral("Batal"), this);
    d->batalButton->setObjectName(QStringLiteral("btnBatal"));
    connect(d->transferButton, &QPushButton::clicked, this, [this] { RunAction([this] { transferClicked(); }); });
    connect(d->batalButton, &QPushButton::clicked, this, &TFTopupSaldo::closeForm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(d->transferButton);
    buttons->addWidget(d->batalButton);

    form.thenTab(d->transferButton);
    form.thenTab(d->batalButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    // The stretch pushes the button row to the bottom of the window.
    layout->addStretch();
    layout->addLayout(buttons);

    // Enter anywhere in the window transfers and Esc closes it, in a child window as in
    // the dialog.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        // The shortcut fires only while focus is inside this form. Two open top-up windows
        // therefore do not both react to one key press.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Return is the main keyboard key and Enter the keypad one. Routing both through click()
        // runs the same path as a mouse click, including RunAction.
        connect(shortcut, &QShortcut::activated, d->transferButton, &QPushButton::click);
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &TFTopupSaldo::closeForm);
}

QString TFTopupSaldo::kodeMaskapai() const
{
    return d->eDst->dataText();
}

QString TFTopupSaldo::kodeSumberDana() const
{
    return d->eSrc->dataText();
}

QString TFTopupSaldo::kodeAdmin() const
{
    return d->eAdmin->dataText();
}

void TFTopupSaldo::newBukti()
{
    // The number is drawn from the current unit's "Topup Saldo" series with prefix KTS.
    d->eBukti->setText(GenTransNum(CurrentUnit().kode, SeriesName, SeriesPrefix, true));
}

void TFTopupSaldo::loadSupplier(qint64 supplierId)
{
    // Id 0, the menu's default, and negative ids skip the query, leaving the box as it was.
    if (supplierId <= 0)
        return;
    try {
        // The condition picks exactly one supplier by id. The unit and today parameters still have
        // to be bound for the saldo column.
        DbQuery query(RequireKoneksi(), AgentSql(QStringLiteral("where r.id = :id")));
        query.bind(QStringLiteral("id"), supplierId);
        for (const auto &[name, value] : UnitParams())
            query.bind(name, value);
        query.open();
        // An unknown id leaves the box untouched, without a message.
        if (query.eof())
            return;
        SetAccount(d->eDst, query.value(QStringLiteral("akun_deposit")).toString(),
                   query.value(QStringLiteral("iata")).toString() + u' '
                       + query.value(QStringLiteral("agen")).toString());
        d->eSaldoDst->setValue(query.value(QStringLiteral("saldo")).toDouble());
    } catch (const std::exception &error) {
        // The window opens without the agent; the user picks it from the list.
        qCWarning(topupLog).noquote() << "agent of supplier" << supplierId << "not read:" << error.what();
        // Clearing both boxes keeps a half-filled agent from surviving a failed read.
        d->eDst->Clear();
        d->eSaldoDst->setValue(0);
    }
}

void TFTopupSaldo::pilihMaskapai()
{
    SelectKodeNameOptions lookup;
    // upper() makes the country match regardless of case. The list is sorted by IATA code, then by
    // agent name.
    lookup.sql = AgentSql(QStringLiteral("where r.tipe = 'S' and r.id_maskapai > 0 and upper(r.negara) = 'ID' "
                                         "order by r.iata asc, r.nama asc"));
    lookup.params = UnitParams();
    lookup.displayFields = {QStringLiteral("iata"), QStringLiteral("agen"), QStringLiteral("saldo")};
    lookup.titles = {QStringLiteral("Kode IATA"), QStringLiteral("Agen"), QStringLiteral("Saldo")};
    lookup.widths = {80, 180, 110};
    // The order of returnFields fixes the indices below: 0 deposit account, 1 iata, 2 agent name,
    // 3 saldo.
    lookup.returnFields = {QStringLiteral("akun_deposit"), QStringLiteral("iata"), QStringLiteral("agen"),
                           QStringLiteral("saldo")};
    QStringList chosen;
    // Both conditions must hold: a confirmed choice and all four returned values. Otherwise the
    // box keeps its previous agent.
    if (SelectKodeName(lookup, chosen, this) && chosen.size() == 4) {
        SetAccount(d->eDst, chosen.at(0), chosen.at(1) + u' ' + chosen.at(2));
        d->eSaldoDst->setValue(TopupSaldoOfText(chosen.at(3)));
    }
    // Focus returns to the box whether the lookup was confirmed or cancelled.
    d->eDst->FocusAndSelect();
}

void TFTopupSaldo::pilihSumberDana()
{
    SelectKodeNameOptions lookup;
    // Every column of vw_bank_account plus the balance of its akun, computed as of today for the
    // current unit.
    lookup.sql = QStringLiteral("select *, ") + SaldoExpression.arg(QStringLiteral("akun"))
        + QStringLiteral(" as saldo from vw_bank_account");
    lookup.params = UnitParams();
    lookup.displayFields = {QStringLiteral("nama_bank"), QStringLiteral("no_rek"), QStringLiteral("nama"),
                            QStringLiteral("saldo")};
    lookup.titles = {QStringLiteral("Bank"), QStringLiteral("No. Rek."), QStringLiteral("Atas Nama"),
                     QStringLiteral("Saldo")};
    lookup.widths = {120, 120, 120, 110};
    lookup.returnFields = {QStringLiteral("akun"), QStringLiteral("nama_bank"), QStringLiteral("no_rek"),
                           QStringLiteral("saldo")};
    QStringList chosen;
    if (SelectKodeName(lookup, chosen, this) && chosen.size() == 4) {
        // The box reads "<dotted code>:<bank> No. Rek.: <account number>", and the part after the
        // first colon later becomes the credit line's uraian.
        SetAccount(d->eSrc, chosen.at(0), chosen.at(1) + QStringLiteral(" No. Rek.: ") + chosen.at(2));
        d->eSaldoSrc->setValue(TopupSaldoOfText(chosen.at(3)));
    }
    d->eSrc->FocusAndSelect();
}

void TFTopupSaldo::pilihAdmin()
{
    TAkun akun;
    // The string is passed as given to PilihAkun. The box changes only when the returned account
    // has an id above 0.
    PilihAkun(QStringLiteral("723"), akun, this);
    if (akun.id > 0)
        SetAccount(d->eAdmin, akun.kode, akun.rekening);
    d->eAdmin->FocusAndSelect();
}

bool TFTopupSaldo::checkInput()
{
    const QString invalid = QStringLiteral("Perkiraan %1 tidak valid, pilih ulang.");
    ValidationList checks;
    checks.addRequired(d->eDst);
    checks.addRequired(d->eSrc);
    checks.addRequired(d->eAdmin);
    checks.addAmount(d->eJUmlah);
    // Each check is added in the order its message should appear, so reordering these calls
    // changes which error the user meets first.
    checks.add([this] { return Cents(d->eJUmlah->value()) > 0; }, d->eJUmlah, AmountRefused);
    checks.addAmount(d->eJumlahAdmin);
    // A zero charge passes, and writeJournal then still posts a charge line of 0.
    checks.add([this] { return Cents(d->eJumlahAdmin->value()) >= 0; }, d->eJumlahAdmin, AmountRefused);
    // The amount alone is held against the bank's balance; the charge is not.
    checks.add([this] { return Cents(d->eJUmlah->value()) <= Cents(d->eSaldoSrc->value()); }, d->eJUmlah,
               QStringLiteral("Saldo tidak mencukupi!"));
    // The getters return DataText, so a box that was never chosen hands GetAkun an empty code.
    checks.add([this] { return IsPostingAccount(GetAkun(kodeMaskapai())); }, d->eDst,
               invalid.arg(QStringLiteral("Maskapai")));
    checks.add([this] { return IsPostingAccount(GetAkun(kodeSumberDana())); }, d->eSrc,
               invalid.arg(QStringLiteral("Sumber Dana")));
    checks.add([this] { return IsPostingAccount(GetAkun(kodeAdmin())); }, d->eAdmin,
               invalid.arg(QStringLiteral("Biaya Administrasi Bank")));
    checks.add([this] { return !IsBlank(d->eBukti->text()); }, d->eBukti,
               QStringLiteral("Nomor bukti masih kosong. Ambil nomor baru dengan tombol pada kotak Bukti."));
    // The top-up date must satisfy the book-date rule that ValidationList applies, reported under
    // the caption "Tanggal Topup".
    checks.addBookDate(d->dtBukti, QStringLiteral("Tanggal Topup"));
    return checks.validate();
}

bool TFTopupSaldo::transferClicked()
{
    if (!checkInput())
        return false;
    JournalWriter writer;
    // writeJournal runs inside runWhole on the same writer, which reports the outcome as a bool.
    // On false nothing is reset, so the typed values stay for another try.
    if (!writer.runWhole([&] { writeJournal(writer); })) {
        writer.showFailure(QStringLiteral("Gagal melakukan topup saldo deposit."));
        return false;
    }
    ShowInformasi(QStringLiteral("Topup saldo selesai."));
    // Runs only after a successful write, so the balances it re-reads include this journal.
    resetTopupForm();
    return true;
}

// The journal of the transfer: the header, then the deposit, the charge (also when it
// is 0) and the bank.
void TFTopupSaldo::writeJournal(JournalWriter &writer)
{
    // Example: amount 1,000,000 and charge 6,500 give a deposit debit of 1,000,000, a charge debit
    // of 6,500 and a bank credit of 1,006,500. The debits and the credit balance.
    const double amount = d->eJUmlah->value();
    const double charge = d->eJumlahAdmin->value();
    // Both debit lines take the agent part of the "Maskapai:" text as their uraian. The bank line
    // takes its own box's description.
    const QString agentText = TopupAccountDescription(d->eDst->text());

    TJurnal jurnal;
    // The date box holds no time, so the book date is set to midnight, and the proof date is set
    // to the same value.
    jurnal.tgl_buku = QDateTime(d->dtBukti->date(), QTime(0, 0));
    jurnal.tgl_bukti = jurnal.tgl_buku;
    jurnal.user = CurrentUser().userName;
    jurnal.bukti = d->eBukti->text();
    jurnal.unit = CurrentUnit().kode;
    jurnal.jenis = SeriesPrefix;
    jurnal.keterangan = QStringLiteral("Topup Saldo Deposit ") + d->eDst->text();
    // The returned header id ties the three detail lines to this journal.
    const qint64 id = writer.writeHeader(jurnal);

    auto line = [](const QString &rekening, const QString &uraian, double debet, double kredit) {
        TJurnalDetail detail;
        detail.rekening = rekening;
        detail.uraian = uraian;
        detail.debet = debet;
        detail.kredit = kredit;
        return detail;
    };
    writer.writeLines(id,
                      {line(kodeMaskapai(), agentText, amount, 0), line(kodeAdmin(), agentText, charge, 0),
                       line(kodeSumberDana(), TopupAccountDescription(d->eSrc->text()), 0, amount + charge)});
}

void TFTopupSaldo::resetTopupForm()
{
    auto saldo = [](const QString &kode) {
        // :kode sits inside get_saldo, so one query serves either account. It still needs :unit
        // and :today from UnitParams.
        DbQuery query(RequireKoneksi(), QStringLiteral("select ") + SaldoExpression.arg(QStringLiteral(":kode")));
        query.bind(QStringLiteral("kode"), kode);
        for (const auto &[name, value] : UnitParams())
            query.bind(name, value);
        query.open();
        // A query with no row gives a balance of 0.
        return query.eof() ? 0.0 : query.value(0).toDouble();
    };
    d->eSaldoDst->setValue(saldo(kodeMaskapai()));
    d->eSaldoSrc->setValue(saldo(kodeSumberDana()));
    d->eJUmlah->setValue(0);
    d->eJumlahAdmin->setValue(0);
    // A fresh proof number is taken, so the next top-up cannot reuse this one.
    newBukti();
    d->dtBukti->setFocus();
    ShowInformasi(QStringLiteral("Periksa Tanggal, Maskapai dan Bank sebelum melakukan topup berikutnya."));
}

void TFTopupSaldo::closeForm()
{
    // A child window is closed through its MDI frame, and the form is freed through
    // WA_DeleteOnClose. A modal form is rejected, which ends the dialog's exec. Any other parent
    // falls back to closing the widget itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->close();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(parentWidget())) {
        dialog->reject();
        return;
    }
    close();
}

void ShowTopupSaldo(bool asChild, qint64 supplierId, qint64 unused, QWidget *parent)
{
    Q_UNUSED(unused)
    if (asChild) {
        // Until release, the unique_ptr owns the form, so an exception from newBukti or
        // loadSupplier frees it before it is registered.
        auto form = std::make_unique<TFTopupSaldo>();
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->newBukti();
        form->loadSupplier(supplierId);
        TFTopupSaldo *window = form.release();
        RegisterChild(window);
        // The frame is maximised only when RegisterChild has placed the form in a QMdiSubWindow.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            sub->showMaximized();
        return;
    }
    // The dialog lives on the stack and owns the form as its child, so both are destroyed when
    // this function returns after ExecModal.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FTopupSaldoModal"));
    auto *form = new TFTopupSaldo(&dialog);
    dialog.setWindowTitle(form->windowTitle());
    auto *layout = new QVBoxLayout(&dialog);
    // With no margins, the form fills the dialog just as it fills a child window.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    form->newBukti();
    form->loadSupplier(supplierId);
    ExecModal(dialog);
}
