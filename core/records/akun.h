#pragma once
// The account record (one row of the chart of accounts, sys_akun) and the helpers of
// account codes and account classes.
//
// Account codes have seven digits in five levels: level 1 owns the first digit, level 2
// the first two, level 3 the first three, level 4 the first five and level 5 all seven;
// the digits a level does not own are "0". The display form puts a dot after the first,
// second, third and fifth digit, as far as the code's level reaches: "1110100" is
// "1.1.1.01".

#include "platform/data/row_as_read.h"

#include <QChar>
#include <QString>
#include <QStringList>

// Account classes: the number kept in the record (a list index of FillAccountTypes), the
// code stored in sys_akun.prefix and the name shown.
//   0 NN None, 1 AS Asset, 2 LI Liabilities, 3 EQ Equity, 4 SL Sales, 5 PY Payments,
//   6 PC Production Costs, 7 EX Expenses, 8 IC Income Non Sale
// Uses (sys_akun.used_on): 1 BS, 2 IC, 3 CF, 4 EC, 0 empty, 5 any other text.

struct TAkun
{
    static constexpr int KodeSize = 7;
    static constexpr int VkodeSize = 20;
    static constexpr int RekeningSize = 150;
    static constexpr int KeteranganSize = 255;
    static constexpr int GrupSize = 100;
    static constexpr int SubGrupSize = 100;
    // The last of the five levels: the accounts a journal line posts to (the levels
    // above only add up the accounts below them).
    static constexpr int LeafLevel = 5;

    qint64 id = 0;  // 0: no account
    qint64 parent_id = 0;
    quint8 kelas = 0;  // account class 0-8
    QString kode;      // seven digits, no dots
    QString vkode;     // display code (dotted), as the database writes it
    QString rekening;  // account name
    QString keterangan;
    quint8 level = 0;  // 1-5; read only: the database works the level out of the code
    QChar tipe;        // normal side 'D' or 'K'; a null QChar when the row has none
    QString grup;
    QString sub_grup;
    qint32 no_urut = 0;
    QChar active;        // 'Y' or 'N'; a null QChar when the row has none
    quint8 used_on = 0;  // 0-5, see above
};

// All zero and empty texts.
void ClearAkun(TAkun &akun);

// An account a journal line can post to: one of the chart (loaded: id above 0) of the
// last level. A window checks the accounts it will post to with it before it saves.
bool IsPostingAccount(const TAkun &akun);

// Fills the record from the sys_akun row of the code. Only a code of exactly seven
// characters is looked up; for any other code, or when there is no such row, the record
// stays cleared (id 0). Database errors pass on.
void LoadAkun(TAkun &akun, const QString &code);
// ClearAkun, then LoadAkun.
TAkun GetAkun(const QString &code);

// Writes the record to the sys_akun row of its code; nothing happens for an empty code.
// - A new account (id 0) is inserted. Its code must be exactly seven digits and no row
//   may hold it yet: otherwise AppError is thrown and nothing is written (an account of
//   the same code is never overwritten by a new one).
// - A loaded account (id above 0) updates the row of its code (or is inserted, as above,
//   when that row has gone meanwhile). The update always sets parent_id to 0.
// The level is always the database's level_akun of the code; the record's level is not
// written. Afterwards the normal side (tipe) is set on the rows whose code begins with the
// account's code. Texts are cut to the widths of their columns. Database errors pass on.
// The writes are steps of the caller's save and start no transaction of their own: the
// account dialog runs them as one step of a CountedSave (runWhole), so that they stand
// or fall together.
void SaveAkun(const TAkun &akun);

// The sys_akun row of the code as it stands now (empty when there is none), for an
// editor to keep beside the record it loaded.
RowAsRead AkunRowAsRead(const QString &code);
// A loaded account (id above 0) edited from the row as read: writes only what differs
// from it (the normal side again to the rows below), and refuses with
// RowChangedMeanwhile before its first write when another user changed or deleted the
// account since (the caller's save then writes nothing). Without a row as read it is
// SaveAkun(akun). Like SaveAkun, a step of the caller's save.
void SaveAkun(const TAkun &akun, const RowAsRead &asRead);

// The nine class names in class order, so that a list index is a class number.
void FillAccountTypes(QStringList &list);
// The name of classes 1-8; "None" for any other number.
QString AccountTypeName(int kelas);
// The class of a name (trimmed, any case); 0 when no class has that name.
quint8 AccountTypeOf(const QString &name);
// The code kept in sys_akun.prefix for a class ("NN" for 0 and anything unknown), and the
// class of such a code (trimmed, any case; 0 when unknown).
QString AccountClassCode(int kelas);
quint8 AccountClassOf(const QString &code);
// The code kept in sys_akun.used_on for a use ("" for 0, 5 and anything unknown), and
// the use of such a code (trimmed, any case; 0 for empty text, 5 when unknown).
QString AccountUseCode(int usedOn);
quint8 AccountUseOf(const QString &code);

// The level of a code: dots removed, padded on the right with "0" to seven characters
// (a longer text is cut to seven). "0000000" (and so the empty text) gives -1; then
// characters 2-7 all "0" give 1, 3-7 give 2, 4-7 give 3, 6-7 give 4, else 5.
int AkunLevel(const QString &code);
// The leading 1, 2, 3, 5 or 7 characters of the code for levels 1 to 5; empty text for
// any other level.
QString AkunPrefixOfLevel(const QString &code, int level);
// The dotted display form, shortened to the code's level: "1110101" gives
// "1.1.1.01.01", "1110100" "1.1.1.01", "1100000" "1.1", "0000000" empty text. The digits
// are taken from the padded code, so a short code such as "1114" gives "1.1.1.40".
QString FormatKodeAkun(const QString &code);
// The text without any ".".
QString StripDots(const QString &text);
