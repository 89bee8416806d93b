#pragma once
// TFNewIssued (window name "FNewIssued", caption "Issued"), the new-issue form: one
// booking of tickets. Who bought it (a customer and a contact person), from which airline
// agent, the flight (airline, booking code, flight number, departure and arrival with
// their dates and times, transits in order), how it is paid, and one ticket per passenger
// with its fares and what was paid at issue.
//
// "Save" checks the form in a fixed order (new_issued_rules.h), makes a booking record of
// it and hands that to the writer (booking_writer.h), which writes one trans_issued row
// and one trans_issued_detail row per passenger in one counted save; the database writes
// the sale journal of the booking as the rows go in. Any failure rolls the whole booking
// back and shows how many statements failed, with what the user can act on (the
// database's refusal, a lost connection); "Data telah disimpan." only follows a commit
// the server accepted. After a save the form offers to clear itself for the next booking.
//
// The passengers live in memory until "Save". They are added and changed through the
// passenger dialog (Ins, F2) or edited in the grid, where a row passes the dialog's checks
// before it is taken. The payment method decides what is paid at issue: every ticket in
// full for "Cash" and "Bank", nothing for "Kredit". The summary under the grid follows
// every change: it shows the method the totals amount to (less paid than charged reads
// "Kredit") without changing what was paid.
//
// The lookup edits of the airline, the airports and the bank account show the id of the
// row chosen in front of its name ("012 Soekarno-Hatta"). Each edit keeps the id of its
// row (DataID) as it was chosen, the airline edit the airline's; the airline agent's id
// is kept by the form. The save takes the ids from there, never from the text.

#include "platform/widgets/modal_dialog.h"

#include <QString>

#include <memory>

struct TPax;
class DataSet;
class TButtonedEdit;
struct BookingRecord;
struct NewIssuedInput;
enum class NewIssuedField;

class TFNewIssued : public TagDialog
{
    Q_OBJECT
public:
    explicit TFNewIssued(QWidget *parent = nullptr);
    ~TFNewIssued() override;

    // "New": clears the form for the next booking. asking: "Kosongkan form?" first, and
    // nothing happens on "Tidak".
    void newClicked(bool asking = true);
    // "Save": true when the booking was written and committed. After a save the form
    // holds the saved booking until "New" empties it: Save again writes nothing and says
    // so, and Esc or Close do not ask.
    bool saveClicked();

    // The passenger actions of the grid's menu.
    void addPassenger();
    void editPassenger();
    void deletePassengers();
    void deleteAllPassengers();
    // What "Add" does with the record the passenger dialog returned.
    void appendPassenger(const TPax &pax);

    // The user picked another payment method in the box.
    void methodChanged();

    // The lookups (button or Up on the edit), and what an accepted row sets.
    void pickCustomer();
    // The pencil: the customer window as a picker, where customers can be added and
    // edited first; however it is closed, its current customer is taken.
    void customerWindowClicked();
    void pickAirline();
    void pickDeparture();
    void pickArrival();
    void pickBank();
    void setCustomer(qint64 id, const QString &nama, qint64 categoryId, const QString &telepon);
    void setAirline(qint64 supplierId, qint64 airlineId, const QString &iata, const QString &agen);
    void setAirport(TButtonedEdit *edit, qint64 id, const QString &nama);
    void setBank(qint64 bankAccountId, const QString &namaBank, const QString &noRek);

    // What the checks of "Save" read from the form.
    NewIssuedInput input() const;
    // The booking as the form holds it, as "Save" writes it.
    BookingRecord booking() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A booking is being entered: passengers, or any of the booking's own fields typed.
    bool hasUnsavedInput() const override;

private:
    QWidget *buildHeader();
    QWidget *buildBankPanel(QWidget *parent);
    QWidget *buildPassengers();
    QWidget *buildSummary();
    void buildPassengerTable();
    void transitToggled(bool on);
    void passengerRules(DataSet &row);
    void updateSummary();
    // The checks of "Save" in their order: true when all hold; otherwise the first
    // failure is shown and its field focused.
    bool validateInput();
    QWidget *fieldOf(NewIssuedField field) const;
    TPax passengerAt(int row) const;
    // The passenger into the current row (appended or being edited), which is then posted;
    // a row the rules refuse is given up and the refusal thrown.
    void postPassenger(const TPax &pax);

    // The window's widgets and state (defined in the .cpp).
    struct Private;
    const std::unique_ptr<Private> d;
};

// Opens the form for new bookings (cleared without a question) and shows it modally; the
// caller reloads its list afterwards. One opening may save several bookings.
void ShowNewIssued(QWidget *parent = nullptr);
