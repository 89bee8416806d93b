/*
 * Writes dates and times in Indonesian month and day names and checks book dates. DateTimeToStrFmt
 * passes its date and time to DateFormatter, which walks the format once: it copies quoted text
 * and non-letters, and writes each run of one letter as a code. A run of five or more D letters
 * calls DateTimeToStrFmt again with ShortDateFormat. BookDateProblem tests a date against
 * EarliestBookDate, LatestBookDate and an optional lower bound, and returns empty text when the
 * date passes.
 */
#include "core/records/date_utils.h"

#include <algorithm>
#include <array>

namespace {

const std::array<const char *, 12> LongMonths = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                                 "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
const std::array<const char *, 12> ShortMonths = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                                  "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
// Monday first, as QDate::dayOfWeek counts.
const std::array<const char *, 7> LongDays = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"};
const std::array<const char *, 7> ShortDays = {"Sen", "Sel", "Rab", "Kam", "Jum", "Sab", "Min"};

// The index is 1-based; one outside the table (0, or 13 for months) gives empty text instead of
// reading past the array.
template <std::size_t N>
QString nameAt(const std::array<const char *, N> &names, int oneBased)
{
    if (oneBased < 1 || oneBased > int(N))
        return {};
    return QString::fromLatin1(names[oneBased - 1]);
}

// Pads on the left with zeros up to minDigits but never cuts: number(5, 2) is "05", and
// number(2024, 2) stays "2024".
QString number(int value, int minDigits)
{
    return QStringLiteral("%1").arg(value, minDigits, 10, QLatin1Char('0'));
}

// Writes a date-time with the codes described in the header. A code is a run of the
// same letter; "m" right after an hour code (letters only count) means minutes.
class DateFormatter
{
public:
    DateFormatter(const QString &format, const QDate &date, const QTime &time)
        : m_format(format)
        , m_date(date)
        , m_time(time)
    {
    }

    QString run()
    {
        while (m_pos < m_format.size()) {
            const QChar c = m_format[m_pos];
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quoted(c);
                continue;
            }
            QChar token = c.toUpper();
            if (!isLetter(token)) {
                m_out += c;  // "/" and ":" are our separators as they stand
                ++m_pos;
                continue;
            }
            // m_lastLetter changes only on letters, so in "hh:mm" the M after ':' still follows H
            // and writes minutes, while "mm/hh" stays month.
            if (token == QLatin1Char('M') && m_lastLetter == QLatin1Char('H'))
                token = QLatin1Char('N');
            m_lastLetter = token;
            // runLength consumes the run ignoring case, so "Mm" counts as one code of two letters.
            code(token.toLatin1(), runLength(c));
        }
        return m_out;
    }

private:
    static bool isLetter(QChar upper) { return upper >= QLatin1Char('A') && upper <= QLatin1Char('Z'); }

    int runLength(QChar c)
    {
        const qsizetype start = m_pos;
        while (m_pos < m_format.size() && m_format[m_pos].toUpper() == c.toUpper())
            ++m_pos;
        return int(m_pos - start);
    }

    // The quote marks are dropped and the text between them is copied; an unclosed quote copies
    // the rest of the format and ends the walk.
    void quoted(QChar quote)
    {
        const qsizetype close = m_format.indexOf(quote, m_pos + 1);
        const qsizetype end = close < 0 ? m_format.size() : close;
        m_out += m_format.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? end : end + 1;
    }

