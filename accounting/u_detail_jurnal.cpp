/*
 * Shows one journal and lets the user correct it in place. The journal's acc_jurnal header and its
 * acc_jurnal_detail lines are read into two datasets with cached updates. The header is copied
 * into a form of edit fields, and the lines are shown in an editable grid. The constructor builds
 * the widgets, reads both datasets through refresh and starts in browse mode; setEditing switches
 * the fields, grid and actions between read-only and input. refresh keeps the journal and each
 * line as read. save checks the lines and booking date, builds a JournalDateChangeRecord from that
 * snapshot and what the window now holds, and writes it in one CountedSave run. A successful save
 * leaves edit mode, reads again and sets the flag ShowDetailJurnal returns.
 */
#include "accounting/u_detail_jurnal.h"

#include "accounting/journal_lines.h"
#include "accounting/records/journal_date_writer.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/forms/form_builder.h"
#include "core/forms/validation_list.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/counted_save.h"
#include "core/records/jurnal.h"
#include "core/records/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/window_tool_bar.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Two extra display texts come with the header: ref_jurnal joins the kind and the id with a dot
// (kind X and id 15 give X.15), and ref_table joins det_table and det_id the same way, or reads
// N/A when det_table is empty. Only the read-only Ref fields show them.
const QString HeaderSql = QStringLiteral(
    "select *, concat(jenis, '.', cast(id as char)) ref_jurnal,"
    " (case when det_table <> '' then concat(det_table, '.', cast(det_id as char)) else 'N/A' end) ref_table"
    " from acc_jurnal where id = :idjurnal");
// The lines come in id order, and rek is the account text made by the database function
// format_akun_name. This is why save reads everything again: lines added here only carry a text
// built in addLine.
const QString LinesSql = QStringLiteral(
    "select *, format_akun_name(rekening) as rek from acc_jurnal_detail where kode_jurnal = :idjurnal order by id");

// The look of a header field: white while it takes input, grey otherwise.
void setInputLook(QWidget *edit, bool input)
{
    edit->setStyleSheet(input ? QStringLiteral("background: white;") : QStringLiteral("background: #e4e4e4;"));
}

// A maxLength of zero or less keeps the edit's default limit; the two reference fields pass none.
QLineEdit *makeLineEdit(QWidget *parent, int maxLength = 0)
{
    auto *edit = new QLineEdit(parent);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// A row of the dataset as it stands, by field name: the journal or a line as read.
RowAsRead RowOfDataSet(const DataSet &rows, int row)
{
    RowAsRead values;
    // Calculated fields are left out, so the snapshot holds only columns the query returned.
    for (int field = 0; field < rows.fieldCount(); ++field)
        if (!rows.isCalculated(field))
            values.append({rows.field(field).name, rows.valueAt(row, field)});
    return values;
}

}  // namespace

// journalId is fixed at construction. saved turns true at the first successful save and never
// back. editing follows setEditing. editShortcut keeps the F2 key of acEdit, so setEditing can
// restore it after showing Shift+Esc for Cancel.
struct TFDetailJurnal::Private
{
    qint64 journalId = 0;
    bool saved = false;
    bool editing = false;
    QKeySequence editShortcut;

    // Filled by refresh and sent unchanged by correction, so the write is made over the journal
    // and lines as they were read, not as they are now.
    RowAsRead headerAsRead;
    QList<RowAsRead> linesAsRead;
    DataSet *header = nullptr;  // QJ
    DataSet *lines = nullptr;   // QD
    TDBGridEh *grid = nullptr;
    QDateEdit *tglBuku = nullptr;
    QDateEdit *tglBukti = nullptr;
    QLineEdit *jenis = nullptr;
    QLineEdit *keterangan = nullptr;
    QLineEdit *bukti = nullptr;
    QLineEdit *refJurnal = nullptr;
    QLineEdit *refTable = nullptr;
    QPushButton *editButton = nullptr;
    QPushButton *saveButton = nullptr;
    QAction *acEdit = nullptr;
    QAction *acSave = nullptr;
    QAction *acAdd = nullptr;
    QAction *acDelete = nullptr;
    QMenu *popup = nullptr;
};

