#pragma once
// An amount written in Indonesian words, as invoices and receipts print it:
// 1500000 gives "satu juta lima ratus ribu", -1500 gives "( seribu lima ratus )".

#include <QString>

// The words of the amount, rounded to whole cents first (as FormatMoney rounds). Zero
// gives empty text. The names reach "triliun", so at most 15 integer digits can be
// read: a larger amount throws std::out_of_range with a message for the user, and NaN
// or infinity throws std::domain_error.
QString Terbilang(double amount);

// The words of a number from 0 to 999: 1 "satu", 11 "sebelas", 100 "seratus",
// 0 empty text. Other values throw std::out_of_range.
QString Terbilang3(int value);
