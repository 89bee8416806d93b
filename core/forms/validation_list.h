#pragma once
// ValidationList: the checks of an entry window or dialog before it saves, as one list
// of (condition, widget, message) in a fixed order. validate() tests them in that order
// and stops at the first that fails: its message is shown (a "Peringatan" box unless
// the check asks for another kind), its widget gets the focus (the tab page holding it
// is brought to the front first), and validate() returns false. Conditions are only
// evaluated up to the first failure, so a later check may rely on the earlier ones (a
// lookup on the database after the code was found filled in).
//
// Three kinds of check come ready-made: a required field (addRequired: a blank edit is
// flagged by its own CheckKosong, "KOSONG!" and the "Warning" box with the message), an
// amount field (addAmount: a text the amount rules refuse, with their reason) and a date
// of the books (addBookDate: from 2000 to a year after today, and not before a given
// date such as a ticket's sale date, the message naming the field).
//
//     ValidationList checks;
//     checks.addRequired(eKode, QStringLiteral("Kode masih kosong."));
//     checks.add([this] { return !IsBlank(eNama->text()); }, eNama, QStringLiteral("Nama harus diisi."));
//     checks.addAmount(eJumlah);
//     checks.addBookDate(dtTanggal, QStringLiteral("Tanggal"));
//     checks.add([this] { return cbCat->currentIndex() >= 0; }, cbCat, QStringLiteral("Pilih kategori."));
//     checks.add([this] { return !eAkun->dataText().isEmpty(); }, eAkun, QStringLiteral("Akun belum dipilih."),
//                BoxKind::Error);
//     if (!checks.validate())
//         return;

#include "platform/widgets/message_box.h"

#include <QDate>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class DataLineEdit;
class NumberEdit;
class QDateEdit;

class ValidationList
{
public:
    // condition: true when the input is acceptable.
    ValidationList &add(std::function<bool()> condition, QWidget *widget, const QString &message,
                        BoxKind kind = BoxKind::Peringatan);
    // The same with a message made when the check fails (a reason that depends on the input).
    ValidationList &addWithReason(std::function<bool()> condition, QWidget *widget, std::function<QString()> reason,
                                  BoxKind kind = BoxKind::Peringatan);
    // A required field: fails while the edit is blank (IsKosong); the failure runs its
    // CheckKosong(message), which flashes "KOSONG!" and shows the "Warning" box.
    ValidationList &addRequired(DataLineEdit *edit, const QString &message = {});
    // An amount field: fails while the text typed is no amount (NumberEdit::problem).
    ValidationList &addAmount(NumberEdit *edit);
    // A date of the books (BookDateProblem): the caption names the field in the message;
    // notBefore, when given and valid, is the earliest date allowed, notBeforeWhat what
    // that date is ("tanggal penjualan tiket").
    ValidationList &addBookDate(QDateEdit *edit, const QString &caption, std::function<QDate()> notBefore = {},
                                const QString &notBeforeWhat = {});
    // What the check added last does after its message and focus when it fails (clears
    // the field, makes the faulty row current).
    ValidationList &onFailure(std::function<void()> action);

    // Tests the checks in order; at the first failure shows its message, focuses its
    // widget and returns false. True when every check holds.
    bool validate() const;

    // The index of the first failing check without telling the user; -1 when all hold.
    int firstFailure() const;

    int count() const { return int(m_checks.size()); }

private:
    struct Check
    {
        std::function<bool()> condition;
        QPointer<QWidget> widget;
        std::function<QString()> message;
        BoxKind kind;
        QPointer<DataLineEdit> required;  // set for addRequired: its CheckKosong tells the user
        std::function<void()> afterFailure;
    };
    QList<Check> m_checks;
};

// Brings the tab pages that hold the widget to the front and gives it the focus (a line
// edit with its text selected, ready to be typed over).
void FocusForCorrection(QWidget *widget);