TFDetailJurnal::TFDetailJurnal(qint64 journalId, QWidget *parent)
    : TagDialog(parent)
    , d(std::make_unique<Private>())
{
    d->journalId = journalId;
    d->header = new DataSet(this);
    d->lines = new DataSet(this);
    setObjectName(QStringLiteral("FDetailJurnal"));
    setWindowTitle(QStringLiteral("Detail Jurnal"));
    resize(760, 520);

    d->header->setQuery(RequireKoneksi(), HeaderSql);
    d->header->setKeyFields({QStringLiteral("id")});
    d->header->setUpdateTable(QStringLiteral("acc_jurnal"));
    // With cached updates, every change stays in the dataset until save writes the correction;
    // cancelUpdates in refresh and setEditing throws them away.
    d->header->setCachedUpdates(true);
    d->lines->setQuery(RequireKoneksi(), LinesSql);
    d->lines->setKeyFields({QStringLiteral("id")});
    d->lines->setUpdateTable(QStringLiteral("acc_jurnal_detail"));
    d->lines->setCachedUpdates(true);
    // The lines' unit and booking date follow their header by the database's triggers.
    d->lines->setFieldsKeptByDatabase({QStringLiteral("unit"), QStringLiteral("tgl_buku")});

    // acEdit exists only after buildWidgets, and its F2 key must be captured before setEditing
    // replaces it with Shift+Esc.
    buildWidgets();
    d->editShortcut = d->acEdit->shortcut();
    // Reading comes before setEditing(false), so Edit is enabled only when the id found a journal.
    refresh();
    setEditing(false);
}

TFDetailJurnal::~TFDetailJurnal() = default;

void TFDetailJurnal::showEvent(QShowEvent *event)
{
    // The accounts and descriptions of the lines are read whole: the dialog takes the
    // width its columns need, within the screen, before it is placed.
    WidenToShowColumns(this, {d->grid});
    TagDialog::showEvent(event);
}

qint64 TFDetailJurnal::journalId() const
{
    return d->journalId;
}

bool TFDetailJurnal::savedOnce() const
{
    return d->saved;
}

bool TFDetailJurnal::isEditing() const
{
    return d->editing;
}

DataSet *TFDetailJurnal::lines() const
{
    return d->lines;
}

// Actions made here are added to the dialog itself, so their keys work from any widget in it, and
// each handler runs inside RunAction.
QAction *TFDetailJurnal::addDialogAction(const QString &name, const QString &caption, const QKeySequence &key,
                                         void (TFDetailJurnal::*handler)())
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(key);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, handler] { RunAction([this, handler] { (this->*handler)(); }); });
    return action;
}

