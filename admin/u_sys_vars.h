#pragma once
// TFSysVars, "Setup Variabel System": the identity of the current work unit (its row of
// sys_unit, which every report header shows), the parameters of ticket cancellation and
// refund, and the six common accounts of ticketing, kept as database options.
//
// Pages: "Setup Identitas Perusahaan" (shown first), "Setup Periode Fiskal" and "Setup
// Akun-Akun Umum" (empty), "Parameter Tiket". "Save" (Ctrl+S) checks the unit's name and
// city and accepts; "Batal" (F4, also Escape) asks "Batalkan perubahan dan tutup?" and
// cancels unless the answer is "Tidak".
//
// ShowSysVars writes only after "Save": what the user changed of the unit's row, and the
// ten options, in one counted save that starts then; any failure rolls all of it back and
// is shown with the count of failed statements. When another user changed the unit's row
// or an option since the dialog read them (or deleted the unit), nothing is written and
// the user is told to read them again. An empty tagline shows
// its hint as a placeholder and is saved empty. A cancelled account picker empties its
// field, and the save then stores an empty option.

#include "platform/data/row_as_read.h"
#include "platform/widgets/modal_dialog.h"

#include <QList>
#include <QPair>
#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TButtonedEdit;

// The number of an option as it was saved ("12.5", decimal point) or typed in the
// program's form ("12,5"); the default when the text is neither.
double SysVarNumber(const QString &text, double defaultValue);

// The six account options of the "Ticketing" group, each with the name of its account
// group (GeneralAccountPrefix), in the order of the fields.
struct SysVarAccount
{
    QString option;
    QString prefixKey;
    QString caption;
};
const QList<SysVarAccount> &SysVarAccounts();

class TFSysVars : public TagDialog
{
    Q_OBJECT
public:
    explicit TFSysVars(QWidget *parent = nullptr);

    // Reads the unit's row and the options into the fields; false (and an error box)
    // when the unit has no row.
    bool load(const QString &unitCode);
    // The unit's row and the ten options, in their fixed order, in one counted save
    // (core/records/counted_save.h). False after the error box when any of it failed; nothing is
    // then written.
    bool save();
    // The ten options as they would be saved, in the order they are written.
    QList<QPair<QString, QString>> optionValues() const;

    void saveClicked();
    void batalClicked();
    // An account field's lookup: the accounts of its group; the field is emptied when the
    // picker is cancelled.
    void pickAccount(TButtonedEdit *edit);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildIdentityPage();
    QWidget *buildTicketPage();
    void showAccount(TButtonedEdit *edit, const QString &code);

    // Another user's change since the dialog read it refuses the save (RowChangedMeanwhile).
    void checkOptionsAsRead() const;

    QString m_unitCode;
    RowAsRead m_unitAsRead;                          // the sys_unit row as read
    QList<QPair<QString, QString>> m_optionsAsRead;  // each option's stored text as read
    QTabWidget *m_pages = nullptr;
    QLineEdit *m_nama = nullptr;
    QLineEdit *m_kota = nullptr;
    QLineEdit *m_alamat = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_telepon1 = nullptr;
    QLineEdit *m_telepon2 = nullptr;
    QLineEdit *m_fax = nullptr;
    QLineEdit *m_tagline = nullptr;
    QLabel *m_logo = nullptr;
    QDoubleSpinBox *m_refundValue = nullptr;
    QComboBox *m_refundFrom = nullptr;
    QDoubleSpinBox *m_potongan = nullptr;
    QComboBox *m_agenTipe = nullptr;
    QList<TButtonedEdit *> m_accounts;  // in the order of SysVarAccounts()
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_batalButton = nullptr;
};

// Shows the dialog for the unit on the shared connection. True when the user saved and
// the changes are committed; a database error is shown in the error box and gives false.
bool ShowSysVars(const QString &unitCode, QWidget *parent = nullptr);

// "Variabel Sistem": asks "Setelah Setup Variabel Sistem, Anda harus login ulang.
// \rLanjutkan?"; unless "Tidak", the dialog for the current unit, and after a save the
// child windows are closed and the user is logged off.
void VariabelSistem(QWidget *parent);
