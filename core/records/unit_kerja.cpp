/*
 * Fills a TUnitKerja from the sys_unit row of a code; the record is reset first, so a code without
 * a row leaves it cleared, and each text but the tagline is cut to its capacity.
 */
#include "core/records/unit_kerja.h"

#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"

void ClearUnitKerja(TUnitKerja &unit)
{
    unit = TUnitKerja();
}

void LoadUnitKerja(const QString &code, TUnitKerja &unit)
{
    ClearUnitKerja(unit);
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("select kode, nama, kota, alamat, email, telepon, fax, tagline "
                                 "from sys_unit where kode = :kode"));
    query.bind(QStringLiteral("kode"), CutText(code, -1));
    query.open();
    if (query.eof())
        return;
    // Columns are read by their place in the select list, so reordering that list means changing
    // these indexes too.
    unit.kode = CutText(query.value(0).toString(), TUnitKerja::KodeSize);
    unit.nama = CutText(query.value(1).toString(), TUnitKerja::NamaSize);
    unit.kota = CutText(query.value(2).toString(), TUnitKerja::KotaSize);
    unit.alamat = CutText(query.value(3).toString(), TUnitKerja::AlamatSize);
    unit.email = CutText(query.value(4).toString(), TUnitKerja::EmailSize);
    unit.telepon = CutText(query.value(5).toString(), TUnitKerja::TeleponSize);
    unit.fax = CutText(query.value(6).toString(), TUnitKerja::FaxSize);
    unit.tagline = query.value(7).toString();
}
