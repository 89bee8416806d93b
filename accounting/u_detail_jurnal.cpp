#include "accounting/u_detail_jurnal.h"

#include "accounting/journal_date_writer.h"
#include "accounting/journal_lines.h"
#include "core/akun.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/counted_save.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/forms/form_builder.h"
#include "core/forms/validation_list.h"
#include "core/jurnal.h"
#include "core/messages.h"
#include "core/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "platform/widgets/action_boundary.h"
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

const QString HeaderSql = QStringLiteral(
    "select *, concat(jenis, '.', cast(id as char)) ref_jurnal,"
    " (case when det_table <> '' then concat(det_table, '.', cast(det_id as char)) else 'N/A' end) ref_table"
    " from acc_jurnal where id = :idjurnal");
const QString LinesSql = QStringLiteral(
    "select *, format_akun_name(rekening) as rek from acc_jurnal_detail where kode_jurnal = :idjurnal order by id");

// The look of a header field: white while it takes input, grey otherwise.
void setInputLook(QWidget *edit, bool input)
{
    edit->setStyleSheet(input ? QStringLiteral("background: white;") : QStringLiteral("background: #e4e4e4;"));
}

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
    for (int field = 0; field < rows.fieldCount(); ++field)
        if (!rows.isCalculated(field))
            values.append({rows.field(field).name, rows.valueAt(row, field)});
    return values;
}

}  // namespace

TFDetailJurnal::TFDetailJurnal(qint64 journalId, QWidget *parent)
    : TagDialog(parent)
    , m_journalId(journalId)
    , m_header(new DataSet(this))
    , m_lines(new DataSet(this))
{
    setObjectName(QStringLiteral("FDetailJurnal"));
    setWindowTitle(QStringLiteral("Detail Jurnal"));
    resize(760, 520);

    m_header->setQuery(RequireKoneksi(), HeaderSql);
    m_header->setKeyFields({QStringLiteral("id")});
    m_header->setUpdateTable(QStringLiteral("acc_jurnal"));
    m_header->setCachedUpdates(true);
    m_lines->setQuery(RequireKoneksi(), LinesSql);
    m_lines->setKeyFields({QStringLiteral("id")});
    m_lines->setUpdateTable(QStringLiteral("acc_jurnal_detail"));
    m_lines->setCachedUpdates(true);
    // The lines' unit and booking date follow their header by the database's triggers.
    m_lines->setFieldsKeptByDatabase({QStringLiteral("unit"), QStringLiteral("tgl_buku")});

    buildWidgets();
    m_editShortcut = m_acEdit->shortcut();
    refresh();
    setEditing(false);
}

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
    QAction *acClose = new QAction(QStringLiteral("Close"), this);
    acClose->setObjectName(QStringLiteral("acClose"));
    acClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    addAction(acClose);
    connect(acClose, &QAction::triggered, this, [this] { done(TagClosed); });
    m_acEdit = addDialogAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2),
                               &TFDetailJurnal::toggleEdit);
    m_acSave = addDialogAction(QStringLiteral("acSave"), QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                               &TFDetailJurnal::save);
    QAction *acRefresh = addDialogAction(QStringLiteral("acRefresh"), QStringLiteral("Refresh"),
                                         QKeySequence(Qt::Key_F5), &TFDetailJurnal::refresh);
    auto *acPrint = new QAction(QStringLiteral("Print"), this);  // there, and prints nothing
    acPrint->setObjectName(QStringLiteral("acPrint"));
    acPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(acPrint);
    for (QAction *action : {acClose, m_acEdit, m_acSave, acRefresh, acPrint})
        toolBar->addAction(action);

    m_tglBuku = new QDateEdit(this);
    m_tglBukti = new QDateEdit(this);
    for (QDateEdit *date : {m_tglBuku, m_tglBukti}) {
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        date->setCalendarPopup(true);
    }
    m_jenis = makeLineEdit(this, TJurnal::JenisSize);
    m_keterangan = makeLineEdit(this, TJurnal::KeteranganSize);
    m_bukti = makeLineEdit(this, TJurnal::BuktiSize);
    m_refJurnal = makeLineEdit(this);
    m_refTable = makeLineEdit(this);
    for (QLineEdit *fixed : {m_refJurnal, m_refTable}) {
        fixed->setReadOnly(true);
        setInputLook(fixed, false);
    }
    setInputLook(m_bukti, false);  // takes input in edit mode, but keeps its grey look

    auto *headerBox = new QWidget(this);
    FormBuilder form(headerBox);
    form.grid()->setContentsMargins(0, 0, 0, 0);
    form.row(QStringLiteral("Tgl. &Buku"), {{.field = m_tglBuku, .name = "dtTglBuku"}});
    form.row(QStringLiteral("Tgl B&ukti"), {{.field = m_tglBukti, .name = "dtTglBukti"}});
    form.row(QStringLiteral("&Jenis Jurnal"), {{.field = m_jenis, .name = "eJenis"}});
    form.row(QStringLiteral("&Keterangan"), {{.field = m_keterangan, .name = "eKeterangan"}});
    form.row(QStringLiteral("Kode &Transaksi"), {{.field = m_bukti, .name = "eBukti"}});
    form.row(QStringLiteral("Ref Jurnal"), {{.field = m_refJurnal, .name = "eRefJurnal"}});
    form.row(QStringLiteral("Ref Table"), {{.field = m_refTable, .name = "eRefTable"}});
    form.setFieldStretch(1);

    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("gep"));
    m_grid->setDataSet(m_lines);
    m_grid->setRowNumbersVisible(true);
    m_grid->setMultiSelect(true);
    m_grid->setSearchPanelEnabled(false);
    m_grid->addColumn({.field = QStringLiteral("rek"),
                       .title = QStringLiteral("Perkiraan"),
                       .width = 250,
                       .readOnly = true});  // the account changes by deleting and adding a line
    m_grid->addColumn({.field = QStringLiteral("uraian"), .title = QStringLiteral("Uraian"), .width = 220});
    for (const char *field : {"debet", "kredit"})
        m_grid->addColumn({.field = QString::fromLatin1(field),
                           .title = field[0] == 'd' ? QStringLiteral("Debet") : QStringLiteral("Kredit"),
                           .format = ColumnFormat::Money,
                           .width = 120,
                           .footer = FooterKind::Sum});
    connect(m_grid, &DataGrid::editFailed, this, [](const QString &message) { ShowError(message); });

    m_popup = new QMenu(this);
    m_acAdd = addDialogAction(QStringLiteral("acAdd"), QStringLiteral("Tambah Perkiraan"), QKeySequence(Qt::Key_Insert),
                              &TFDetailJurnal::addLine);
    m_acDelete = addDialogAction(QStringLiteral("acDelete"), QStringLiteral("Hapus Perkiraan"),
                                 QKeySequence(Qt::CTRL | Qt::Key_Delete), &TFDetailJurnal::deleteLines);
    m_popup->addAction(m_acAdd);
    m_popup->addAction(m_acDelete);
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_popup->popup(m_grid->view()->viewport()->mapToGlobal(at)); });

    auto *note = new QLabel(QStringLiteral("Klik Edit untuk mengubah data."), this);
    m_editButton = new QPushButton(this);
    m_editButton->setObjectName(QStringLiteral("btEdit"));
    connect(m_editButton, &QPushButton::clicked, m_acEdit, &QAction::trigger);
    m_saveButton = new QPushButton(QStringLiteral("Save"), this);
    m_saveButton->setObjectName(QStringLiteral("btSave"));
    connect(m_saveButton, &QPushButton::clicked, m_acSave, &QAction::trigger);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_saveButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(toolBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addWidget(headerBox);
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
}

