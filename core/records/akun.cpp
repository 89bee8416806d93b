/*
 * Reads and saves chart-of-accounts rows of sys_akun as TAkun records. It converts between the
 * stored short codes and the in-memory numbers for an account's class (the prefix column) and use
 * (used_on). Account codes have seven digits in five levels, whose prefixes are 1, 2, 3, 5 and 7
 * digits long; AkunLevel, AkunPrefixOfLevel and FormatKodeAkun derive the level, a prefix and the
 * dotted form from that layout. Saving chooses update or insert by whether the record has an id
 * and its code is already in the table. Afterwards it copies the account's tipe to every code
 * beginning with it.
 */
#include "core/records/akun.h"

#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"

#include <array>

namespace {

struct AccountClass
{
    // Short code stored in the prefix column; name is the text shown in lists.
    const char *code;
    const char *name;
};

// Indexed by class number.
constexpr std::array<AccountClass, 9> accountClasses = {{
    {"NN", "None"},
    {"AS", "Asset"},
    {"LI", "Liabilities"},
    {"EQ", "Equity"},
    {"SL", "Sales"},
    {"PY", "Payments"},
    {"PC", "Production Costs"},
    {"EX", "Expenses"},
    {"IC", "Income Non Sale"},
}};

// Indexed by use number 1-4.
constexpr std::array<const char *, 5> accountUses = {"", "BS", "IC", "CF", "EC"};

// Length of a full account code; LoadAkun, insertAccount and paddedCode all depend on it.
constexpr int CodeLength = 7;

QString charText(QChar c)
{
    // Inverse of firstChar: an unset tipe or active is stored as empty text and reads back as a
    // null QChar.
    return c.isNull() ? QStringLiteral("") : QString(c);
}

QChar firstChar(const QString &text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

bool isSevenDigits(const QString &code)
{
    return code.size() == CodeLength && IsDigitsOnly(code);
}

// The code without dots, padded on the right with "0" and cut to seven characters.
QString paddedCode(const QString &code)
{
    return PadRightStr(StripDots(code), CodeLength, QStringLiteral("0"));
}

int countRowsOfCode(const QString &code)
{
    // Used both to refuse a duplicate code on insert and to choose update or insert in SaveAkun.
    DbQuery query(RequireKoneksi(), QStringLiteral("select count(kode) from sys_akun where kode = :kode"));
    query.bind(QStringLiteral("kode"), code);
    query.open();
    return query.value(0).toInt();
}

// Binds the columns that the insert and the update of an account both write.
void bindAccountValues(DbQuery &query, const TAkun &akun, const QString &code)
{
    query.bind(QStringLiteral("kode"), code);
    query.bind(QStringLiteral("rekening"), CutText(akun.rekening, TAkun::RekeningSize));
    query.bind(QStringLiteral("keterangan"), CutText(akun.keterangan, TAkun::KeteranganSize));
    query.bind(QStringLiteral("tipe"), charText(akun.tipe));
    // Class and use are stored as their short codes; a class out of range becomes "NN" and a use
    // out of range becomes empty text.
    query.bind(QStringLiteral("prefix"), AccountClassCode(akun.kelas));
    query.bind(QStringLiteral("grup"), CutText(akun.grup, TAkun::GrupSize));
    query.bind(QStringLiteral("sub_grup"), CutText(akun.sub_grup, TAkun::SubGrupSize));
    query.bind(QStringLiteral("no_urut"), akun.no_urut);
    query.bind(QStringLiteral("active"), charText(akun.active));
    query.bind(QStringLiteral("used_on"), AccountUseCode(akun.used_on));
    query.bind(QStringLiteral("custom_kode"), CutText(akun.vkode, TAkun::VkodeSize));
}

void insertAccount(const TAkun &akun, const QString &code)
{
    // Only the insert checks the code's form and uniqueness; the update writes to whatever row has
    // the code.
    if (!isSevenDigits(code))
        throw AppError(QStringLiteral("Kode akun harus 7 digit angka: %1").arg(code));
    if (countRowsOfCode(code) > 0)
        throw AppError(QStringLiteral("Kode akun %1 sudah ada.").arg(code));
    DbQuery query(RequireKoneksi(),
                  QStringLiteral(
                      "insert into sys_akun (kode, rekening, keterangan, level, tipe, prefix, grup, sub_grup, "
                      "no_urut, active, used_on, parent_id, custom_kode) values (:kode, :rekening, "
                      ":keterangan, level_akun(:kode), :tipe, :prefix, :grup, :sub_grup, :no_urut, :active, "
                      ":used_on, :parent_id, :custom_kode)"));
    // The level column is computed on the server by level_akun from the code, never taken from
    // akun.level.
    bindAccountValues(query, akun, code);
    // The insert stores the record's parent_id, while updateAccount always writes 0 there.
    query.bind(QStringLiteral("parent_id"), akun.parent_id);
    query.execute();
}

void updateAccount(const TAkun &akun, const QString &code)
{
    // The row is matched by kode, so the update never changes an account's code.
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("update sys_akun set rekening = :rekening, keterangan = :keterangan, "
                                 "level = level_akun(:kode), tipe = :tipe, prefix = :prefix, grup = :grup, "
                                 "sub_grup = :sub_grup, no_urut = :no_urut, active = :active, used_on = :used_on, "
                                 "parent_id = 0, custom_kode = :custom_kode where kode = :kode"));
    bindAccountValues(query, akun, code);
    query.execute();
}

}  // namespace

