#include "platform/widgets/amount_text.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSeparator(QChar c)
{
    return c == u'.' || c == u',';
}

AmountText refused(const QString &problem)
{
    AmountText result;
    result.problem = problem;
    return result;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The integer digits of a part written with thousands separators: every group after the
// first holds three digits, the first one to three and no leading zero. Empty when the
// grouping is wrong.
QString ungroupedDigits(const QString &part, QChar separator, bool *ok)
{
    const QStringList groups = part.split(separator);
    *ok = !groups.first().isEmpty() && groups.first().size() <= 3 && groups.first().at(0) != u'0';
    for (qsizetype i = 1; *ok && i < groups.size(); ++i)
        *ok = groups.at(i).size() == 3;
    return *ok ? groups.join(QString()) : QString();
}

}  // namespace

AmountText ParseAmount(const QString &input, int decimals)
{
    const QString shown = input.trimmed();
    QString text = shown;
    bool negative = false;
    if (text.startsWith(u'(') && text.endsWith(u')')) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    } else if (text.startsWith(u'-')) {
        negative = true;
        text = text.mid(1).trimmed();
    }
    AmountText result;
    result.ok = true;
    if (text.isEmpty())
        return result;  // "", "-": nothing, which is 0

    const QString notANumber = quoted(shown)
        + QStringLiteral(" bukan angka yang sah. Ketik angka saja, dengan koma atau titik sebagai tanda "
                         "desimal.");
    bool anyDigit = false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c) && !isSeparator(c))
            return refused(notANumber);
        anyDigit = anyDigit || isAsciiDigit(c);
    }
    if (!anyDigit)
        return refused(notANumber);

    // The decimal sign: the last separator, when one or two digits (or none) follow it.
    QString integerPart = text;
    QString fraction;
    QChar decimalSign;
    const qsizetype last = std::max(text.lastIndexOf(u'.'), text.lastIndexOf(u','));
    if (last >= 0 && text.size() - last - 1 <= 2) {
        decimalSign = text.at(last);
        integerPart = text.left(last);
        fraction = text.mid(last + 1);
    }

    // What is left of the separators groups thousands, with one kind of separator.
    QChar groupSign;
    for (const QChar c : integerPart) {
        if (!isSeparator(c))
            continue;
        if ((!groupSign.isNull() && c != groupSign) || c == decimalSign)
            groupSign = QChar(u'?');  // two kinds, or the decimal sign again
        else
            groupSign = c;
    }
    const QString grouping = quoted(shown)
        + QStringLiteral(" bukan angka yang sah: pemisah ribuan (titik atau koma) memisahkan tiga angka, "
                         "seperti 1.500.000 atau 1,500,000.");
    QString integerDigits = integerPart;
    if (groupSign == u'?')
        return refused(grouping);
    if (!groupSign.isNull()) {
        bool ok = false;
        integerDigits = ungroupedDigits(integerPart, groupSign, &ok);
        if (!ok)
            return refused(grouping);
    }

    if (fraction.size() > decimals)
        return refused(decimals <= 0 ? quoted(shown) + QStringLiteral(" harus bilangan bulat, tanpa angka desimal.")
                                     : quoted(shown) + QStringLiteral(" hanya boleh %1 angka desimal.").arg(decimals));

    // Significant digits: from the first non-zero digit to the last non-zero decimal.
    QString significant = integerDigits + fraction;
    qsizetype trailing = 0;
    while (trailing < fraction.size() && fraction.at(fraction.size() - 1 - trailing) == u'0')
        ++trailing;
    significant.chop(trailing);
    qsizetype leading = 0;
    while (leading < significant.size() && significant.at(leading) == u'0')
        ++leading;
    if (significant.size() - leading > AmountSignificantDigits)
        return refused(quoted(shown)
                       + QStringLiteral(" terlalu panjang: sebuah jumlah paling banyak %1 angka (tanpa nol di depan).")
                             .arg(AmountSignificantDigits));

    bool ok = false;
    const double magnitude = QLocale::c().toDouble((integerDigits.isEmpty() ? QStringLiteral("0") : integerDigits)
                                                       + u'.' + (fraction.isEmpty() ? QStringLiteral("0") : fraction),
                                                   &ok);
    if (!ok)
        return refused(notANumber);
    result.value = negative && magnitude != 0 ? -magnitude : magnitude;
    return result;
}
