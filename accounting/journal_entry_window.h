#pragma once
// JournalEntryWindow: what every window that enters one double-entry journal by hand
// shares (the general journal, the routine-expense and non-routine journals, and the
// receivable, cancellation and deposit windows that write journals of their own).
//
// It holds the header controls ("&Tanggal", "User ID", "Bukti/&Kwitansi",
// "Tgl. K&witansi", "&Jurnal:", "K&eterangan"), the red balance label, the line table
// vtP (JournalLineTable) in the grid gep with its footer sums, the line actions
// ("Tambah Rekening" Insert, swap F3, "Edit" F2, "Hapus" Ctrl+Del, "Hapus Semua"
// Shift+Ctrl+Del), the journal-type picker (Ctrl+J, the lookup button, Up or Enter in
// "Jurnal:"), Enter as Tab in the header, and the save: an ordered validation, then the
// counted-failure write through JournalWriter, "Data telah disimpan." and New.
//
// How to build another journal window on it:
//   - derive, give the caption, and add the window's own fields with insertHeaderRow();
//   - set the journal-type filter (setTypeFilter("KR"): types whose code begins with it,
//     ordered by code; without one every type is offered, ordered by name), or
//     setTypePickerEnabled(false) for windows with fixed kinds, or replaceJournalField()
//     for a window whose kind comes from a choice of its own;
//   - override addChecks() to put the window's own checks around the shared ones
//     (addVoucherCheck, addTypeChosenCheck, addBalanceCheck, addLinesCheck, then
//     addEntryChecks), keeping their order; they run as one ValidationList, the first
//     failure shown and its field focused;
//   - override earliestBookDate() when the journal cannot be dated before something (a
//     cancelled ticket's sale date);
//   - override writeJournal() to write a row of its own first (a payment the journal
//     points to: set DetTable and the header's det_id) and then call the base;
//   - override newEntry() to reset its own fields, calling the base first;
//   - to show the entry as a modal dialog, put it into a QDialog: "Close" then closes
//     the dialog instead of a sub-window.
// The header record, the balance rule and the writer are the same for every window, so
// they all store journals the same way.

#include "accounting/journal_lines.h"
#include "platform/data/sql_condition.h"

#include <QDate>
#include <QString>
#include <QWidget>

class JournalWriter;
class ValidationList;
class QAction;
class QDateEdit;
class QFormLayout;
class QLabel;
class QMenu;
class QToolBar;
class TButtonedEdit;
class TDBGridEh;
class TEdit;

// The condition on ref_jenis_jurnal.ref of a type filter, with its value bound as :ref:
// "-KR" gives " not (upper(ref) like :ref) " with "KR%", "*" gives " (1 = 1) ", and any
// other text " upper(ref) like :ref " with the text (untrimmed) and "%". The filter is
// trimmed for the first two tests only; it is not upper-cased (callers pass capitals).
SqlCondition JenisJurnalFilterCondition(const QString &filter);

// The picker's query of a filtered window: every type the condition allows, by code.
SqlCondition JenisJurnalPickerQuery(const QString &filter);

class JournalEntryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit JournalEntryWindow(QWidget *parent = nullptr);
    ~JournalEntryWindow() override;

    // ------------------------------------------------------------ state of the entry
    int idJenisJurnal() const { return m_idJenisJurnal; }  // the chosen type; 0: none
    QString jenisJurnal() const { return m_jenisJurnal; }  // kind written to acc_jurnal.jenis
    void setJenisJurnal(const QString &jenis) { m_jenisJurnal = jenis; }
    QString detTable() const { return m_detTable; }  // source table written to det_table
    double totalDebet() const { return m_totalDebet; }
    double totalKredit() const { return m_totalKredit; }

    // ------------------------------------------------------------ actions
    virtual void newEntry();
    void save();
    void pickJournalType();
    // A chosen type: kind, caption, description, and the template replacing the lines.
    void applyJournalType(int id, const QString &ref, const QString &jenis, const QString &keterangan);
    // "Tambah Rekening": a picked account as a new line (a window may preset its amount).
    virtual void addLine();
    void swapSides();
    void editAmount();
    void deleteLines();
    void deleteAllLines();
    // The balance indicator: shows the label while the lines do not balance; the totals
    // go to totalDebet() and totalKredit(). Returns whether they balance.
    bool updateBalance();

    void setTypeFilter(const QString &filter) { m_typeFilter = filter; }
    QString typeFilter() const { return m_typeFilter; }
    void setTypePickerEnabled(bool enabled);
    // Puts the control in the "&Jurnal:" row in place of the journal-type edit, for a
    // window whose kind comes from a choice of its own: the type picker goes with the
    // edit (no "Jenis Jurnal..." action, no Ctrl+J). Enter moves on from the control.
    void replaceJournalField(QWidget *field);
    // "Debet «  » Kredit" in the general journal, "Debet <-> Kredit" elsewhere.
    void setSwapCaption(const QString &caption);
    // The "Uraian" column takes edits (the receivable window).
    void setUraianEditable(bool editable);
    // The warning of an unbalanced journal (its spelling differs between windows).
    void setUnbalancedMessage(const QString &text) { m_unbalancedMessage = text; }
    QString unbalancedMessage() const { return m_unbalancedMessage; }

    // ------------------------------------------------------------ widgets
    QToolBar *toolBar() const { return m_toolBar; }
    QDateEdit *tanggalEdit() const { return m_tanggal; }
    TEdit *userEdit() const { return m_user; }
    TEdit *buktiEdit() const { return m_bukti; }
    QDateEdit *tglBuktiEdit() const { return m_tglBukti; }
    TButtonedEdit *jurnalEdit() const { return m_jurnal; }
    TEdit *keteranganEdit() const { return m_keterangan; }
    QLabel *balanceLabel() const { return m_balanceLabel; }
    TDBGridEh *grid() const { return m_grid; }
    JournalLineTable *lines() const { return m_lines; }
    QMenu *linePopup() const { return m_linePopup; }
    // The window's action of that name (acClose, acNew, acSave, acAdd, acDK, acEdit,
    // acHapus, acHapusAll, acJenisJurnal); nullptr when there is none.
    QAction *action(const QString &name) const;

