#pragma once
// Code 128 barcodes for text objects that ask for one (barcode="code128"): the text is
// drawn as bars instead of letters. A text of digits only, of even length, is coded in
// set C (two digits to a symbol, a shorter code); anything else in set B.

#include <QList>
#include <QString>

#include <optional>

// The widths of the code in modules, bar and space taking turns and starting with a bar:
// start symbol, data, check symbol and stop. Nothing when the text is empty or holds a
// character set B cannot code (outside printable ASCII).
std::optional<QList<int>> Code128Widths(const QString &text);
