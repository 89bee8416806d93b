#pragma once
// ValidationList: the checks of an entry window or dialog before it saves: the checks of
// InputChecks (platform/widgets/input_checks.h: one list of (condition, widget, message)
// in a fixed order; validate() shows the first that fails, focuses its widget on its tab
// page and returns false; later conditions are not evaluated), with the checks of the
// program's own fields beside them: a required field (addRequired: a blank edit is flagged
// by its own CheckKosong, "KOSONG!" and the "Warning" box with the message) and a date of
// the books (addBookDate: from 2000 to a year after today, and not before a given date
// such as a ticket's sale date, the message naming the field).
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
//
// The list itself lives in platform/ so that the login dialogs, which know nothing of
// the program's fields, check their input the same way.

#include "platform/widgets/input_checks.h"

#include <QDate>
#include <QString>

#include <functional>

class DataLineEdit;
class QDateEdit;

class ValidationList : public InputChecks
{
public:
    // A required field: fails while the edit is blank (IsKosong); the failure runs its
    // CheckKosong(message), which flashes "KOSONG!" and shows the "Warning" box.
    ValidationList &addRequired(DataLineEdit *edit, const QString &message = {});
    // A date of the books (BookDateProblem): the caption names the field in the message;
    // notBefore, when given and valid, is the earliest date allowed, notBeforeWhat what
    // that date is ("tanggal penjualan tiket").
    ValidationList &addBookDate(QDateEdit *edit, const QString &caption, std::function<QDate()> notBefore = {},
                                const QString &notBeforeWhat = {});

    // The checks of InputChecks, chained on a ValidationList.
    ValidationList &add(std::function<bool()> condition, QWidget *widget, const QString &message,
                        BoxKind kind = BoxKind::Peringatan)
    {
        InputChecks::add(std::move(condition), widget, message, kind);
        return *this;
    }
    ValidationList &addWithReason(std::function<bool()> condition, QWidget *widget, std::function<QString()> reason,
                                  BoxKind kind = BoxKind::Peringatan)
    {
        InputChecks::addWithReason(std::move(condition), widget, std::move(reason), kind);
        return *this;
    }
    ValidationList &addAmount(NumberEdit *edit)
    {
        InputChecks::addAmount(edit);
        return *this;
    }
    ValidationList &onFailure(std::function<void()> action)
    {
        InputChecks::onFailure(std::move(action));
        return *this;
    }
};