protected:
    // Adds a labelled row to the header form at the position (-1: before the balance
    // label), in the tab order of the rows. Returns the label.
    QLabel *insertHeaderRow(int position, const QString &caption, QWidget *field);
    // The rows of the header form: 0 "&Tanggal", 1 "User ID", 2 "Bukti/&Kwitansi", ...
    static constexpr int VoucherRow = 2;
    QFormLayout *headerForm() const { return m_form; }

    // The checks before writing (addChecks), in order; false at the first that fails (its
    // message was shown and its control focused).
    virtual bool validate();
    // The general journal's checks: voucher, balance, lines, then the entry checks.
    virtual void addChecks(ValidationList &checks);
    void addVoucherCheck(ValidationList &checks);
    void addTypeChosenCheck(ValidationList &checks);
    void addBalanceCheck(ValidationList &checks);
    void addLinesCheck(ValidationList &checks);
    // What every journal must be beyond its balance: "Tanggal" (and "Tgl. Kwitansi" where
    // it is shown) a date of the books (BookDateProblem), no line with a negative amount
    // and a total that is not zero (CheckJournalLines; the faulty line becomes current).
    void addEntryChecks(ValidationList &checks);
    // The earliest booking date the journal may have, and what that date is; none (an
    // invalid date) by default: only the bounds of the books hold.
    virtual QDate earliestBookDate() const { return {}; }
    virtual QString earliestBookDateWhat() const { return {}; }
    // The caption of the booking date in messages: "Tanggal" unless the window labels it
    // otherwise.
    void setBookDateCaption(const QString &caption) { m_bookDateCaption = caption; }

    // The header as written (kind, dates, voucher, user, unit, source, description).
    virtual TJurnal journalHeader() const;
    // Writes the header and the lines; a window with a row of its own writes it first.
    // The save may run it again after a collision with another workstation
    // (CountedSave::runWhole): it starts from the entry as shown each time, and sets
    // again whatever it keeps (a new row's id) before using it.
    virtual void writeJournal(JournalWriter &writer);
    // Tells the user why the save wrote nothing: the writer's failure in the error box. A
    // window that can mend the entry itself (propose its lines anew from what another
    // workstation changed) does so and says so instead.
    virtual void saveRefused(const JournalWriter &writer);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Esc does not reach a dialog the entry is shown in while it holds lines: the dialog
    // would close and the journal typed would be lost.
    void keyPressEvent(QKeyEvent *event) override;

protected:
    void setIdJenisJurnal(int id) { m_idJenisJurnal = id; }
    void setDetTable(const QString &table) { m_detTable = table; }

private:
    QAction *addWindowAction(const QString &name, const QString &caption, const QKeySequence &key,
                             void (JournalEntryWindow::*handler)());
    void buildWidgets();
    void buildActions();
    void closeWindow();
    bool gridHasFocus() const;

    int m_idJenisJurnal = 0;
    QString m_jenisJurnal = QStringLiteral("JU0");
    QString m_detTable;
    double m_totalDebet = 0;
    double m_totalKredit = 0;
    QString m_typeFilter;
    QString m_bookDateCaption = QStringLiteral("Tanggal");
    QString m_unbalancedMessage = QStringLiteral("Jumlah Debet/Kredit beleum balance.");
    bool m_typePickerEnabled = true;

    QToolBar *m_toolBar = nullptr;
    QFormLayout *m_form = nullptr;
    QDateEdit *m_tanggal = nullptr;
    TEdit *m_user = nullptr;
    TEdit *m_bukti = nullptr;
    QDateEdit *m_tglBukti = nullptr;
    TButtonedEdit *m_jurnal = nullptr;
    TEdit *m_keterangan = nullptr;
    QLabel *m_balanceLabel = nullptr;
    TDBGridEh *m_grid = nullptr;
    JournalLineTable *m_lines = nullptr;
    QMenu *m_linePopup = nullptr;
    QAction *m_swapAction = nullptr;
    QAction *m_typeAction = nullptr;
};
