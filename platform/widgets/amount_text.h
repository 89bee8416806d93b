#pragma once
// Reading an amount the way people here type it, for every number field and every
// numeric grid cell. Both "." and "," are in use as the decimal sign, so the text
// decides:
//   - one separator followed by one or two digits at the end is the decimal sign,
//     whichever it is: "1500.50", "1500,5", "1.500,50" and "1,500.50" are 1500.5;
//   - every other "." or "," separates thousands, and then only between groups of three
//     digits, all of one kind and not the decimal sign's: "1.500" and "1,500" are 1500,
//     "1.50.000" and "1.500.50" are refused;
//   - a leading "-" (or brackets around the amount, as the money format writes a
//     negative) makes it negative; blanks around it are dropped; "-" alone and an empty
//     text are 0 (the money format writes zero as "-");
//   - anything else (letters, a second sign, "1e5") is refused, never dropped;
//   - an amount with more significant digits than a DOUBLE column keeps (15), or with
//     more decimals than the field takes, is refused, never rounded.
// A refused text comes back with the reason, in the user's words, naming what was typed.

#include <QString>

struct AmountText
{
    bool ok = false;
    double value = 0;
    QString problem;  // why the text was refused; empty when ok
};

// The most significant digits an amount may have: what a DOUBLE column stores exactly.
inline constexpr int AmountSignificantDigits = 15;

// Reads the text as an amount with at most `decimals` decimals (0-2 as the fields use).
AmountText ParseAmount(const QString &text, int decimals = 2);