void ClearAkun(TAkun &akun)
{
    akun = TAkun();
}

bool IsPostingAccount(const TAkun &akun)
{
    // A posting account is a loaded record (id above zero) at the deepest level; a cleared record,
    // with id 0, never is one.
    return akun.id > 0 && akun.level == TAkun::LeafLevel;
}

void LoadAkun(TAkun &akun, const QString &code)
{
    ClearAkun(akun);
    // Any other length gives the cleared record without asking the database, so a dotted code such
    // as "1.1" finds nothing.
    if (code.size() != CodeLength)
        return;
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("select id, kode, format_akun(kode), rekening, level, tipe, grup, no_urut, active, "
                                 "keterangan, sub_grup, used_on, parent_id, prefix from sys_akun where kode = :kode"));
    query.bind(QStringLiteral("kode"), code);
    query.open();
    // An unknown code likewise leaves the record cleared, with id 0.
    if (query.eof())
        return;
    akun.id = query.value(0).toLongLong();
    akun.kode = CutText(query.value(1).toString(), TAkun::KodeSize);
    akun.vkode = CutText(query.value(2).toString(), TAkun::VkodeSize);
    akun.rekening = CutText(query.value(3).toString(), TAkun::RekeningSize);
    // Clamped so the quint8 cannot wrap: a stored level of 300 becomes 255, and -1 becomes 0.
    akun.level = quint8(qBound(0, query.value(4).toInt(), 255));
    akun.tipe = firstChar(query.value(5).toString());
    akun.grup = CutText(query.value(6).toString(), TAkun::GrupSize);
    akun.no_urut = query.value(7).toInt();
    akun.active = firstChar(query.value(8).toString());
    akun.keterangan = CutText(query.value(9).toString(), TAkun::KeteranganSize);
    akun.sub_grup = CutText(query.value(10).toString(), TAkun::SubGrupSize);
    // An unknown use code gives 5, which AccountUseCode turns back into empty text on the next
    // save.
    akun.used_on = AccountUseOf(query.value(11).toString());
    akun.parent_id = query.value(12).toLongLong();
    akun.kelas = AccountClassOf(query.value(13).toString());
}

TAkun GetAkun(const QString &code)
{
    TAkun akun;
    LoadAkun(akun, code);
    return akun;
}

void SaveAkun(const TAkun &akun)
{
    // An empty code writes nothing and raises nothing.
    if (akun.kode.isEmpty())
        return;
    // Not cut to the width: a longer code must be refused, never saved shortened.
    const QString code = akun.kode;
    // A record with an id whose code is not in the table goes to insertAccount, which checks the
    // seven-digit form and may throw.
    if (akun.id > 0 && countRowsOfCode(code) > 0)
        updateAccount(akun, code);
    else
        insertAccount(akun, code);

    // The normal side follows the account to the rows below it (with a code of seven
    // characters that is the account's own row).
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("update sys_akun set tipe = :tipe where kode like concat(:kode, '%')"));
    query.bind(QStringLiteral("tipe"), charText(akun.tipe));
    query.bind(QStringLiteral("kode"), code);
    query.execute();
}

RowAsRead AkunRowAsRead(const QString &code)
{
    DbQuery query(RequireKoneksi(), QStringLiteral("select * from sys_akun where kode = :kode"));
    query.bind(QStringLiteral("kode"), code);
    query.open();
    return query.eof() ? RowAsRead() : RowValuesOf(query);
}

void SaveAkun(const TAkun &akun, const RowAsRead &asRead)
{
    // Without an id or an earlier read row, the plain SaveAkun runs and may insert.
    if (akun.id <= 0 || asRead.isEmpty()) {
        SaveAkun(akun);
        return;
    }
    DbConnection &connection = RequireKoneksi();
    const QString code = akun.kode;
    // The row is chosen by id and written through WriteRowAsRead together with the row as read
    // earlier. kode and level are not among the written columns, so this path never changes them.
    WriteRowAsRead(connection, QStringLiteral("sys_akun"), {{QStringLiteral("id"), akun.id}}, asRead,
                   {{QStringLiteral("rekening"), CutText(akun.rekening, TAkun::RekeningSize)},
                    {QStringLiteral("keterangan"), CutText(akun.keterangan, TAkun::KeteranganSize)},
                    {QStringLiteral("tipe"), charText(akun.tipe)},
                    {QStringLiteral("prefix"), AccountClassCode(akun.kelas)},
                    {QStringLiteral("grup"), CutText(akun.grup, TAkun::GrupSize)},
                    {QStringLiteral("sub_grup"), CutText(akun.sub_grup, TAkun::SubGrupSize)},
                    {QStringLiteral("no_urut"), akun.no_urut},
                    {QStringLiteral("active"), charText(akun.active)},
                    {QStringLiteral("used_on"), AccountUseCode(akun.used_on)},
                    {QStringLiteral("parent_id"), 0},
                    {QStringLiteral("custom_kode"), CutText(akun.vkode, TAkun::VkodeSize)}});
    // As in the plain save, tipe is copied to the account's row and every code that begins with
    // its code.
    DbQuery query(connection, QStringLiteral("update sys_akun set tipe = :tipe where kode like concat(:kode, '%')"));
    query.bind(QStringLiteral("tipe"), charText(akun.tipe));
    query.bind(QStringLiteral("kode"), code);
    query.execute();
}

