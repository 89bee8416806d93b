#pragma once
// TFaddPax (window name "FaddPax"), the passenger dialog: one passenger ticket of a
// booking (salutation, name, age, sex, ticket number, NTA, NTC and the amount paid) over
// the caller's TPax record. It writes nothing to the database; it reads the tickets
// stored before only for the past-passenger lookup (the name's button or Up key).
//
// A fare change (NTA or NTC) shows the margin (NTC - NTA) and its percentage of NTA and
// sets the amount paid to the NTC. The red note beside the amount paid says whether it
// is above or below the NTC. Amounts are compared in whole cents.
//
// "Save" checks, in this order, and keeps the dialog open with the focus on the field at
// the first failure: a title chosen, the name and the ticket number filled in (each
// flagged "KOSONG!"), an age above 0, NTA and NTC above 0, the amount paid not negative.
// An issued ticket's Edit (EditIssuedPax) then keeps its money to what the books hold,
// once its NTC or amount paid was changed: the NTC not below what its payment rows add
// up to, the amount paid neither below that nor above the NTC (the database refuses the
// same, whoever writes).
// Enter moves to the next field like Tab, except on the buttons, where it presses them.

#include "core/records/pax.h"
#include "platform/widgets/modal_dialog.h"

#include <memory>

// The note beside the amount paid: "Kelebihan pembayaran" above the NTC, "Kekurangan
// pembayaran" below it, "Pas" when equal (in whole cents).
QString PaidNoteText(double paid, double ntc);
// The note is shown only while the amount paid differs from the NTC (in whole cents).
bool PaidNoteVisible(double paid, double ntc);
// The margin NTC - NTA, in whole cents.
double PaxMargin(double nta, double ntc);
// The age of a looked-up text: the number, 1 when it is no number or below 1, and at
// most 99 (the age box holds two digits).
int AgeOfText(const QString &text);

class TFaddPax : public TagDialog
{
    Q_OBJECT
public:
    explicit TFaddPax(QWidget *parent = nullptr);
    ~TFaddPax() override;

    // "Add Passenger": the fares of the record (the caller may preset them), the amount
    // paid starting at the NTC.
    void prepareAdd(const TPax &pax, bool paymentEditable);
    // "Edit Tiket": the whole record, the amount paid kept as stored (0 when payment
    // entry is not allowed).
    void prepareEdit(const TPax &pax, bool paymentEditable);
    // The record as the dialog holds it (called after "Save").
    void fillPax(TPax &pax) const;
    // An issued ticket's Edit, after prepareEdit: what its payment rows add up to, the
    // least its amount paid (and its NTC) may become.
    void setPaidByPayments(double payments);

    void saveClicked();
    // The past-passenger lookup ("Pilih Data Pax"), over every stored ticket.
    void pickPastPassenger();
    // What an accepted lookup row sets: the name, the title beginning with the salutation
    // and the age.
    void takePastPassenger(const QString &salutation, const QString &name, const QString &age);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildFields();
    void showMargin();
    void faresChanged();
    void paidChanged();
    void titleChanged();
    void setPaymentEditable(bool editable);

    // The dialog's widgets and what it was opened with (defined in the .cpp).
    struct Private;
    const std::unique_ptr<Private> d;
};

// The refusals of an issued ticket's Edit (amounts written as the program writes money).
QString NtcBelowPaymentsText(double payments);   // "NTC tidak boleh lebih kecil dari ..."
QString PaidBelowPaymentsText(double payments);  // "Dibayar tidak boleh lebih kecil dari ..."
QString PaidAboveNtcText();                      // "Dibayar tidak boleh melebihi NTC."

// Both show the dialog over the record and return true when it was closed by "Save".
// The record is cleared whatever the outcome and filled again only on true.
bool AddPax(TPax &pax, bool paymentEditable, QWidget *parent = nullptr);
bool EditPax(TPax &pax, bool paymentEditable, QWidget *parent = nullptr);
// The ticket list's Edit of an issued ticket whose payment rows add up to `payments`:
// the amount paid editable, kept to what the books hold (see above).
bool EditIssuedPax(TPax &pax, double payments, QWidget *parent = nullptr);
