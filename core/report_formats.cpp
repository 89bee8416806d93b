/*
 * Each override only forwards its argument to one program helper, so reports print exactly as
 * those helpers write.
 */
#include "core/report_formats.h"

#include "core/records/date_utils.h"
#include "core/records/number_format.h"
#include "core/records/terbilang.h"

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
