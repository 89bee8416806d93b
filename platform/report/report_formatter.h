#pragma once
// How values are written on reports: a closed list of formats, chosen in a template by
// name after a "|" in an expression ("[bkglumum.debet | money]"). Templates never carry
// format strings of their own.
//
// The shared routines of the program (money, long dates, amounts in words) plug in by
// deriving from ReportFormatter and overriding; the defaults here write money and dates
// the same way, so the report layer works on its own. Amounts in words have no default.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

enum class ReportFormat {
    Plain,      // no format: texts as they are, numbers plain, dates day-first
    Money,      // "1.234,50 ", "(1.234,50) ", "-  "
    Date,       // "dd/MM/yyyy"
    ShortDate,  // "dd-MM-yyyy"
    LongDate,   // "05 Maret 2014"
    Time,       // "hh:mm"
    Words,      // the amount in Indonesian words
};

// The format named in a template ("money", "date", ...), or nothing for an unknown name.
std::optional<ReportFormat> ReportFormatFromName(const QString &name);

class ReportFormatter
{
public:
    virtual ~ReportFormatter() = default;

    // The value written in the format; a null value gives an empty text.
    QString format(const QVariant &value, ReportFormat format) const;

    virtual QString money(double amount) const;
    virtual QString longDate(const QDate &date) const;
    // No default: the program installs its own routine. Without it a template that asks
    // for words fails with a ReportError.
    virtual QString amountInWords(double amount) const;

    static QString plain(const QVariant &value);
};
