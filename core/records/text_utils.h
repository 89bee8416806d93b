#pragma once
// Text and number helpers shared by every window: case changes, safe conversions,
// padding, and the "id name" lookup texts that editors put together and read back.

#include <QFlags>
#include <QString>

QString LowerStr(const QString &text);  // changes A-Z only
QString UpperStr(const QString &text);  // changes a-z only

// The 32-bit integer of the text (blanks around it allowed), or the default.
int StrToIntDefault(const QString &text, int defaultValue);
// The number of the text, or the default. Only the decimal comma is accepted, as the
// amount edits always did: "1,5" gives 1.5 while "1.5" and "1.234,5" give the default.
double StrToFloatDefault(const QString &text, double defaultValue);

bool IsBlank(const QString &text);  // empty after trimming
// True when the text holds nothing but blanks and control characters (U+0000-U+0020):
// what a required field may not hold.
bool IsKosong(const QString &text);
bool IsDigitsOnly(const QString &text);  // every character "0"-"9"; true for empty text

enum class ReplaceFlag { All = 0x1, IgnoreCase = 0x2 };
Q_DECLARE_FLAGS(ReplaceFlags, ReplaceFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReplaceFlags)
// Replaces the first occurrence of `oldText`, or every one with ReplaceFlag::All;
// ReplaceFlag::IgnoreCase matches without regard to case. An empty `oldText` changes nothing.
QString ReplaceText(const QString &text, const QString &oldText, const QString &newText, ReplaceFlags flags);

QString IfStr(bool flag, const QString &a, const QString &b);
int IfInt(bool flag, int a, int b);

// Puts `fill` in front until the text reaches the width, then drops leading characters
// until it fits: ("42", 5, "0") gives "00042", ("123456", 4, "0") gives "3456".
QString PadLeftStr(const QString &text, int width, const QString &fill);
// Appends `fill` until the text reaches the width, then keeps the first `width` characters.
QString PadRightStr(const QString &text, int width, const QString &fill);

// The text cut to its first `capacity` characters, as a text column of that width takes
// it. Characters are counted as the server counts them (a character outside the basic
// plane is one, never half of one). A negative capacity keeps the whole text. The result
// is never a null QString, so a bound empty value goes to the server as '' and not NULL.
QString CutText(const QString &text, int capacity);
// A code, number or name as it is stored: without the blanks (and line breaks) around it,
// then cut as CutText does. " prb 003 " is stored "prb 003", so that the rules that
// compare codes (the unique ticket and order numbers) see the same text however it was
// typed; blanks inside it stay.
QString StoredCode(const QString &text, int capacity);

// The decimal value zero-padded on the left to the width; a longer number is kept whole
// and width 0 gives the plain number. The sign is padded like a digit: (-5, 4) gives "00-5".
QString IntToStrPad(qint64 value, int width);

// The id put in front of a name in lookup texts: the magnitude in 3, 6, 9, 12 or 15
// digits (999 already takes six: "000999"), "-" in front when negative, and the prefix
// and a blank in front when a prefix is given.
QString FormatNumberGroup3(const QString &prefix, qint64 value);

// The id read back from such a text: the leading digits after trimming and an optional
// "-", as a 32-bit number; no digits, or digits that do not fit, give 0.
qint64 LeadingInt(const QString &text);

// The trimmed text after its first blank ("0042 Garuda" gives "Garuda"); without a blank,
// the trimmed text.
QString AfterFirstSpace(const QString &text);

// a as a percentage of b: 0 when a is 0, 100 when b is 0.
double PercentOf(double a, double b);
