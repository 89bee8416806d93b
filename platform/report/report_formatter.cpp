/*
 * Turns report values into text. ReportFormatter::format picks a writer by the format named in the
 * template. DateOf and TimeOf accept typed dates and times as well as text. Money, long dates and
 * amounts in words go through virtual members that a derived formatter can replace. A null or
 * invalid value gives empty text in every format.
 */
#include "platform/report/report_formatter.h"

#include "platform/report/report_error.h"

#include <QDateTime>
#include <QTime>

#include <cmath>

namespace {

// Digits with "." every three places from the right.
QString GroupThousands(qint64 whole)
{
    // Dots are inserted from the right end first, so the positions still to come stay valid:
    // 1234567 gets a dot at 4, then at 1, giving "1.234.567". money passes only absolute values,
    // so no minus sign is ever grouped.
    QString digits = QString::number(whole);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

QDate DateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Any other value is read as text whose first ten characters are "yyyy-MM-dd", so a trailing
    // time is ignored. Other text gives an invalid date, which writes as empty text.
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QTime TimeOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time();
    const QString text = value.toString();
    QTime time = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    // The form with seconds is tried first, then hours and minutes alone; text matching neither
    // gives an invalid time and empty output.
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("hh:mm"));
    return time;
}

}  // namespace

std::optional<ReportFormat> ReportFormatFromName(const QString &name)
{
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("money"))
        return ReportFormat::Money;
    if (key == QLatin1String("date"))
        return ReportFormat::Date;
    if (key == QLatin1String("shortdate"))
        return ReportFormat::ShortDate;
    if (key == QLatin1String("longdate"))
        return ReportFormat::LongDate;
    if (key == QLatin1String("time"))
        return ReportFormat::Time;
    if (key == QLatin1String("words"))
        return ReportFormat::Words;
    return std::nullopt;
}

QString ReportFormatter::format(const QVariant &value, ReportFormat format) const
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (format) {
    case ReportFormat::Plain: return plain(value);
    case ReportFormat::Money: return money(value.toDouble());
    case ReportFormat::Date: return DateOf(value).toString(QStringLiteral("dd/MM/yyyy"));
    case ReportFormat::ShortDate: return DateOf(value).toString(QStringLiteral("dd-MM-yyyy"));
    case ReportFormat::LongDate: {
        const QDate date = DateOf(value);
        // An invalid date has month 0, which longDate would use to index its month table, so it is
        // caught here and written as empty text.
        return date.isValid() ? longDate(date) : QString();
    }
    case ReportFormat::Time: return TimeOf(value).toString(QStringLiteral("hh:mm"));
    case ReportFormat::Words: return amountInWords(value.toDouble());
    }
    return {};
}

QString ReportFormatter::money(double amount) const
{
    // Rounded to whole cents first, so -0.001 is zero and shows as the dash.
    const qint64 cents = qint64(std::llround(amount * 100.0));
    if (cents == 0)
        return QStringLiteral("-  ");
    // Negatives are written from their absolute value in parentheses, and positives end with a
    // space where negatives end with ")". For 1234.5: cents 123450, whole part 1234 grouped to
    // "1.234", remainder 50, giving "1.234,50 ". For -0.05: cents -5, giving "(0,05) ".
    const qint64 absolute = cents < 0 ? -cents : cents;
    const QString text = GroupThousands(absolute / 100) + QLatin1Char(',')
        + QStringLiteral("%1").arg(absolute % 100, 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('(') + text + QStringLiteral(") ") : text + QLatin1Char(' ');
}

QString ReportFormatter::longDate(const QDate &date) const
{
    // Indexed by month minus one, so only valid dates may reach it; the day is padded to two
    // digits and the year to four, as in "05 Maret 2014".
    static const char *const months[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                         "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    return QStringLiteral("%1 %2 %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString ReportFormatter::amountInWords(double) const
{
    // Always throws, so a template using the words format fails with ReportError until a derived
    // formatter overrides this member.
    throw ReportError(QStringLiteral("Rutin terbilang belum dipasang pada laporan."));
}

QString ReportFormatter::plain(const QVariant &value)
{
    // Checks null itself, since plain is also called statically without going through format.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("hh:mm"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Decimal comma, as everywhere in the program's figures.
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    default: break;
    }
    // Integers, texts and every other type use QVariant's own conversion to text.
    return value.toString();
}