    void code(char token, int count)
    {
        switch (token) {
        // Two letters or fewer give the last two digits of the year (2024 gives "24"); three or
        // more give "2024".
        case 'Y': m_out += count <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4); break;
        case 'M': month(count); break;
        case 'D': day(count); break;
        // A longer run pads only to two digits (three for Z), so "hhh" at 9 o'clock writes "09".
        case 'H': m_out += number(m_time.hour(), std::min(count, 2)); break;
        case 'N': m_out += number(m_time.minute(), std::min(count, 2)); break;
        case 'S': m_out += number(m_time.second(), std::min(count, 2)); break;
        case 'Z': m_out += number(m_time.msec(), std::min(count, 3)); break;
        // A letter that is not a code, such as "x", is copied with its case, taken from behind
        // m_pos, which already stands after the run.
        default: m_out += m_format.mid(m_pos - count, count); break;  // not a code: copied
        }
    }

    void month(int count)
    {
        // "M" writes 3 and "MM" writes 03 for March; three letters give the short name, four or
        // more the long one.
        if (count <= 2)
            m_out += number(m_date.month(), count);
        else if (count == 3)
            m_out += ShortMonthName(m_date.month());
        else
            m_out += LongMonthName(m_date.month());
    }

    void day(int count)
    {
        if (count <= 2)
            m_out += number(m_date.day(), count);
        else if (count == 3)
            m_out += ShortDayName(m_date.dayOfWeek());
        else if (count == 4)
            m_out += LongDayName(m_date.dayOfWeek());
        else
            m_out += DateTimeToStrFmt(QString::fromLatin1(ShortDateFormat), m_date);
    }

    const QString m_format;
    const QDate m_date;
    const QTime m_time;
    qsizetype m_pos = 0;
    QChar m_lastLetter;
    QString m_out;
};

}  // namespace

QDateTime BlankDate()
{
    return QDateTime(QDate(1899, 12, 31), QTime(0, 0));
}

QString LongMonthName(int month)
{
    return nameAt(LongMonths, month);
}
QString ShortMonthName(int month)
{
    return nameAt(ShortMonths, month);
}
QString LongDayName(int dayOfWeek)
{
    return nameAt(LongDays, dayOfWeek);
}
QString ShortDayName(int dayOfWeek)
{
    return nameAt(ShortDays, dayOfWeek);
}

QStringList MonthList()
{
    QStringList months;
    for (const char *name : LongMonths)
        months << QString::fromLatin1(name);
    return months;
}

QString DateTimeToStrFmt(const QString &format, const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    // An invalid date-time writes empty text instead of zeros.
    return DateFormatter(format, dateTime.date(), dateTime.time()).run();
}

QString DateTimeToStrFmt(const QString &format, const QDate &date)
{
    if (!date.isValid())
        return {};
    // A date alone is written at midnight, so hour and minute codes give "00".
    return DateFormatter(format, date, QTime(0, 0)).run();
}

QString DateToIndo(const QDate &date)
{
    if (!date.isValid())
        return {};
    // 5 March 2024 gives "05 Maret 2024".
    return number(date.day(), 2) + QLatin1Char(' ') + LongMonthName(date.month()) + QLatin1Char(' ')
        + number(date.year(), 4);
}

int YearOfDate(const QDate &date)
{
    return date.year();
}
int MonthOfDate(const QDate &date)
{
    return date.month();
}
int DayOfDate(const QDate &date)
{
    return date.day();
}
QString MonthNameOf(const QDate &date)
{
    return LongMonthName(date.month());
}
QDate FirstDayOfYear(int year)
{
    return QDate(year, 1, 1);
}
QDate StartOfYearOf(const QDate &date)
{
    return QDate(date.year(), 1, 1);
}
QDate StartOfMonthOf(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QDate EarliestBookDate()
{
    return QDate(2000, 1, 1);
}

QDate LatestBookDate()
{
    // Moves with today's date; from 29 February of a leap year, Qt's addYears gives 28 February of
    // the next year.
    return QDate::currentDate().addYears(1);
}

// The tests run in order: validity, then the range from EarliestBookDate to LatestBookDate (both
// ends included), then notBefore only when it is valid. The first failing test returns its text,
// with dates shown as dd/MM/yyyy.
QString BookDateProblem(const QString &fieldCaption, const QDate &date, const QDate &notBefore,
                        const QString &notBeforeWhat)
{
    const QString shown = QStringLiteral("dd/MM/yyyy");
    if (!date.isValid())
        return fieldCaption + QStringLiteral(" belum diisi dengan tanggal yang sah.");
    if (date < EarliestBookDate() || date > LatestBookDate())
        return fieldCaption + u' ' + date.toString(shown) + QStringLiteral(" di luar batas: harus antara ")
            + EarliestBookDate().toString(shown) + QStringLiteral(" dan ") + LatestBookDate().toString(shown) + u'.';
    if (notBefore.isValid() && date < notBefore)
        return fieldCaption + u' ' + date.toString(shown) + QStringLiteral(" tidak boleh sebelum ") + notBeforeWhat
            + QStringLiteral(" (") + notBefore.toString(shown) + QStringLiteral(").");
    return {};
}
