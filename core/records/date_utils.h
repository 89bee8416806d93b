#pragma once
// Dates written the Indonesian way, with our own month and day names (never the
// process locale's), and the format codes every window passes to DateTimeToStrFmt.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The value that stands for "no date" in the payment dialogs: 31-12-1899 00:00.
QDateTime BlankDate();

// The short date format of the whole program, in Qt's codes for date edits.
inline constexpr const char *ShortDateFormat = "dd-MM-yyyy";

QString LongMonthName(int month);     // 1 "Januari" ... 12 "Desember"
QString ShortMonthName(int month);    // 1 "Jan" ... 12 "Des"
QString LongDayName(int dayOfWeek);   // Qt's numbering: 1 "Senin" ... 7 "Minggu"
QString ShortDayName(int dayOfWeek);  // 1 "Sen" ... 7 "Min"
QStringList MonthList();              // the twelve long month names, January first

// The date-time written with these codes (letters in either case):
//   d, dd       day without / with leading zero   ddd, dddd  short / long day name
//   ddddd       the short date (dd-MM-yyyy)
//   m, mm       month without / with leading zero (minutes right after an h or hh code)
//   mmm, mmmm   short / long month name
//   y, yy       two-digit year                      yyy and longer  four-digit year
//   h, hh       hour (0-23)      n, nn   minutes     s, ss   seconds
//   z, zz, zzz  milliseconds with at least 1, 2 or 3 digits
//   "..." '...' text taken as it stands; "/" and ":" the date and time separators
// Any other character is copied. An invalid date-time gives empty text.
QString DateTimeToStrFmt(const QString &format, const QDateTime &dateTime);
QString DateTimeToStrFmt(const QString &format, const QDate &date);

// Two-digit day, long month name and four-digit year: "05 Maret 2014".
QString DateToIndo(const QDate &date);

int YearOfDate(const QDate &date);
int MonthOfDate(const QDate &date);  // 1-12
int DayOfDate(const QDate &date);    // 1-31
QString MonthNameOf(const QDate &date);
QDate FirstDayOfYear(int year);
QDate StartOfYearOf(const QDate &date);
QDate StartOfMonthOf(const QDate &date);

// The dates the books take: from 1 January 2000 to a year after today. A date outside
// them is a slip of the keyboard (a year 1900 or 9999), never a real booking.
QDate EarliestBookDate();
QDate LatestBookDate();  // today a year on
// Why a date typed into the field of that caption ("Tanggal", "Tgl. Kwitansi") cannot be
// booked: "Tanggal 14/01/1900 di luar batas: harus antara 01/01/2000 dan 14/12/2027.";
// empty when it can. A date before notBefore (a ticket's sale date; none when invalid)
// is refused too, with notBeforeWhat naming it: "Tanggal 01/12/2026 tidak boleh sebelum
// tanggal penjualan tiket (02/12/2026)."
QString BookDateProblem(const QString &fieldCaption, const QDate &date, const QDate &notBefore = {},
                        const QString &notBeforeWhat = {});
