#pragma once
// The program's own ways of writing money, long dates and amounts in words on reports:
// FormatMoney, DateToIndo and Terbilang, plugged into the report layer.

#include "platform/report/report_formatter.h"

class ProgramReportFormatter : public ReportFormatter
{
public:
    QString money(double amount) const override;
    QString longDate(const QDate &date) const override;
    QString amountInWords(double amount) const override;
};
