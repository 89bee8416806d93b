#pragma once
// TFRefJenisJurnal, "Jenis Jurnal": the journal types (code "Ref" and name "Jenis Jurnal")
// at the left and the template lines of the current type (account and side) at the
// right, both edited in place: each change is written as soon as it is posted.
//
// - "Jurnal Baru..." (Ctrl+N) adds a type row and puts its code into editing; the row is
//   written when the user leaves it, and an add abandoned (Esc, or nothing typed) leaves
//   nothing behind. A written row without a code is offered again instead of a new one.
// - "Tambah Rekening" (Insert) picks an account and adds it as a template line of the
//   current type (debit side; "Posisi" steps between "Debet" and "Kredit" with a double
//   click or its drop-down); a cancelled pick adds nothing. The ellipsis buttons of
//   "Kode" and "Rekening", Enter or a double click on them change the line's account.
// - "Hapus" (Ctrl+Del) in the types deletes the selected types from the last towards the
//   first, after asking; it stops silently at a built-in type (red rows, "Warna merah
//   tidak dapat dihapus."). A deleted type takes its template lines with it (database).
//   In the template lines it deletes the selected lines after asking.
// - Codes are unique (the database refuses a second type with the same code).
// - A new type the database refuses stays in the grid to be corrected; the refusal says
//   so, and that Esc on the row abandons it. "Refresh" (F5), "Hapus" (Ctrl+Del) and
//   closing the window then ask whether to drop the refused row and go on ("Ya"), or to
//   stay with it ("Tidak").

#include <QWidget>

class DataSet;
class QAction;
class TDBGridEh;

class TFRefJenisJurnal : public QWidget
{
    Q_OBJECT
public:
    explicit TFRefJenisJurnal(QWidget *parent = nullptr);
    ~TFRefJenisJurnal() override;

    void refresh();
    void newType();
    void editCurrent();
    void deleteSelected();
    void newTemplateLine();
    // Picks an account for the current template line (a new one when there is none).
    void pickAccount();

    DataSet *types() const { return m_types; }
    DataSet *templateLines() const { return m_lines; }
    QAction *action(const QString &name) const;

private:
    QAction *addWindowAction(const QString &name, const QString &caption, const QKeySequence &key,
                             void (TFRefJenisJurnal::*handler)());
    void chooseAccount(bool newLine);
    void deleteTypes();
    void deleteTemplateLines();
    void closeWindow();
    QWidget *focusedGrid() const;
    // Writes the new type waiting in the grid; when the database refuses it, asks whether
    // to drop it. False when the user keeps it (the action that asked does not go on).
    bool settleNewType();
    void showRefusal(const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DataSet *m_types = nullptr;  // qJR
    DataSet *m_lines = nullptr;  // qR
    TDBGridEh *m_typesGrid = nullptr;
    TDBGridEh *m_linesGrid = nullptr;
    QAction *m_pickAction = nullptr;
    // While settleNewType() writes the new row: the refusal is kept here, not shown.
    bool m_keepRefusal = false;
    QString m_refusal;
};
