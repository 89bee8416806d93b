/*
 * Builds the shared window for entering one double-entry journal: a header form, a grid over an
 * in-memory JournalLineTable, line actions and a save path, with virtual hooks for derived
 * windows. Picking a journal type queries ref_jenis_jurnal, and applyJournalType replaces the
 * lines with that type's template. Every post or delete of a line recomputes the totals and the
 * red balance label. Saving posts any pending cell edit, runs the ValidationList that addChecks
 * fills, then lets JournalWriter write the header and its lines; on success newEntry clears the
 * entry and asks GenTransNum for a new voucher number. The two free functions build the type
 * filter's SQL.
 */
#include "accounting/journal_entry_window.h"

#include "accounting/records/journal_writer.h"
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dataset_utils.h"
#include "core/dialogs/u_input_float.h"
#include "core/dialogs/u_pilih_akun.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/forms/validation_list.h"
#include "core/forms/window_actions.h"
#include "core/messages.h"
#include "core/records/akun.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"
#include "core/records/trans_num.h"
#include "core/ui_helpers.h"
#include "platform/data/db_query.h"
#include "platform/login/user_control.h"
#include "platform/widgets/action_boundary.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/window_tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// Makes a date edit that starts at today, shows dd/MM/yyyy and has a calendar drop-down; only the
// object name differs between the two header dates.
QDateEdit *makeDateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new DateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(DateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

SqlCondition JenisJurnalFilterCondition(const QString &filter)
{
    const QString trimmed = filter.trimmed();
    // A leading dash negates the prefix after it: "-KR" keeps the refs that do not begin with KR.
    // A lone "-" binds "%", which LIKE matches for every non-null ref, so its negation leaves
    // none.
    if (trimmed.startsWith(u'-'))
        return {QStringLiteral(" not (upper(ref) like :ref) "), {{QStringLiteral("ref"), trimmed.mid(1) + u'%'}}};
    if (trimmed == QLatin1String("*"))
        return {QStringLiteral(" (1 = 1) "), {}};
    return {QStringLiteral(" upper(ref) like :ref "), {{QStringLiteral("ref"), filter + u'%'}}};
}

SqlCondition JenisJurnalPickerQuery(const QString &filter)
{
    // The condition's bound values pass through untouched; only the text is wrapped, adding jj as
    // "ref : jenis" for display. For "KR" the query ends in "where  upper(ref) like :ref  order by
    // ref asc" with :ref = "KR%".
    SqlCondition query = JenisJurnalFilterCondition(filter);
    query.text = QStringLiteral("select *, concat(ref,' : ',jenis) as jj from ref_jenis_jurnal where ") + query.text
        + QStringLiteral(" order by ref asc");
    return query;
}

JournalEntryWindow::JournalEntryWindow(QWidget *parent)
    : QWidget(parent)
    , m_lines(new JournalLineTable(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 540);
    // Widgets come first because buildActions puts its actions on the tool bar, the line popup and
    // the journal edit that buildWidgets creates.
    buildWidgets();
    buildActions();
    // Every post and delete of a line runs the balance indicator.
    connect(m_lines, &DataSet::afterPost, this, [this] { updateBalance(); });
    connect(m_lines, &DataSet::afterDelete, this, [this] { updateBalance(); });
    // Sets the label and the totals from the empty table at once, instead of waiting for the first
    // post.
    updateBalance();
}

JournalEntryWindow::~JournalEntryWindow() = default;

void JournalEntryWindow::buildWidgets()
{
    m_toolBar = new WindowToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_tanggal = makeDateEdit(this, QStringLiteral("dtTanggal"));
    // The user and voucher fields stay empty until newEntry fills them; the constructor does not
    // call it.
    m_user = new TEdit(this);
    m_user->setObjectName(QStringLiteral("eUser"));
    m_user->setReadOnly(true);
    m_user->setEnabled(false);
    m_bukti = new TEdit(this);
    m_bukti->setObjectName(QStringLiteral("eBukti"));
    m_bukti->setMaxLength(TJurnal::BuktiSize);  // the width of acc_jurnal.bukti
    m_tglBukti = makeDateEdit(this, QStringLiteral("dtTglBukti"));
    m_jurnal = new TButtonedEdit(this);
    m_jurnal->setObjectName(QStringLiteral("eJur"));
    // The edit is read-only: in this class its text is set by applyJournalType and cleared by
    // newEntry.
    m_jurnal->setReadOnly(true);
    m_jurnal->SetACEnabled(false);
    m_jurnal->rightButton()->setToolTip(QStringLiteral("Jenis Jurnal..."));
    // The lookup button goes through the same RunAction wrapper as the window actions, and
    // pickJournalType itself refuses while the picker is disabled.
    connect(m_jurnal, &TButtonedEdit::rightButtonClicked, this, [this] { RunAction([this] { pickJournalType(); }); });
    m_keterangan = new TEdit(this);
    m_keterangan->setObjectName(QStringLiteral("eKeterangan"));
    m_keterangan->setMaxLength(250);
    // The description starts as a dash. newEntry leaves it as it is, and applyJournalType replaces
    // it with the type's description.
    m_keterangan->setText(QStringLiteral("-"));

    m_balanceLabel = new QLabel(QStringLiteral("Jumlah Debet/Kredit Tidak Balance!"), this);
    m_balanceLabel->setObjectName(QStringLiteral("LbBalance"));
    m_balanceLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // The label stays hidden until updateBalance finds the sides unequal. Its text is fixed and
    // separate from the warning that the balance check shows.
    m_balanceLabel->setVisible(false);

    m_grid = new TDBGridEh(this);
    m_grid->setObjectName(QStringLiteral("gep"));
    m_grid->setDataSet(m_lines);
    m_grid->setSortsDataSet(false);  // the lines keep the order they were made in
    m_grid->setSortMarkersEnabled(false);
    m_grid->setSearchPanelEnabled(false);
    m_grid->setRowNumbersVisible(true);
    m_grid->setMultiSelect(true);
    m_grid->setEmptyDataNoticeVisible(true);
    m_grid->setEditable(true);
    // Account and description cells are read-only, so lines come from the template or the account
    // picker; setUraianEditable can open the description column to edits.
    m_grid->addColumn(
        {.field = QStringLiteral("vkode"), .title = QStringLiteral("Rekening"), .width = 100, .readOnly = true});
    m_grid->addColumn({.field = QStringLiteral("uraian"),
                       .title = QStringLiteral("Uraian"),
                       .width = 300,
                       .readOnly = true,
                       .footer = FooterKind::Text,
                       .footerText = QStringLiteral("Jumlah:  "),
                       .footerAlignment = Qt::AlignRight | Qt::AlignVCenter});
    // One column definition serves both sides, told apart by the field's first letter; each side
    // sums in the footer beside the "Jumlah:" caption.
    for (const char *field : {"debet", "kredit"})
        m_grid->addColumn({.field = QString::fromLatin1(field),
                           .title = field[0] == 'd' ? QStringLiteral("Debet") : QStringLiteral("Kredit"),
                           .format = ColumnFormat::Money,
                           .width = 130,
                           .footer = FooterKind::Sum});
    m_grid->view()->installEventFilter(this);
    m_linePopup = new QMenu(this);
    // The popup is empty here; buildActions fills it with the line actions.
    m_grid->setPopupMenu(m_linePopup);
    // The lines are held in the window until it saves: what a cell refuses is the user's
    // input (an amount that is none), a warning as the new-issue form gives it.
    connect(m_grid, &DataGrid::editFailed, this, [](const QString &message) { ShowPeringatan(message); });

    // The form is created without a parent: the window's layout takes it over when it is added
    // below.
    m_form = new QFormLayout;
    m_form->setContentsMargins(8, 8, 8, 4);
    // The window's own layout has no spacing, which the form would inherit: its labels
    // would touch their fields.
    m_form->setHorizontalSpacing(6);
    m_form->addRow(QStringLiteral("&Tanggal"), m_tanggal);
    m_form->addRow(QStringLiteral("User ID"), m_user);
    m_form->addRow(QStringLiteral("Bukti/&Kwitansi"), m_bukti);
    m_form->addRow(QStringLiteral("Tgl. K&witansi"), m_tglBukti);
    auto *jurnalLabel = new QLabel(QStringLiteral("&Jurnal:"), this);
    QFont bold = jurnalLabel->font();
    bold.setBold(true);
    jurnalLabel->setFont(bold);
    jurnalLabel->setBuddy(m_jurnal);
    m_form->addRow(jurnalLabel, m_jurnal);
    m_form->addRow(QStringLiteral("K&eterangan"), m_keterangan);
    // The balance label stays the last row, because insertHeaderRow with -1 inserts at rowCount()
    // - 1, just above it.
    m_form->addRow(QString(), m_balanceLabel);
    for (QWidget *field :
         {static_cast<QWidget *>(m_tanggal), static_cast<QWidget *>(m_user), static_cast<QWidget *>(m_bukti),
          static_cast<QWidget *>(m_tglBukti), static_cast<QWidget *>(m_jurnal), static_cast<QWidget *>(m_keterangan)})
        field->installEventFilter(this);  // Enter as Tab

    auto *gridLabel = new QLabel(QStringLiteral("&Daftar Perkiraan"), this);
    // The &D accelerator moves the focus into the grid's view.
    gridLabel->setBuddy(m_grid->view());
    gridLabel->setContentsMargins(8, 4, 8, 0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(m_form);
    layout->addWidget(gridLabel);
    layout->addWidget(m_grid, 1);
}

QAction *JournalEntryWindow::addWindowAction(const QString &name, const QString &caption, const QKeySequence &key,
                                             void (JournalEntryWindow::*handler)())
{
    // Several journal windows may be open: a key acts on the one that holds the focus.
    QAction *action = AddWindowAction(this, name, caption, key);
    // The handler is a pointer to member, so virtual handlers such as newEntry and addLine reach
    // the derived window's override.
    connect(action, &QAction::triggered, this, [this, handler] { RunAction([this, handler] { (this->*handler)(); }); });
    return action;
}

void JournalEntryWindow::buildActions()
{
    QAction *close = addWindowAction(QStringLiteral("acClose"), QStringLiteral("&Close"),
                                     QKeySequence(Qt::CTRL | Qt::Key_F4), &JournalEntryWindow::closeWindow);
    QAction *newAction = addWindowAction(QStringLiteral("acNew"), QStringLiteral("&New"),
                                         QKeySequence(Qt::CTRL | Qt::Key_N), &JournalEntryWindow::newEntry);
    QAction *saveAction = addWindowAction(QStringLiteral("acSave"), QStringLiteral("&Save"),
                                          QKeySequence(Qt::CTRL | Qt::Key_S), &JournalEntryWindow::save);
    // Only Close, New and Save go on the tool bar. The line actions live in the grid's popup, and
    // the type picker lives in the journal edit's context menu.
    m_toolBar->addAction(close);
    m_toolBar->addSeparator();
    m_toolBar->addAction(newAction);
    m_toolBar->addAction(saveAction);

    m_linePopup->addAction(addWindowAction(QStringLiteral("acAdd"), QStringLiteral("Tambah Rekening"),
                                           QKeySequence(Qt::Key_Insert), &JournalEntryWindow::addLine));
    // The swap action is kept so setSwapCaption can rename it later.
    m_swapAction = addWindowAction(QStringLiteral("acDK"), QStringLiteral("Debet <-> Kredit"), QKeySequence(Qt::Key_F3),
                                   &JournalEntryWindow::swapSides);
    m_linePopup->addAction(m_swapAction);
    m_linePopup->addAction(addWindowAction(QStringLiteral("acEdit"), QStringLiteral("Edit"), QKeySequence(Qt::Key_F2),
                                           &JournalEntryWindow::editAmount));
    m_linePopup->addSeparator();
    m_linePopup->addAction(addWindowAction(QStringLiteral("acHapus"), QStringLiteral("Hapus"),
                                           QKeySequence(Qt::CTRL | Qt::Key_Delete), &JournalEntryWindow::deleteLines));
    m_linePopup->addAction(addWindowAction(QStringLiteral("acHapusAll"), QStringLiteral("Hapus Semua"),
                                           QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Delete),
                                           &JournalEntryWindow::deleteAllLines));

    // The type action is kept so setTypePickerEnabled and replaceJournalField can disable or
    // detach it; it is on neither the tool bar nor the popup.
    m_typeAction = addWindowAction(QStringLiteral("acJenisJurnal"), QStringLiteral("Jenis Jurnal..."),
                                   QKeySequence(Qt::CTRL | Qt::Key_J), &JournalEntryWindow::pickJournalType);
    // Right-clicking the journal edit shows only the edit's own actions, here "Jenis Jurnal...".
    m_jurnal->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_jurnal->addAction(m_typeAction);
}

QAction *JournalEntryWindow::action(const QString &name) const
{
    return WindowAction(this, name);
}

void JournalEntryWindow::setTypePickerEnabled(bool enabled)
{
    // There are three ways to reach the picker. The flag stops pickJournalType, and with it Enter
    // in the edit; the action and the lookup button are greyed out.
    m_typePickerEnabled = enabled;
    m_typeAction->setEnabled(enabled);
    m_jurnal->rightButton()->setEnabled(enabled);
}

void JournalEntryWindow::replaceJournalField(QWidget *field)
{
    // The picker goes with the edit: it is disabled, then its action is taken off the window and
    // the edit, so Ctrl+J and the context menu no longer offer it.
    setTypePickerEnabled(false);
    removeAction(m_typeAction);
    m_jurnal->removeAction(m_typeAction);
    int row = -1;
    QFormLayout::ItemRole role = QFormLayout::FieldRole;
    // The row is read before the swap so that the label in the same row can be found afterwards.
    m_form->getWidgetPosition(m_jurnal, &row, &role);
    // replaceWidget hands back the old layout item, which is deleted; the edit widget itself
    // remains a child of the window, hence the hide.
    delete m_form->replaceWidget(m_jurnal, field);
    m_jurnal->hide();
    // The "&Jurnal:" label's accelerator now focuses the new control.
    if (QLayoutItem *label = m_form->itemAt(row, QFormLayout::LabelRole))
        if (auto *caption = qobject_cast<QLabel *>(label->widget()))
            caption->setBuddy(field);
    field->installEventFilter(this);  // Enter as Tab
    // The new control takes the edit's place in the tab order, between the receipt date and the
    // description.
    setTabOrder(m_tglBukti, field);
    setTabOrder(field, m_keterangan);
}

void JournalEntryWindow::setSwapCaption(const QString &caption)
{
    m_swapAction->setText(caption);
}

void JournalEntryWindow::setUraianEditable(bool editable)
{
    const int column = m_grid->columnIndex(QStringLiteral("uraian"));
    GridColumn uraian = m_grid->column(column);
    uraian.readOnly = !editable;
    // Columns are declared once; rebuild them in their order with the changed one.
    QList<GridColumn> columns;
    for (int i = 0; i < m_grid->columnCount(); ++i)
        columns.append(i == column ? uraian : m_grid->column(i));
    // The grid stays on the same line table; only the column definitions are replaced, each copied
    // whole, so widths, formats and footers carry over.
    m_grid->clearColumns();
    for (const GridColumn &c : columns)
        m_grid->addColumn(c);
}

QLabel *JournalEntryWindow::insertHeaderRow(int position, const QString &caption, QWidget *field)
{
    // With the six base rows and the label there are seven rows, so -1 gives 6: the new row lands
    // at 6 and the label moves to 7.
    if (position < 0)
        position = m_form->rowCount() - 1;  // before the balance label
    auto *label = new QLabel(caption, this);
    label->setBuddy(field);
    m_form->insertRow(position, label, field);
    // Enter as Tab applies to the new field just as it does to the base fields.
    field->installEventFilter(this);
    // The tab order follows the rows, whenever the field was made.
    auto fieldAt = [this](int row) -> QWidget * {
        QLayoutItem *item = m_form->itemAt(row, QFormLayout::FieldRole);
        return item ? item->widget() : nullptr;
    };
    // Row 0 has no row before it, so only the link to the next field is made.
    if (QWidget *before = fieldAt(position - 1))
        setTabOrder(before, field);
    if (QWidget *after = fieldAt(position + 1))
        setTabOrder(field, after);
    return label;
}

void JournalEntryWindow::closeWindow()
{
    // Its sub-window in the main window, or the dialog it is shown in.
    CloseWindowFrame(this);
}

bool JournalEntryWindow::gridHasFocus() const
{
    const QWidget *focused = QApplication::focusWidget();
    // A cell editor inside the view also counts as the grid having focus.
    return focused && (focused == m_grid->view() || m_grid->view()->isAncestorOf(focused));
}

// ---------------------------------------------------------------------------- New

void JournalEntryWindow::newEntry()
{
    // The entry goes back to no type and the default kind JU0; the dates, the description and the
    // type filter keep their values.
    m_idJenisJurnal = 0;
    m_jenisJurnal = QStringLiteral("JU0");
    m_jurnal->Clear();
    m_user->setText(CurrentUser().userName);
    // ClearDataSet is called only when rows exist. updateBalance runs either way, so the label and
    // the totals match the emptied table.
    if (m_lines->rowCount() > 0)
        ClearDataSet(*m_lines);
    updateBalance();
    // Every New takes a number of the series; one shown and not saved is not given back.
    m_bukti->Clear();
    m_bukti->setText(GenTransNum(CurrentUser().activeUnit, QStringLiteral("Jurnal Umum"), QStringLiteral("JU0"), true));
}

// ---------------------------------------------------------------------------- journal type

void JournalEntryWindow::pickJournalType()
{
    if (!m_typePickerEnabled)
        return;
    SelectKodeNameOptions lookup;
    if (m_typeFilter.isEmpty()) {
        lookup.sql = QStringLiteral("select *, concat(ref,' : ',jenis) as jj from ref_jenis_jurnal order by jenis asc");
    } else {
        const SqlCondition query = JenisJurnalPickerQuery(m_typeFilter);
        lookup.sql = query.text;
        lookup.params = query.values;
    }
    lookup.displayFields = {QStringLiteral("ref"), QStringLiteral("jenis")};
    lookup.titles = {QStringLiteral("Ref"), QStringLiteral("Jenis Jurnal")};
    lookup.widths = {55, 330};  // the longest type names whole
    lookup.searchFields = {QStringLiteral("ref"), QStringLiteral("jenis")};
    // The picked row comes back as these four values in this order, and they are read by position
    // below.
    lookup.returnFields = {QStringLiteral("id"), QStringLiteral("ref"), QStringLiteral("jenis"),
                           QStringLiteral("keterangan")};
    QStringList chosen;
    // A cancelled dialog or a result of another length changes nothing. An id that is not numeric
    // reads as 0, the same as no type.
    const bool picked = SelectKodeName(lookup, chosen, this) && chosen.size() == 4;
    if (picked)
        applyJournalType(chosen.at(0).toInt(), chosen.at(1), chosen.at(2), chosen.at(3));
    // Focus and the line cursor are reset whether or not a type was picked.
    FocusControlSafe(m_jurnal);
    if (!m_lines->isEmpty())
        m_lines->first();
}

void JournalEntryWindow::applyJournalType(int id, const QString &ref, const QString &jenis, const QString &keterangan)
{
    m_idJenisJurnal = id;
    // The type's code becomes the kind written to the journal, replacing JU0.
    m_jenisJurnal = ref;
    m_jurnal->setText(ref + QStringLiteral(" : ") + jenis);
    m_jurnal->setDataId(id);
    m_jurnal->setDataText(ref);
    m_keterangan->setText(keterangan);  // replaces the description, even with nothing

    // Template lines whose account is no longer in the chart are not offered.
    DbQuery templ(RequireKoneksi(),
                  QStringLiteral("select r.jenis_jurnal, r.rek, format_akun(r.rek) as vkode, r.posisi, a.rekening"
                                 " from ref_jenis_jurnal_rek r inner join sys_akun a on a.kode = r.rek"
                                 " where r.jenis_jurnal = :id order by r.id"));
    templ.bind(QStringLiteral("id"), id);
    // The query opens before the lines are cleared, so an error while opening it leaves the old
    // lines in place.
    templ.open();
    ClearDataSet(*m_lines);
    ControlsDisabled held(*m_lines);  // the grid repaints once, also after an error
    // Adds one line per template row, in the template's own order (by r.id), each tagged with the
    // type id and the side that the template gives in posisi.
    for (; !templ.eof(); templ.next())
        m_lines->appendLine(templ.value(QStringLiteral("jenis_jurnal")).toInt(),
                            templ.value(QStringLiteral("rek")).toString(),
                            templ.value(QStringLiteral("vkode")).toString(),
                            templ.value(QStringLiteral("rekening")).toString(),
                            templ.value(QStringLiteral("posisi")).toString());
}

// ---------------------------------------------------------------------------- lines

void JournalEntryWindow::addLine()
{
    TAkun akun;
    // If the id is still 0 after the picker, no account was chosen and no line is added.
    PilihAkun(QString(), akun, this);
    if (akun.id != 0)
        m_lines->appendLine(m_idJenisJurnal, akun.kode, akun.vkode, akun.rekening,
                            akun.tipe.isNull() ? QString() : QString(akun.tipe));
    // The focus returns to the grid whether or not a line was added.
    m_grid->view()->setFocus();
}

void JournalEntryWindow::swapSides()
{
    // The swap works only from inside the grid, so F3 pressed elsewhere in the window does
    // nothing.
    if (!gridHasFocus() || m_lines->isEmpty())
        return;
    const QList<Bookmark> selected = m_grid->selectedBookmarks();
    // Without a multi-selection, only the current row is swapped.
    if (selected.isEmpty()) {
        if (m_lines->currentRow() >= 0)
            m_lines->swapSides(m_lines->currentRow());
        return;
    }
    // Walking the selection moves the cursor, so it is put back afterwards, even when a swap
    // throws, before the error goes on. A bookmark that no longer resolves is skipped.
    const Bookmark current = m_lines->bookmark();
    try {
        for (const Bookmark &row : selected)
            if (m_lines->gotoBookmark(row))
                m_lines->swapSides(m_lines->currentRow());
    } catch (...) {
        m_lines->gotoBookmark(current);
        throw;
    }
    m_lines->gotoBookmark(current);
}

void JournalEntryWindow::editAmount()
{
    if (!gridHasFocus() || m_lines->isEmpty() || m_lines->currentRow() < 0)
        return;
    const QModelIndex cell = m_grid->view()->currentIndex();
    if (!cell.isValid())
        return;
    // Only the debet and kredit columns open the dialog; the cell's column decides which side is
    // edited.
    const QString field = m_grid->column(cell.column()).field;
    if (field != QLatin1String("debet") && field != QLatin1String("kredit"))
        return;
    // The dialog opens with the line's current amount; cancelling leaves the line untouched.
    double amount = m_lines->value(field).toDouble();
    if (!InputFloat(QStringLiteral("Edit"), QStringLiteral("Masukkan nilai:"), amount, this))
        return;
    m_lines->edit();
    m_lines->setValue(field, amount);
    // Posting fires afterPost, which redraws the balance.
    m_lines->post();
}

void JournalEntryWindow::deleteLines()
{
    if (m_lines->isEmpty())
        return;
    // Nothing is deleted unless the user answers Ya.
    if (ShowKonfirmasi(QStringLiteral("Hapus rekening yang dipilih?")) != mrYa)
        return;
    m_grid->deleteSelectedRows();
}

void JournalEntryWindow::deleteAllLines()
{
    if (m_lines->isEmpty())
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus semua rekening?")) != mrYa)
        return;
    ClearDataSet(*m_lines);
    // The grid's selection is cleared too, so no bookmark of a deleted line stays selected.
    m_grid->clearSelection();
}

bool JournalEntryWindow::updateBalance()
{
    // CheckJurnalBalance fills both totals through its reference arguments and also returns
    // whether they balance.
    const bool balanced = CheckJurnalBalance(*m_lines, m_totalDebet, m_totalKredit);
    m_balanceLabel->setVisible(!balanced);
    return balanced;
}

// ---------------------------------------------------------------------------- save

void JournalEntryWindow::addVoucherCheck(ValidationList &checks)
{
    checks.addRequired(m_bukti, QStringLiteral("No. Bukti/Kwitansi masih kosong."));
}

void JournalEntryWindow::addTypeChosenCheck(ValidationList &checks)
{
    // This check is not part of the general journal's addChecks, where a journal with no type is
    // saved with kind JU0. A derived window adds it in its own addChecks to require a type.
    checks.add([this] { return m_idJenisJurnal != 0; }, m_jurnal, QStringLiteral("Maaf. Pilih jenis jurnal..."));
}

void JournalEntryWindow::addBalanceCheck(ValidationList &checks)
{
    // updateBalance runs again at check time, so the label matches the lines being saved. The
    // message is read through a lambda, so a later setUnbalancedMessage still applies.
    checks.addWithReason([this] { return updateBalance(); }, m_grid->view(), [this] { return m_unbalancedMessage; });
}

void JournalEntryWindow::addLinesCheck(ValidationList &checks)
{
    checks.add([this] { return !m_lines->isEmpty(); }, m_grid->view(), QStringLiteral("Rekening Jurnal masih kosong."));
}

void JournalEntryWindow::addEntryChecks(ValidationList &checks)
{
    // earliestBookDate is wrapped in a lambda, so a derived window's bound is read at check time,
    // from the entry as it then stands.
    checks.addBookDate(
        m_tanggal, m_bookDateCaption, [this] { return earliestBookDate(); }, earliestBookDateWhat());
    // The receipt date is checked only when it would be visible, so a window that hides it is not
    // held to it.
    if (m_tglBukti->isVisibleTo(this))
        checks.addBookDate(m_tglBukti, QStringLiteral("Tgl. Kwitansi"));
    AddJournalLinesCheck(checks, *m_lines, m_grid->view());
}

void JournalEntryWindow::addChecks(ValidationList &checks)
{
    addVoucherCheck(checks);
    addBalanceCheck(checks);
    addLinesCheck(checks);
    addEntryChecks(checks);
}

bool JournalEntryWindow::validate()
{
    // A fresh list is built on each save, so every check reads the fields as they are now.
    ValidationList checks;
    addChecks(checks);
    return checks.validate();
}

TJurnal JournalEntryWindow::journalHeader() const
{
    TJurnal header;
    // Both dates are written as midnight of the chosen day.
    header.tgl_buku = m_tanggal->date().startOfDay();
    header.tgl_bukti = m_tglBukti->date().startOfDay();
    header.bukti = m_bukti->text();
    header.jenis = m_jenisJurnal;
    header.user = CurrentUser().userName;  // cut to the column by the record
    header.unit = CurrentUser().activeUnit;
    // This stays empty unless a derived window calls setDetTable.
    header.det_table = m_detTable;
    header.keterangan = m_keterangan->text();
    return header;
}

void JournalEntryWindow::writeJournal(JournalWriter &writer)
{
    TJurnal header = journalHeader();
    // The header is written first because each line is built with the id it returns.
    const qint64 id = writer.writeHeader(header);
    writer.writeLines(id, m_lines->detailLines(id));
}

void JournalEntryWindow::saveRefused(const JournalWriter &writer)
{
    writer.showFailure();
}

void JournalEntryWindow::save()
{
    // A cell still being edited is posted first, so its value counts in the validation and the
    // balance.
    if (m_lines->state() != DataSet::State::Browse && m_lines->isActive())
        m_lines->post();
    if (!validate())
        return;

    // The line cursor is remembered so a refused save can put it back.
    const Bookmark current = m_lines->bookmark();
    JournalWriter writer;
    {
        ControlsDisabled held(*m_lines);
        // Run whole again after a collision with another workstation: writeJournal
        // starts from the entry as it stands each time.
        writer.runWhole([&] { writeJournal(writer); });
    }
    // Nothing was written, so the entry stays as typed for the user to correct and save again.
    if (!writer.saved()) {
        m_lines->gotoBookmark(current);
        saveRefused(writer);
        return;
    }
    ShowInformasi(QStringLiteral("Data telah disimpan."));
    // newEntry is virtual, so a derived window also resets its own fields, and a new voucher
    // number is taken.
    newEntry();
}

// ---------------------------------------------------------------------------- keys

bool JournalEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter in the journal edit opens the type picker instead of moving on.
        if (watched == m_jurnal && IsEnterKey(key)) {
            RunAction([this] { pickJournalType(); });
            return true;
        }
        // Enter moves on like Tab in the header (the grid handles its own Enter).
        if (watched != m_grid->view() && key->modifiers() == Qt::NoModifier && MoveOnWithEnter(this, key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void JournalEntryWindow::keyPressEvent(QKeyEvent *event)
{
    // With no lines the key goes to QWidget, which ignores it, so it reaches the parent and a
    // dialog holding the window may close.
    if (event->key() == Qt::Key_Escape && !m_lines->isEmpty()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
