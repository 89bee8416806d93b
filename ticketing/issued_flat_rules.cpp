/*
 * Turns the values of one booking into the texts, colour and weight the issued-ticket list shows,
 * and works out the year range of its period picker. Each function stands alone and reads only its
 * arguments. No state is shared and no call order is needed.
 */
#include "ticketing/issued_flat_rules.h"

#include "core/records/akun.h"
#include "core/records/date_utils.h"
#include "core/records/text_utils.h"

QString MonthYearText(const QDate &date)
{
    // An invalid date returns before LongMonthName is reached.
    if (!date.isValid())
        return {};
    return LongMonthName(date.month()) + u' ' + QString::number(date.year());
}

TicketRowLook TicketRowLookOf(const QString &status, const QString &statusTiket, qint64 terjurnal)
{
    TicketRowLook look;
    // Both checks ignore case. The cancel check runs second, so a cancelled credit booking ends on
    // the cancel colour.
    if (status.compare(QLatin1String("kredit"), Qt::CaseInsensitive) == 0)
        look.background = QColor(0xFD, 0xE6, 0xDF);
    if (LowerStr(statusTiket) == QLatin1String("cancel"))
        look.background = QColor(0xFC, 0xEA, 0xC9);
    // A terjurnal of 0 or below keeps normal weight.
    look.bold = terjurnal > 0;
    return look;
}

QString PaymentBalloonText(const PaymentInfo &info)
{
    // Because of LowerStr, "BANK" still gets the six lines. Any other kind, including "Cash",
    // "Kredit" or an empty one, comes back exactly as written.
    if (LowerStr(info.paymentType) != QLatin1String("bank"))
        return info.paymentType;
    return QStringList{
        QStringLiteral("Pembayaran dilakukan pada tanggal ") + DateToIndo(info.paymentDate),
        QStringLiteral("Nama Bank: ") + info.namaBank,
        QStringLiteral("No.Rek. Bank: ") + info.noRekBank,
        QStringLiteral("Atas Nama: ") + info.atasNamaBank,
        QStringLiteral("Kode Bank: ") + info.kodeBank,
        QStringLiteral("Akun Bank: ") + FormatKodeAkun(info.kodeAkunBank),
    }
        .join(QStringLiteral("\r\n"));
}

QStringList PaymentInfoLines(const PaymentInfo &info)
{
    const QString kind = LowerStr(info.paymentType);
    // The same paymentDate is the payment day for a bank payment and the due date ("Jatuh Tempo")
    // for a credit one.
    if (kind == QLatin1String("bank"))
        return {
            QStringLiteral("Pembayaran tanggal=") + DateToIndo(info.paymentDate),
            QStringLiteral("Nama Bank=") + info.namaBank,
            QStringLiteral("No.Rek. Bank=") + info.noRekBank,
            QStringLiteral("Atas Nama=") + info.atasNamaBank,
            QStringLiteral("Kode Bank=") + info.kodeBank,
            QStringLiteral("Akun Bank=") + FormatKodeAkun(info.kodeAkunBank),
        };
    if (kind == QLatin1String("cash"))
        return {QStringLiteral("Pembayaran=Cash (Lunas)")};
    if (kind == QLatin1String("kredit"))
        return {QStringLiteral("Pembayaran=Kredit"), QStringLiteral("Jatuh Tempo=") + DateToIndo(info.paymentDate)};
    // An unknown or empty kind gives no lines at all.
    return {};
}

YearRange PickerYears(const QVariant &firstYear, const QVariant &lastYear, int currentYear)
{
    // If either year is null, both ends become the current year. Otherwise each end is whatever
    // toInt yields, and a non-numeric value yields 0.
    if (firstYear.isNull() || lastYear.isNull())
        return {currentYear, currentYear};
    return {firstYear.toInt(), lastYear.toInt()};
}
