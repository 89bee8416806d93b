/*
 * Writes amounts in Indonesian words. Terbilang rounds the amount to two decimals and left-pads
 * its integer digits to whole groups of three. It names each non-zero group with Terbilang3
 * followed by the group's name. The cents follow through Terbilang3 with "sen", and a negative
 * amount is put in parentheses.
 */
#include "core/records/terbilang.h"

#include "core/records/number_format.h"

#include <array>
#include <stdexcept>

namespace {

// The names of the groups of three digits, from the right.
const std::array<const char *, 5> GroupNames = {"", "ribu", "juta", "miliar", "triliun"};
// Five group names of three digits each allow 15 digits at most.
constexpr int MaxIntegerDigits = 3 * int(GroupNames.size());

// Digit words; all but "se" end in a blank.
QString digitWord(int digit)
{
    // Index 1 is "se", the joining form in "seratus" and "sebelas"; Terbilang3 puts "satu" where a
    // one stands alone.
    static const std::array<const char *, 10> words = {"",      "se",    "dua ",   "tiga ",    "empat ",
                                                       "lima ", "enam ", "tujuh ", "delapan ", "sembilan "};
    return QString::fromLatin1(words[digit]);
}

// The words of one group of three digits at position `index` from the right.
QString groupWords(int value, int index)
{
    // Only index 1, the thousands, takes "se": 1000 gives "seribu", but 1000000 gives "satu juta".
    if (value == 1 && index == 1)
        return QStringLiteral("se");  // "seribu", never "satu ribu"
    return Terbilang3(value);
}

}  // namespace

QString Terbilang3(int value)
{
    if (value < 0 || value > 999)
        throw std::out_of_range("Terbilang3: the value must lie between 0 and 999");
    const int hundreds = value / 100;
    const int tens = value % 100 / 10;
    const int units = value % 10;

    QString unitsPart = digitWord(units);
    QString tensPart = tens ? digitWord(tens) + QStringLiteral("puluh ") : QString();
    // Teens take the unit word before "belas": 15 gives "lima belas" and 11 gives "se" + "belas".
    // 10 takes the other path and gives "sepuluh".
    if (tens == 1 && units != 0) {
        tensPart = unitsPart;  // 11 "sebelas", 12 "dua belas"
        unitsPart = QStringLiteral("belas");
    } else if (units == 1) {
        unitsPart = QStringLiteral("satu");  // 1 "satu", 21 "dua puluh satu"
    }
    QString words = (tensPart + unitsPart).trimmed();
    if (hundreds)
        words = (digitWord(hundreds) + QStringLiteral("ratus ") + words).trimmed();
    return words;
}

QString Terbilang(double amount)
{
    const FixedDecimal fixed = RoundToDecimals(amount, 2);
    if (fixed.integerDigits.size() > MaxIntegerDigits)
        throw std::out_of_range("Jumlah terlalu besar untuk ditulis dengan huruf (lebih dari 15 digit).");

    QString digits = fixed.integerDigits;
    // 1500000 has 7 digits and gets 2 zeros in front, giving "001500000": the groups 001, 500 and
    // 000.
    digits.prepend(QString((3 - digits.size() % 3) % 3, QLatin1Char('0')));
    const int groupCount = int(digits.size() / 3);

    QString words;
    for (int g = 0; g < groupCount; ++g) {
        const int value = digits.mid(g * 3, 3).toInt();
        if (value == 0)
            continue;
        // The index counts groups from the right, so the leftmost of three groups has index 2,
        // "juta". For 1500000 this gives "satu juta lima ratus ribu", and the zero group is
        // skipped.
        const int index = groupCount - 1 - g;
        const QString group = groupWords(value, index);
        if (g > 0)
            words += QLatin1Char(' ');
        words += group;
        // After "se" the group name follows with no blank, making "seribu"; the trailing blank
        // before index 0's empty name is trimmed below.
        if (group != QLatin1String("se"))
            words += QLatin1Char(' ');
        words += QString::fromLatin1(GroupNames[index]);
        words = words.trimmed();
    }

    // The fraction digits are read as one integer and written through Terbilang3; zero cents add
    // nothing.
    const int cents = fixed.fractionDigits.toInt();
    if (cents > 0) {
        if (!words.isEmpty())
            words += QStringLiteral(", ");
        words += Terbilang3(cents) + QStringLiteral(" sen");
    }
    // A negative amount is wrapped in "( " and " )" rather than given a word for minus.
    return fixed.negative ? QStringLiteral("( ") + words.trimmed() + QStringLiteral(" )") : words;
}
