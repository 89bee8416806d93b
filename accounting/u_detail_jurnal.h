#pragma once
// TFDetailJurnal, "Detail Jurnal": one journal (its acc_jurnal header and acc_jurnal_detail
// lines) shown read-only, and corrected in place after "Edit" (F2).
//
// In edit mode the dates, "Jenis Jurnal", "Keterangan" and "Kode Transaksi" take input,
// the lines' text and amounts can be changed in the grid, "Tambah Perkiraan" (Insert)
// adds a line of an account picked, "Hapus Perkiraan" (Ctrl+Del) deletes the selected
// lines; "Cancel" (Shift+Esc) drops every change. Everything is held in the window until
// "Save" (Ctrl+S): a journal the entry windows would refuse is refused with their message
// (debit and credit not balanced, "Tgl. Buku" outside the books, a negative line, a zero
// total; the first failure shown and its field focused); otherwise,
// after the journal confirmation, header and lines are written in one transaction: all or
// nothing ("Data jurnal diupdate." or "Gagal mengupdate data jurnal.", the changes then
// still in the window). A journal that no longer exists cannot be edited.
//
// The ledger and the statements open it with ShowDetailJurnal and re-read their lists
// when it reports a saved correction.

#include "accounting/records/journal_date_writer.h"
#include "platform/widgets/modal_dialog.h"

#include <QString>

#include <memory>

class DataSet;
class QAction;

// Shows the journal modally. True when a correction was saved at least once while the
// window was open (the caller re-reads), false otherwise.
bool ShowDetailJurnal(qint64 journalId, QWidget *parent = nullptr);

class TFDetailJurnal : public TagDialog
{
    Q_OBJECT
public:
    explicit TFDetailJurnal(qint64 journalId, QWidget *parent = nullptr);
    ~TFDetailJurnal() override;

    qint64 journalId() const;
    bool savedOnce() const;
    bool isEditing() const;
    bool hasJournal() const;

    void refresh();     // drops pending changes and reads header and lines again
    void toggleEdit();  // Edit / Cancel
    void save();
    void addLine();
    void deleteLines();

    DataSet *lines() const;

protected:
    // In edit mode, a header or a line changed and not saved (Esc asks first then).
    bool hasUnsavedInput() const override;
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    QWidget *buildHeaderForm();
    void setEditing(bool editing);
    void showHeader();
    // The correction as the window holds it, written by WriteJournalDateChange
    // (journal_date_writer.h) over the journal and lines as read.
    JournalDateChangeRecord correction() const;
    QAction *addDialogAction(const QString &name, const QString &caption, const QKeySequence &key,
                             void (TFDetailJurnal::*handler)());

    // The window's widgets and state (defined in the .cpp).
    struct Private;
    const std::unique_ptr<Private> d;
};
