#pragma once
// The work unit record: one row of sys_unit. The session keeps the unit the user works
// in; every window writes and filters by its code.

#include <QString>

struct TUnitKerja
{
    // Capacities of the texts (a longer value read from the database is cut to them).
    static constexpr int KodeSize = 3;
    static constexpr int NamaSize = 150;
    static constexpr int KotaSize = 75;
    static constexpr int AlamatSize = 200;
    static constexpr int EmailSize = 75;
    static constexpr int TeleponSize = 15;
    static constexpr int FaxSize = 15;

    QString kode = QStringLiteral("000");  // "000": no unit
    QString nama;
    QString kota;
    QString alamat;
    QString email;
    QString telepon;
    QString fax;
    QString tagline;  // any length; printed on reports
};

// Code "000", every other text empty.
void ClearUnitKerja(TUnitKerja &unit);

// Fills the record from the sys_unit row of the code. Without such a row the record
// stays cleared (code "000"). Database errors pass on as DbError.
void LoadUnitKerja(const QString &code, TUnitKerja &unit);