bool TFDetailJurnal::hasJournal() const
{
    return m_header->isActive() && !m_header->isEmpty();
}

void TFDetailJurnal::showHeader()
{
    const bool there = hasJournal();
    auto text = [&](const char *field) {
        return there ? m_header->value(QString::fromLatin1(field)).toString() : QString();
    };
    m_tglBuku->setDate(there ? m_header->value(QStringLiteral("tgl_buku")).toDate() : QDate());
    m_tglBukti->setDate(there ? m_header->value(QStringLiteral("tgl_bukti")).toDate() : QDate());
    m_jenis->setText(text("jenis"));
    m_keterangan->setText(text("keterangan"));
    m_bukti->setText(text("bukti"));
    m_refJurnal->setText(text("ref_jurnal"));
    m_refTable->setText(text("ref_table"));
}

bool TFDetailJurnal::hasUnsavedInput() const
{
    if (!m_editing || !hasJournal())
        return false;
    if (m_lines->state() != DataSet::State::Browse || m_lines->updatesPending() || m_header->updatesPending())
        return true;
    const auto stored = [this](const char *field) { return m_header->value(QString::fromLatin1(field)); };
    return m_tglBuku->date() != stored("tgl_buku").toDate() || m_tglBukti->date() != stored("tgl_bukti").toDate()
        || m_jenis->text() != stored("jenis").toString() || m_keterangan->text() != stored("keterangan").toString()
        || m_bukti->text() != stored("bukti").toString();
}

void TFDetailJurnal::refresh()
{
    if (m_header->isActive())
        m_header->cancelUpdates();
    if (m_lines->isActive())
        m_lines->cancelUpdates();
    m_header->close();
    m_lines->close();
    m_header->bind(QStringLiteral("idjurnal"), m_journalId);
    m_lines->bind(QStringLiteral("idjurnal"), m_journalId);
    m_header->open();
    m_lines->open();
    // What the save compares with: the journal and its lines as read now.
    m_headerAsRead = hasJournal() ? RowOfDataSet(*m_header, 0) : RowAsRead();
    m_linesAsRead.clear();
    for (int row = 0; row < m_lines->rowCount(); ++row)
        m_linesAsRead.append(RowOfDataSet(*m_lines, row));
    showHeader();
    if (!hasJournal() && m_editing)
        setEditing(false);
    m_acEdit->setEnabled(hasJournal());
}