void TFDetailJurnal::buildWidgets()
{
    auto *toolBar = new WindowToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Close ends the dialog with TagClosed; ShowDetailJurnal ignores the result code and reports
    // savedOnce instead.
    QAction *acClose = new QAction(QStringLiteral("Close"), this);
    acClose->setObjectName(QStringLiteral("acClose"));
    acClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    addAction(acClose);
    connect(acClose, &QAction::triggered, this, [this] { done(TagClosed); });
    d->acEdit = addDialogAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2),
                                &TFDetailJurnal::toggleEdit);
    d->acSave = addDialogAction(QStringLiteral("acSave"), QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                                &TFDetailJurnal::save);
    QAction *acRefresh = addDialogAction(QStringLiteral("acRefresh"), QStringLiteral("Refresh"),
                                         QKeySequence(Qt::Key_F5), &TFDetailJurnal::refresh);
    auto *acPrint = new QAction(QStringLiteral("Print"), this);  // there, and prints nothing
    acPrint->setObjectName(QStringLiteral("acPrint"));
    acPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(acPrint);
    for (QAction *action : {acClose, d->acEdit, d->acSave, acRefresh, acPrint})
        toolBar->addAction(action);

    QWidget *headerBox = buildHeaderForm();

    d->grid = new TDBGridEh(this);
    d->grid->setObjectName(QStringLiteral("gep"));
    d->grid->setDataSet(d->lines);
    d->grid->setRowNumbersVisible(true);
    // Multi-select lets deleteLines remove several lines at once.
    d->grid->setMultiSelect(true);
    d->grid->setSearchPanelEnabled(false);
    d->grid->addColumn({.field = QStringLiteral("rek"),
                        .title = QStringLiteral("Perkiraan"),
                        .width = 250,
                        .readOnly = true});  // the account changes by deleting and adding a line
    d->grid->addColumn({.field = QStringLiteral("uraian"), .title = QStringLiteral("Uraian"), .width = 220});
    for (const char *field : {"debet", "kredit"})
        d->grid->addColumn({.field = QString::fromLatin1(field),
                            .title = field[0] == 'd' ? QStringLiteral("Debet") : QStringLiteral("Kredit"),
                            .format = ColumnFormat::Money,
                            .width = 120,
                            .footer = FooterKind::Sum});
    // The lines are written at "Save": what a cell refuses is the user's input, a warning.
    connect(d->grid, &DataGrid::editFailed, this, [](const QString &message) { ShowPeringatan(message); });
    d->grid->setColumnsFitText({QStringLiteral("rek"), QStringLiteral("uraian")});

    d->popup = new QMenu(this);
    // Add and delete sit in the grid's popup and also answer their keys; setEditing enables them
    // only in edit mode.
    d->acAdd = addDialogAction(QStringLiteral("acAdd"), QStringLiteral("Tambah Perkiraan"),
                               QKeySequence(Qt::Key_Insert), &TFDetailJurnal::addLine);
    d->acDelete = addDialogAction(QStringLiteral("acDelete"), QStringLiteral("Hapus Perkiraan"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete), &TFDetailJurnal::deleteLines);
    d->popup->addAction(d->acAdd);
    d->popup->addAction(d->acDelete);
    d->grid->setPopupMenu(d->popup);

    auto *note = new QLabel(QStringLiteral("Klik Edit untuk mengubah data."), this);
    d->editButton = new QPushButton(this);
    d->editButton->setObjectName(QStringLiteral("btEdit"));
    // The buttons only trigger the actions, so a click runs the same handler as the key.
    // setEditing sets the Edit button's caption and the Save button's enabled state.
    connect(d->editButton, &QPushButton::clicked, d->acEdit, &QAction::trigger);
    d->saveButton = new QPushButton(QStringLiteral("Save"), this);
    d->saveButton->setObjectName(QStringLiteral("btSave"));
    connect(d->saveButton, &QPushButton::clicked, d->acSave, &QAction::trigger);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(d->editButton);
    buttons->addWidget(d->saveButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(toolBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addWidget(headerBox);
    body->addWidget(d->grid, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
}

// The journal's header: its dates, kind, description and voucher, and where it comes from.
QWidget *TFDetailJurnal::buildHeaderForm()
{
    d->tglBuku = new DateEdit(this);
    d->tglBukti = new DateEdit(this);
    for (QDateEdit *date : {d->tglBuku, d->tglBukti}) {
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        date->setCalendarPopup(true);
    }
    // Each header edit is limited to the size of its TJurnal field.
    d->jenis = makeLineEdit(this, TJurnal::JenisSize);
    d->keterangan = makeLineEdit(this, TJurnal::KeteranganSize);
    d->bukti = makeLineEdit(this, TJurnal::BuktiSize);
    d->refJurnal = makeLineEdit(this);
    d->refTable = makeLineEdit(this);
    // The two references are never input, in any mode.
    for (QLineEdit *fixed : {d->refJurnal, d->refTable}) {
        fixed->setReadOnly(true);
        setInputLook(fixed, false);
    }
    setInputLook(d->bukti, false);  // takes input in edit mode, but keeps its grey look

    auto *headerBox = new QWidget(this);
    FormBuilder form(headerBox);
    form.grid()->setContentsMargins(0, 0, 0, 0);
    form.row(QStringLiteral("Tgl. &Buku"), {{.field = d->tglBuku, .name = "dtTglBuku"}});
    form.row(QStringLiteral("Tgl B&ukti"), {{.field = d->tglBukti, .name = "dtTglBukti"}});
    form.row(QStringLiteral("&Jenis Jurnal"), {{.field = d->jenis, .name = "eJenis"}});
    form.row(QStringLiteral("&Keterangan"), {{.field = d->keterangan, .name = "eKeterangan"}});
    form.row(QStringLiteral("Kode &Transaksi"), {{.field = d->bukti, .name = "eBukti"}});
    form.row(QStringLiteral("Ref Jurnal"), {{.field = d->refJurnal, .name = "eRefJurnal"}});
    form.row(QStringLiteral("Ref Table"), {{.field = d->refTable, .name = "eRefTable"}});
    form.setFieldStretch(1);
    return headerBox;
}

bool TFDetailJurnal::hasJournal() const
{
    // This is false before the first read and when the id finds no row, for example when the
    // journal was deleted after the caller listed it. Every editing path checks it.
    return d->header->isActive() && !d->header->isEmpty();
}

void TFDetailJurnal::showHeader()
{
    // Without a journal every field is emptied and both dates get a null QDate.
    const bool there = hasJournal();
    auto text = [&](const char *field) {
        return there ? d->header->value(QString::fromLatin1(field)).toString() : QString();
    };
    d->tglBuku->setDate(there ? d->header->value(QStringLiteral("tgl_buku")).toDate() : QDate());
    d->tglBukti->setDate(there ? d->header->value(QStringLiteral("tgl_bukti")).toDate() : QDate());
    d->jenis->setText(text("jenis"));
    d->keterangan->setText(text("keterangan"));
    d->bukti->setText(text("bukti"));
    d->refJurnal->setText(text("ref_jurnal"));
    d->refTable->setText(text("ref_table"));
}

bool TFDetailJurnal::hasUnsavedInput() const
{
    // Outside edit mode nothing can be unsaved, because setEditing(false) has already dropped
    // every change.
    if (!d->editing || !hasJournal())
        return false;
    // A line still being typed, or any cached change to either dataset, counts as unsaved.
    // Otherwise the form is compared field by field with the header as read, so changing only
    // Keterangan is enough.
    if (d->lines->state() != DataSet::State::Browse || d->lines->updatesPending() || d->header->updatesPending())
        return true;
    const auto stored = [this](const char *field) { return d->header->value(QString::fromLatin1(field)); };
    return d->tglBuku->date() != stored("tgl_buku").toDate() || d->tglBukti->date() != stored("tgl_bukti").toDate()
        || d->jenis->text() != stored("jenis").toString() || d->keterangan->text() != stored("keterangan").toString()
        || d->bukti->text() != stored("bukti").toString();
}

void TFDetailJurnal::refresh()
{
    // Pending changes are cancelled before the datasets close, so a new read never carries a
    // change over from the old one.
    if (d->header->isActive())
        d->header->cancelUpdates();
    if (d->lines->isActive())
        d->lines->cancelUpdates();
    d->header->close();
    d->lines->close();
    d->header->bind(QStringLiteral("idjurnal"), d->journalId);
    d->lines->bind(QStringLiteral("idjurnal"), d->journalId);
    d->header->open();
    d->lines->open();
    // What the save compares with: the journal and its lines as read now.
    d->headerAsRead = hasJournal() ? RowOfDataSet(*d->header, 0) : RowAsRead();
    d->linesAsRead.clear();
    for (int row = 0; row < d->lines->rowCount(); ++row)
        d->linesAsRead.append(RowOfDataSet(*d->lines, row));
    showHeader();
    // When the journal has gone, edit mode ends, and acEdit below stays disabled so it cannot be
    // entered again.
    if (!hasJournal() && d->editing)
        setEditing(false);
    d->acEdit->setEnabled(hasJournal());
}

void TFDetailJurnal::setEditing(bool editing)
{
    if (!editing) {
        // Leaving edit mode drops whatever was not saved.
        if (d->lines->isActive() && d->lines->state() != DataSet::State::Browse)
            d->lines->cancel();
        if (d->header->isActive())
            d->header->cancelUpdates();
        if (d->lines->isActive())
            d->lines->cancelUpdates();
        // The form is refilled from the header dataset, undoing what was typed in the fields.
        showHeader();
    }
    d->editing = editing;
    d->acEdit->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
    // The caption shows the current key, for example "Edit | F2" in browse mode and "Cancel |
    // Shift+Esc" while editing.
    d->acEdit->setShortcut(editing ? QKeySequence(Qt::SHIFT | Qt::Key_Escape) : d->editShortcut);
    d->acEdit->setEnabled(hasJournal());
    d->editButton->setText(d->acEdit->text() + QStringLiteral(" | ") + d->acEdit->shortcut().toString());
    d->acSave->setEnabled(editing);
    d->saveButton->setEnabled(editing);
    // The two dates and the two free-text edits change read-only state and colour together; bukti
    // changes only its read-only state.
    for (QWidget *field : {static_cast<QWidget *>(d->tglBuku), static_cast<QWidget *>(d->tglBukti),
                           static_cast<QWidget *>(d->jenis), static_cast<QWidget *>(d->keterangan)}) {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setReadOnly(!editing);
        else
            static_cast<QDateEdit *>(field)->setReadOnly(!editing);
        setInputLook(field, editing);
    }
    d->bukti->setReadOnly(!editing);
    d->acAdd->setEnabled(editing);
    d->acDelete->setEnabled(editing);
    d->grid->setEditable(editing);
}

void TFDetailJurnal::toggleEdit()
{
    // Entering edit mode needs a journal; leaving it never does.
    if (!d->editing && !hasJournal())
        return;
    setEditing(!d->editing);
}

void TFDetailJurnal::addLine()
{
    if (!d->editing || !hasJournal())
        return;
    TAkun akun;
    PilihAkun(QString(), akun, this);
    // An id still 0 after PilihAkun means no account was picked, and no line is added.
    if (akun.id == 0)
        return;
    // The new line gets the journal id, the account code, detail 0, the account name as its
    // description and zero amounts. rek is filled here as "vkode : name" only for display, until
    // the read after save replaces it.
    d->lines->append();
    d->lines->setValue(QStringLiteral("kode_jurnal"), d->journalId);
    d->lines->setValue(QStringLiteral("rekening"), akun.kode);
    d->lines->setValue(QStringLiteral("detail"), 0);
    d->lines->setValue(QStringLiteral("uraian"), akun.rekening);
    d->lines->setValue(QStringLiteral("debet"), 0.0);
    d->lines->setValue(QStringLiteral("kredit"), 0.0);
    d->lines->setValue(QStringLiteral("rek"), akun.vkode + QStringLiteral(" : ") + akun.rekening);
    // Posted at once, so the line becomes a cached insert that is written only by save.
    d->lines->post();
    d->grid->view()->setFocus();
}

void TFDetailJurnal::deleteLines()
{
    // Nothing is done outside edit mode or when there are no lines; otherwise the user must
    // confirm before every selected row is deleted.
    if (!d->editing || d->lines->isEmpty())
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus rekening yang dipilih?")) != mrYa)
        return;
    d->grid->deleteSelectedRows();
}

JournalDateChangeRecord TFDetailJurnal::correction() const
{
    // Pairs the snapshot from refresh with the window's current state. Header values come from the
    // form rather than the header dataset, and one entry is made for each line left in the grid's
    // dataset, with its id, account, detail, text and amounts.
    JournalDateChangeRecord change;
    change.journalId = d->journalId;
    change.headerAsRead = d->headerAsRead;
    change.linesAsRead = d->linesAsRead;
    change.tglBuku = d->tglBuku->date();
    change.tglBukti = d->tglBukti->date();
    change.jenis = d->jenis->text();
    change.keterangan = d->keterangan->text();
    change.bukti = d->bukti->text();
    for (int row = 0; row < d->lines->rowCount(); ++row) {
        auto value = [&](const char *field) {
            return d->lines->valueAt(row, d->lines->requireField(QString::fromLatin1(field)));
        };
        change.lines.append({.id = value("id").toLongLong(),
                             .rekening = value("rekening").toString(),
                             .detail = value("detail").toLongLong(),
                             .uraian = value("uraian").toString(),
                             .debet = value("debet").toDouble(),
                             .kredit = value("kredit").toDouble()});
    }
    return change;
}

void TFDetailJurnal::save()
{
    if (!d->editing || !hasJournal())
        return;
    // A line still being typed is posted first, so the checks and the record both see it.
    if (d->lines->state() != DataSet::State::Browse)
        d->lines->post();
    // A corrected journal must be one the entry windows would write: balanced, dated in
    // the books' range, no negative line and not all zero.
    ValidationList checks;
    checks.add([this] { return SumJournalAmounts(*d->lines).balanced(); }, d->grid->view(),
               QStringLiteral("Jumlah Debet/Kredit belum balance."));
    // Tgl. Buku must fall within the books' range.
    checks.addBookDate(d->tglBuku, QStringLiteral("Tgl. Buku"));
    // The per-line checks point at the rek column.
    AddJournalLinesCheck(checks, *d->lines, d->grid->view(), QStringLiteral("rek"));
    if (!checks.validate())
        return;
    // Any answer but Ya leaves the window and its changes as they are.
    if (KonfirmasiJurnal() != mrYa)
        return;

    // Header and lines together: all of it, or nothing and the changes still here.
    const JournalDateChangeRecord change = correction();
    CountedSave save;
    if (!save.runWhole([&] { WriteJournalDateChange(save, change); })) {
        // On failure, edit mode and every change stay in the window, so the user can try again.
        save.showFailure(QStringLiteral("Gagal mengupdate data jurnal."));
        return;
    }
    // saved never turns back to false: ShowDetailJurnal still reports a save even if later edits
    // are cancelled.
    d->saved = true;
    ShowInformasi(QStringLiteral("Data jurnal diupdate."));
    setEditing(false);
    refresh();  // the account texts of added lines come from the database
}

bool ShowDetailJurnal(qint64 journalId, QWidget *parent)
{
    // The window lives on the stack only for the modal run; the caller gets savedOnce, not the
    // dialog's result code.
    TFDetailJurnal window(journalId, parent);
    ExecModal(window);
    return window.savedOnce();
}
