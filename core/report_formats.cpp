#include "core/report_formats.h"

#include "core/date_utils.h"
#include "core/number_format.h"
#include "core/terbilang.h"

QString ProgramReportFormatter::money(double amount) const
{
    return FormatMoney(amount);
}

QString ProgramReportFormatter::longDate(const QDate &date) const
{
    return DateToIndo(date);
}

QString ProgramReportFormatter::amountInWords(double amount) const
{
    return Terbilang(amount);
}
