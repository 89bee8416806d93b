#pragma once
// What every modal dialog of the program shares: its outcome ("tag") and the one place
// where dialogs are shown modally.
//
// While a dialog is shown, the windows under it cannot be closed: their close waits, and
// is carried out once the dialog is done.
//
// A dialog reports 1 when accepted, 2 when cancelled (its cancel button or Escape) and
// 0 when closed by its window frame, which the callers count as cancelled. The outcome
// is the dialog's QDialog::result(): done(1), done(2), and a frame close runs reject(),
// which leaves 0.
//
// Each dialog is opened by one routine that creates it, fills it, shows it through
// ExecModal, reads the outcome and frees it. Tests install a modal driver: ExecModal
// then shows the dialog without a modal loop and hands it to the driver, which types
// into it and closes it, so that no test ever blocks on a dialog. A dialog the driver
// leaves open is closed as if by its frame (0).

#include <QDialog>
#include <QList>

#include <functional>

constexpr int TagClosed = 0;
constexpr int TagAccepted = 1;
constexpr int TagCancelled = 2;

class TagDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TagDialog(QWidget *parent = nullptr);

    int tag() const { return result(); }
    // The cancel button and Escape.
    void cancelClicked() { done(TagCancelled); }
    // TagAccepted only once every date field of the dialog holds a date (DateEdit).
    void done(int result) override;

protected:
    // The dialog's layout: the rows from top to bottom (the first takes the spare
    // height), then a row of buttons, the leading ones at the left, the others at the
    // right.
    void layOut(const QList<QWidget *> &rows, const QList<QWidget *> &leadingButtons, const QList<QWidget *> &buttons);

    // A form that holds input not yet saved: Escape asks first ("Tutup form?"), and on
    // "Tidak" the form stays as it is. A form without such input closes on Escape.
    virtual bool hasUnsavedInput() const { return false; }

    void keyPressEvent(QKeyEvent *event) override;
};

// Shows the dialog modally (or hands it to the test driver) and returns its outcome.
int ExecModal(QDialog &dialog);

// Ends every dialog ExecModal is showing, the newest first, as its frame would (TagClosed),
// without asking: the program learnt that what they were filled from is gone (the database
// was restored from another workstation), so none of them may save it. Each routine that
// showed one goes on as after a cancel.
void CloseShownDialogs();

using ModalDialogDriver = std::function<void(QDialog &dialog)>;
// An empty function restores the real modal loop.
void SetModalDriver(ModalDialogDriver driver);
