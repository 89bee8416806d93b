#pragma once
// The lookups of the customer and supplier dialogs: a role account under its named
// account group, a bank by name, a city, an airline; and the text of the airline edit.
// Each returns true when the user chose a row (the out values are then set) and leaves
// them untouched otherwise.

#include <QString>

class QWidget;

// The level-5 accounts whose code begins with the prefix of the named account group
// (GetGeneralAccountPrefix): kode, rekening and akun ("dotted code : name"), by code.
// The group's name is bound as :prefix. An unknown group, or one without a prefix,
// gives no row (a blank prefix would otherwise match every account).
QString RoleAccountLookupSql();

// "Pilih Rekening" over RoleAccountLookupSql: the account's code and its display text.
bool PilihAkunPeran(const QString &prefixName, QString &kode, QString &akun, QWidget *parent = nullptr);
// "Pilih Bank": the bank's name.
bool PilihNamaBank(QString &nama, QWidget *parent = nullptr);
// "Pilih Lokasi": the city.
bool PilihKota(QString &kota, QWidget *parent = nullptr);
// "Pilih Maskapai": the airline's id and name.
bool PilihMaskapai(qint64 &id, QString &nama, QWidget *parent = nullptr);

// The airline edit's text: the zero-padded id, a blank and the name ("001 Garuda
// Indonesia"); LeadingInt reads the id back.
QString MaskapaiText(qint64 id, const QString &nama);
