/*
 * Turns a text into the bar and space widths of a Code 128 code. An even-length text made only of
 * digits starts with kStartC and packs two digits into each symbol. Any other text starts with
 * kStartB and takes one symbol per character. A weighted check symbol and kStop follow, and each
 * symbol is then expanded through kPatterns into one-digit module widths.
 */
#include "platform/report/report_barcode.h"

namespace {

// The bar and space widths of the symbols 0..106 (106 is the stop, with its final bar).
const char *const kPatterns[] = {"212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",
                                 "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",
                                 "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",
                                 "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",
                                 "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
                                 "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",
                                 "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",
                                 "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",
                                 "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
                                 "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
                                 "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
                                 "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",
                                 "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",
                                 "211214", "211232", "2331112"};

constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStop = 106;

}  // namespace

std::optional<QList<int>> Code128Widths(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QList<int> symbols;
    // This starts true only for an even length, and the loop keeps it true only while every
    // character is a digit, so "123" and "12a4" both go to set B.
    bool digitsOnly = text.size() % 2 == 0;
    for (const QChar c : text)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digitsOnly) {
        symbols.append(kStartC);
        // For example, "1234" gives the symbols kStartC, 12 and 34.
        for (int i = 0; i < text.size(); i += 2)
            symbols.append(text.mid(i, 2).toInt());
    } else {
        symbols.append(kStartB);
        for (const QChar c : text) {
            const ushort u = c.unicode();
            // If any character lies outside 32..126, the whole text yields nothing rather than a
            // partial code.
            if (u < 32 || u > 126)
                return std::nullopt;
            // A space (32) becomes symbol 0, and 'A' (65) becomes symbol 33.
            symbols.append(u - 32);
        }
    }
    // The check symbol: the start's value plus each symbol's value times its position.
    int check = symbols.first();
    // Positions count from 1 after the start symbol. For "1234" the sum is 105 + 12*1 + 34*2 =
    // 185, and 185 % 103 = 82 is appended.
    for (int i = 1; i < symbols.size(); ++i)
        check += symbols.at(i) * i;
    symbols.append(check % 103);
    symbols.append(kStop);

    QList<int> widths;
    // Every symbol gives six widths except kStop, which gives seven, so "1234" yields 4*6 + 7 = 31
    // widths.
    for (int symbol : symbols)
        for (const char *w = kPatterns[symbol]; *w; ++w)
            widths.append(*w - '0');
    return widths;
}
