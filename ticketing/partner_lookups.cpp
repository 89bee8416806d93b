/*
 * Pick dialogs over SelectKodeName for a role account, a bank, a city and an airline. Each one
 * fills the lookup options, runs the dialog, and on confirmation copies the chosen values, in
 * returnFields order, into its out parameters. On a cancel it returns false and leaves them
 * untouched. MaskapaiText builds the airline's display text from its id and name.
 */
#include "ticketing/partner_lookups.h"

#include "core/dialogs/u_select_kode_name.h"
#include "core/records/akun.h"
#include "core/records/text_utils.h"

QString RoleAccountLookupSql()
{
    // Lists leaf-level accounts whose code begins with the prefix that GetGeneralAccountPrefix
    // gives for :prefix. nullif turns an empty prefix into NULL, which makes concat NULL, so like
    // matches no row instead of every account.
    return QStringLiteral("select s.kode, s.rekening, concat(format_akun(s.kode), ' : ', s.rekening) as akun "
                          "from sys_akun s "
                          "where s.kode like concat(nullif(GetGeneralAccountPrefix(:prefix), ''), '%') "
                          "and s.`level` = %1 order by s.kode")
        .arg(TAkun::LeafLevel);
}

bool PilihAkunPeran(const QString &prefixName, QString &kode, QString &akun, QWidget *parent)
{
    SelectKodeNameOptions lookup;
    lookup.sql = RoleAccountLookupSql();
    // Bound by name to :prefix in the statement.
    lookup.params = {{QStringLiteral("prefix"), prefixName}};
    lookup.displayFields = {QStringLiteral("akun")};
    lookup.titles = {QStringLiteral("Akun/Perkiraan")};
    lookup.widths = {350};
    lookup.searchFields = {QStringLiteral("kode"), QStringLiteral("rekening")};
    lookup.returnFields = {QStringLiteral("kode"), QStringLiteral("akun")};
    lookup.width = 400;
    lookup.height = 250;
    lookup.caption = QStringLiteral("Pilih Rekening");
    QStringList values;
    if (!SelectKodeName(lookup, values, parent))
        return false;
    // values follows returnFields: the bare code, then the formatted "code : rekening" text.
    kode = values.at(0);
    akun = values.at(1);
    return true;
}

bool PilihNamaBank(QString &nama, QWidget *parent)
{
    SelectKodeNameOptions lookup;
    lookup.sql = QStringLiteral("select id, nama, alamat from ref_bank order by nama asc");
    lookup.displayFields = {QStringLiteral("nama"), QStringLiteral("alamat")};
    lookup.titles = {QStringLiteral("Nama Bank"), QStringLiteral("Alamat")};
    lookup.widths = {200, 270};
    lookup.searchFields = {QStringLiteral("nama")};
    lookup.returnFields = {QStringLiteral("id"), QStringLiteral("nama")};
    lookup.width = 400;
    lookup.height = 250;
    lookup.caption = QStringLiteral("Pilih Bank");
    QStringList values;
    if (!SelectKodeName(lookup, values, parent))
        return false;
    // The id is returned by the lookup, but only the name is kept.
    nama = values.at(1);
    return true;
}

bool PilihKota(QString &kota, QWidget *parent)
{
    SelectKodeNameOptions lookup;
    lookup.sql = QStringLiteral("select kota from sys_kota order by kota asc");
    lookup.displayFields = {QStringLiteral("kota")};
    lookup.titles = {QStringLiteral("Lokasi/Wilayah/Kota")};
    lookup.widths = {400};
    lookup.searchFields = {QStringLiteral("kota")};
    lookup.returnFields = {QStringLiteral("kota")};
    lookup.width = 400;
    lookup.height = 250;
    lookup.caption = QStringLiteral("Pilih Lokasi");
    QStringList values;
    if (!SelectKodeName(lookup, values, parent))
        return false;
    kota = values.at(0);
    return true;
}

bool PilihMaskapai(qint64 &id, QString &nama, QWidget *parent)
{
    SelectKodeNameOptions lookup;
    lookup.sql = QStringLiteral("select id, nama, callsign, iata, icao from sys_maskapai order by nama asc");
    lookup.displayFields = {QStringLiteral("nama"), QStringLiteral("callsign"), QStringLiteral("iata"),
                            QStringLiteral("icao")};
    lookup.titles = {QStringLiteral("Maskapai"), QStringLiteral("Callsign"), QStringLiteral("IATA"),
                     QStringLiteral("ICAO")};
    lookup.widths = {220, 160, 50, 50};
    lookup.searchFields = {QStringLiteral("nama"), QStringLiteral("iata"), QStringLiteral("callsign"),
                           QStringLiteral("icao")};
    lookup.returnFields = {QStringLiteral("id"), QStringLiteral("nama")};
    lookup.width = 440;
    lookup.height = 300;
    lookup.caption = QStringLiteral("Pilih Maskapai");
    QStringList values;
    if (!SelectKodeName(lookup, values, parent))
        return false;
    // toLongLong gives 0 for a value that is not a number.
    id = values.at(0).toLongLong();
    nama = values.at(1);
    return true;
}

QString MaskapaiText(qint64 id, const QString &nama)
{
    return FormatNumberGroup3(QString(), id) + QLatin1Char(' ') + nama;
}
