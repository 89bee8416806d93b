#pragma once
// The rules of the issued-ticket list that need no screen: the month column, the colour
// and weight of a row, the payment texts of the "Jenis Pembayaran" column, and the years
// the period picker lists.

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// "Mei 2013": the Indonesian month name of the date and its year; empty for no date.
QString MonthYearText(const QDate &date);

// How a ticket row is drawn: a credit booking on #FDE6DF, a cancelled ticket on #FCEAC9
// (over the credit colour), and bold text for a ticket whose money moved after the sale
// (terjurnal above 0). An invalid colour keeps the grid's own.
struct TicketRowLook
{
    QColor background;
    bool bold = false;
};
TicketRowLook TicketRowLookOf(const QString &status, const QString &statusTiket, qint64 terjurnal);

// What the list knows of a booking's payment.
struct PaymentInfo
{
    QString paymentType;  // "Cash", "Bank", "Kredit"
    QDate paymentDate;
    QString namaBank;
    QString noRekBank;
    QString atasNamaBank;
    QString kodeBank;
    QString kodeAkunBank;
};

// The balloon over a payment cell: for a bank payment six lines joined by "\r\n" (date,
// bank, account number, holder, bank code, ledger account); otherwise the kind itself.
QString PaymentBalloonText(const PaymentInfo &info);
// The name=value lines of "Informasi Pembayaran"; none for an unknown kind. A comma in
// a bank or holder name stays inside its line.
QStringList PaymentInfoLines(const PaymentInfo &info);

// The years of the picker from the first and last booking year (null when there are no
// bookings: the current year only).
struct YearRange
{
    int first = 0;
    int last = 0;
};
YearRange PickerYears(const QVariant &firstYear, const QVariant &lastYear, int currentYear);