void TFDetailJurnal::setEditing(bool editing)
{
    if (!editing) {
        // Leaving edit mode drops whatever was not saved.
        if (m_lines->isActive() && m_lines->state() != DataSet::State::Browse)
            m_lines->cancel();
        if (m_header->isActive())
            m_header->cancelUpdates();
        if (m_lines->isActive())
            m_lines->cancelUpdates();
        showHeader();
    }
    m_editing = editing;
    m_acEdit->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
    m_acEdit->setShortcut(editing ? QKeySequence(Qt::SHIFT | Qt::Key_Escape) : m_editShortcut);
    m_acEdit->setEnabled(hasJournal());
    m_editButton->setText(m_acEdit->text() + QStringLiteral(" | ") + m_acEdit->shortcut().toString());
    m_acSave->setEnabled(editing);
    m_saveButton->setEnabled(editing);
    for (QWidget *field : {static_cast<QWidget *>(m_tglBuku), static_cast<QWidget *>(m_tglBukti),
                           static_cast<QWidget *>(m_jenis), static_cast<QWidget *>(m_keterangan)}) {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setReadOnly(!editing);
        else
            static_cast<QDateEdit *>(field)->setReadOnly(!editing);
        setInputLook(field, editing);
    }
    m_bukti->setReadOnly(!editing);
    m_acAdd->setEnabled(editing);
    m_acDelete->setEnabled(editing);
    m_grid->setEditable(editing);
}

void TFDetailJurnal::toggleEdit()
{
    if (!m_editing && !hasJournal())
        return;
    setEditing(!m_editing);
}

void TFDetailJurnal::addLine()
{
    if (!m_editing || !hasJournal())
        return;
    TAkun akun;
    PilihAkun(QString(), akun, this);
    if (akun.id == 0)
        return;
    m_lines->append();
    m_lines->setValue(QStringLiteral("kode_jurnal"), m_journalId);
    m_lines->setValue(QStringLiteral("rekening"), akun.kode);
    m_lines->setValue(QStringLiteral("detail"), 0);
    m_lines->setValue(QStringLiteral("uraian"), akun.rekening);
    m_lines->setValue(QStringLiteral("debet"), 0.0);
    m_lines->setValue(QStringLiteral("kredit"), 0.0);
    m_lines->setValue(QStringLiteral("rek"), akun.vkode + QStringLiteral(" : ") + akun.rekening);
    m_lines->post();
    m_grid->view()->setFocus();
}

void TFDetailJurnal::deleteLines()
{
    if (!m_editing || m_lines->isEmpty())
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus rekening yang dipilih?")) != mrYa)
        return;
    m_grid->deleteSelectedRows();
}

JournalDateChangeRecord TFDetailJurnal::correction() const
{
    JournalDateChangeRecord change;
    change.journalId = m_journalId;
    change.headerAsRead = m_headerAsRead;
    change.linesAsRead = m_linesAsRead;
    change.tglBuku = m_tglBuku->date();
    change.tglBukti = m_tglBukti->date();
    change.jenis = m_jenis->text();
    change.keterangan = m_keterangan->text();
    change.bukti = m_bukti->text();
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        auto value = [&](const char *field) {
            return m_lines->valueAt(row, m_lines->requireField(QString::fromLatin1(field)));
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
    if (!m_editing || !hasJournal())
        return;
    if (m_lines->state() != DataSet::State::Browse)
        m_lines->post();
    // A corrected journal must be one the entry windows would write: balanced, dated in
    // the books' range, no negative line and not all zero.
    ValidationList checks;
    checks.add([this] { return SumJournalAmounts(*m_lines).balanced(); }, m_grid->view(),
               QStringLiteral("Jumlah Debet/Kredit belum balance."));
    checks.addBookDate(m_tglBuku, QStringLiteral("Tgl. Buku"));
    AddJournalLinesCheck(checks, *m_lines, m_grid->view(), QStringLiteral("rek"));
    if (!checks.validate())
        return;
    if (KonfirmasiJurnal() != mrYa)
        return;

    // Header and lines together: all of it, or nothing and the changes still here.
    const JournalDateChangeRecord change = correction();
    CountedSave save;
    if (!save.runWhole([&] { WriteJournalDateChange(save, change); })) {
        save.showFailure(QStringLiteral("Gagal mengupdate data jurnal."));
        return;
    }
    m_saved = true;
    ShowInformasi(QStringLiteral("Data jurnal diupdate."));
    setEditing(false);
    refresh();  // the account texts of added lines come from the database
}

bool ShowDetailJurnal(qint64 journalId, QWidget *parent)
{
    TFDetailJurnal window(journalId, parent);
    ExecModal(window);
    return window.savedOnce();
}