void FillAccountTypes(QStringList &list)
{
    list.clear();
    // List position equals the class number, with "None" at 0, so an index into the list is a
    // kelas value.
    for (const AccountClass &c : accountClasses)
        list.append(QString::fromLatin1(c.name));
}

QString AccountTypeName(int kelas)
{
    // Class 0 and any number out of range both give "None".
    if (kelas < 1 || kelas >= int(accountClasses.size()))
        return QStringLiteral("None");
    return QString::fromLatin1(accountClasses[kelas].name);
}

quint8 AccountTypeOf(const QString &name)
{
    const QString wanted = name.trimmed();
    // The search starts at 1, so "None" and any unknown name both give 0. Case and surrounding
    // blanks are ignored: " asset" gives 1.
    for (size_t i = 1; i < accountClasses.size(); ++i)
        if (wanted.compare(QLatin1String(accountClasses[i].name), Qt::CaseInsensitive) == 0)
            return quint8(i);
    return 0;
}

QString AccountClassCode(int kelas)
{
    // A number out of range falls back to class 0, whose code is "NN".
    if (kelas < 0 || kelas >= int(accountClasses.size()))
        kelas = 0;
    return QString::fromLatin1(accountClasses[kelas].code);
}

quint8 AccountClassOf(const QString &code)
{
    // Trimmed and upper-cased before matching: " as" gives 1, while "NN" and unknown codes give 0.
    const QString wanted = code.trimmed().toUpper();
    for (size_t i = 1; i < accountClasses.size(); ++i)
        if (wanted == QLatin1String(accountClasses[i].code))
            return quint8(i);
    return 0;
}

QString AccountUseCode(int usedOn)
{
    // 0, negatives and anything from 5 upward give empty text, including the 5 that AccountUseOf
    // returns for unknown codes.
    if (usedOn < 1 || usedOn >= int(accountUses.size()))
        return QStringLiteral("");
    return QString::fromLatin1(accountUses[usedOn]);
}

quint8 AccountUseOf(const QString &code)
{
    const QString wanted = code.trimmed().toUpper();
    // Empty text means no use (0), while a non-empty unknown code gives 5, so the two stay apart.
    if (wanted.isEmpty())
        return 0;
    for (size_t i = 1; i < accountUses.size(); ++i)
        if (wanted == QLatin1String(accountUses[i]))
            return quint8(i);
    return 5;
}

int AkunLevel(const QString &code)
{
    // Traced: "1100000" first has zeros from position 3, so level 2; "1230000" gives 3, "1234500"
    // gives 4, "1234567" gives the leaf level, and "0000000" gives -1. A dotted code is stripped
    // first, so "1.1" becomes "1100000" and gives 2.
    const QString padded = paddedCode(code);
    auto zerosFrom = [&padded](int position) {  // 1-based, to the end
        for (int i = position - 1; i < CodeLength; ++i)
            if (padded.at(i) != u'0')
                return false;
        return true;
    };
    if (zerosFrom(1))
        return -1;
    if (zerosFrom(2))
        return 1;
    if (zerosFrom(3))
        return 2;
    if (zerosFrom(4))
        return 3;
    if (zerosFrom(6))
        return 4;
    return TAkun::LeafLevel;
}

QString AkunPrefixOfLevel(const QString &code, int level)
{
    // Prefix lengths per level: level 4 of "1234567" is "12345". The code is used as given, so a
    // dotted code gives a dotted prefix.
    static constexpr std::array<int, TAkun::LeafLevel> lengths = {1, 2, 3, 5, 7};
    if (level < 1 || level > TAkun::LeafLevel)
        return QStringLiteral("");
    return code.left(lengths[level - 1]);
}

QString FormatKodeAkun(const QString &code)
{
    const int level = AkunLevel(code);
    // A code with no non-zero digit has level -1 and gives empty text.
    if (level < 1)
        return QStringLiteral("");
    const QString padded = paddedCode(code);
    // Segments of the code: digit 1, digit 2, digit 3, digits 4-5, digits 6-7.
    static constexpr std::array<std::pair<int, int>, TAkun::LeafLevel> segments = {
        {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 2}}};
    QStringList parts;
    for (int i = 0; i < level; ++i)
        parts.append(padded.mid(segments[i].first, segments[i].second));
    return parts.join(u'.');
}

QString StripDots(const QString &text)
{
    QString result = text;
    result.remove(u'.');
    return result;
}
