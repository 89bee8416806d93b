#pragma once
// Numbers written the way this system has always written them, whatever the process
// locale: decimal comma, thousands dot, and rounding half away from zero on the value's
// 15-significant-digit decimal form (so 1.005 gives "1,01" where printf gives "1.00").
// Every place that shows or reads an amount in fixed decimals goes through RoundToDecimals
// so that the screen, the amounts in words and the reports agree to the cent.

#include <QString>
#include <QtGlobal>

// A value rounded to a fixed number of decimals, as decimal digits.
struct FixedDecimal
{
    bool negative = false;   // set only when the rounded value is not zero
    QString integerDigits;   // no leading zeros; "0" for values below one
    QString fractionDigits;  // exactly the requested number of digits

    bool isZero() const;
};

// Rounds |value| to `decimals` places (0-20), half away from zero, after first writing it
// with 15 significant digits. Digits beyond the 15th of a large value come out as zeros.
// Throws std::domain_error for NaN and infinity, which have no digits.
FixedDecimal RoundToDecimals(double value, int decimals);

// "-1234,50", or with thousands groups "-1.234,50". NaN and infinity give "NAN", "INF", "-INF".
QString FormatFixed(double value, int decimals, bool thousandsGroups);

// The integer digits with a dot between groups of three: "1234567" gives "1.234.567".
QString GroupThousands(const QString &digits);

// The amount in the pattern "#,#0.00 ;(#,#0.00) ;-  ": "1.234,50 ", "(1.234,50) ", and
// "-  " for an amount that rounds to zero at two decimals. Also the display of amount
// columns in the grids.
QString FormatMoney(double amount);

// The shortest general form with up to 15 significant digits, "." as the decimal point and
// no grouping, whatever the locale: 1234.5 -> "1234.5", 50000 -> "50000", 1e20 -> "1e+20";
// NaN and infinities give "nan", "inf" and "-inf". How a number is kept as text (an option
// value) and read back with QString::toDouble.
QString PlainNumberText(double value);

// The amount in whole cents, rounded half away from zero: the form in which two amounts
// are compared or subtracted without the binary fractions of a double (0.1 + 0.2 is
// 30 cents, not a little more).
qint64 Cents(double amount);
