/*
 * Rounds by hand on decimal digits. std::to_chars gives the value's 15-significant-digit
 * scientific form, the digit string is cut at the wanted decimal, and it is rounded on the next
 * digit, so binary fractions never sway the result. RoundToDecimals fills a FixedDecimal, and
 * FormatFixed and FormatMoney add the separators and the sign. Cents and PlainNumberText work on
 * the double directly.
 */
#include "core/records/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr int SignificantDigits = 15;

// The 15 significant digits of |value| and the power of ten of the first one:
// 1234.5 gives "123450000000000" and 3.
struct SignificantForm
{
    std::string digits;
    int exponent = 0;
};

SignificantForm significantForm(double magnitude)
{
    // std::to_chars never looks at the C locale, unlike printf.
    char text[64];
    // A precision of 14 digits after the point gives 15 significant digits in all.
    const auto end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, SignificantDigits - 1).ptr;
    const std::string written(text, end);  // "1.23450000000000e+03"
    SignificantForm form;
    // Drops the point at index 1: "1.23450000000000e+03" gives "1" plus "23450000000000".
    form.digits = written.substr(0, 1) + written.substr(2, SignificantDigits - 1);
    // stoi accepts the sign, so "+03" gives 3 and "-04" gives -4.
    form.exponent = std::stoi(written.substr(written.find('e') + 1));
    return form;
}

// Adds one to a string of decimal digits: "199" gives "200", "99" gives "100".
void incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // All the digits were nines and carried, so a new leading 1 is added.
    digits.insert(digits.begin(), '1');
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

bool FixedDecimal::isZero() const
{
    // An empty fraction (zero decimals) counts as all zeros.
    return integerDigits == QLatin1String("0") && fractionDigits.count(QLatin1Char('0')) == fractionDigits.size();
}

FixedDecimal RoundToDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        throw std::domain_error("RoundToDecimals: the value is not a finite number");
    decimals = std::clamp(decimals, 0, 20);

    // scaled holds round(|value| * 10^decimals) as decimal digits.
    std::string scaled;
    if (value != 0) {
        const SignificantForm form = significantForm(std::fabs(value));
        // Example: 1.005 at 2 decimals gives digits "100500000000000" and exponent 0, so kept is
        // 3. The cut gives "100", digit 3 is '5', and the result is "101", which is 1,01. When
        // kept is below 0, scaled stays empty and the value rounds to zero.
        const int kept = form.exponent + 1 + decimals;  // significant digits left of the cut
        if (kept >= SignificantDigits) {
            // Example: 1e20 at 2 decimals gives kept 23, so 8 zeros are appended to the 15 digits.
            scaled = form.digits + std::string(kept - SignificantDigits, '0');
        } else if (kept >= 0) {
            // kept of 0 gives an empty cut. Rounding up then makes it "1": 0.005 at 2 decimals
            // gives 0,01.
            scaled = form.digits.substr(0, kept);
            if (form.digits[kept] >= '5')
                incrementDigits(scaled);
        }
    }
    // Pads with leading zeros so at least one integer digit remains: "1" at 2 decimals becomes
    // "001", which is 0,01.
    if (scaled.size() < std::size_t(decimals) + 1)
        scaled.insert(0, std::size_t(decimals) + 1 - scaled.size(), '0');

    FixedDecimal result;
    const std::size_t integerLength = scaled.size() - decimals;
    result.integerDigits = QString::fromLatin1(scaled.substr(0, integerLength));
    result.fractionDigits = QString::fromLatin1(scaled.substr(integerLength));
    // Checking isZero means -0.001 gives "0,00" rather than "-0,00".
    result.negative = value < 0 && !result.isZero();
    return result;
}

QString GroupThousands(const QString &digits)
{
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes before each position where the digits left are a multiple of three: "1234567"
        // gets dots before the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits[i];
    }
    return grouped;
}

QString FormatFixed(double value, int decimals, bool thousandsGroups)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const FixedDecimal fixed = RoundToDecimals(value, decimals);
    QString text = thousandsGroups ? GroupThousands(fixed.integerDigits) : fixed.integerDigits;
    if (!fixed.fractionDigits.isEmpty())
        text += QLatin1Char(',') + fixed.fractionDigits;
    return fixed.negative ? QLatin1Char('-') + text : text;
}

QString PlainNumberText(double value)
{
    return QString::number(value, 'g', 15);
}

QString FormatMoney(double amount)
{
    if (!std::isfinite(amount))
        return nonFiniteText(amount);
    const FixedDecimal fixed = RoundToDecimals(amount, 2);
    if (fixed.isZero())
        return QStringLiteral("-  ");
    const QString body = GroupThousands(fixed.integerDigits) + QLatin1Char(',') + fixed.fractionDigits;
    return fixed.negative ? QLatin1Char('(') + body + QStringLiteral(") ") : body + QLatin1Char(' ');
}

qint64 Cents(double amount)
{
    // llround rounds halves away from zero, so 0.125 becomes 13 cents, provided the product lands
    // exactly on .5.
    return std::llround(amount * 100.0);
}
