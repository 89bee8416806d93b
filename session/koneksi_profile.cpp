/*
 * Reads and writes the profiles file. SerialiseProfiles lays the rows out in a QDataStream after a
 * magic, a version and a count; combined then XORs every byte with ProfilesXorByte;
 * SaveProfilesFile writes the result through QSaveFile with owner-only permissions. Loading runs
 * the same steps in reverse, and DeserialiseProfiles refuses any mismatch in magic, version, count
 * or trailing bytes, so LoadProfilesFile can tell a missing file from an unreadable one.
 * LoadActiveProfile and SetAsideProfilesFile build on these for start-up and for keeping a damaged
 * file.
 */
#include "session/koneksi_profile.h"

#include "core/records/app_paths.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

namespace {

// Layout (before the byte combination): the magic "KVKP", a version byte, the number of
// rows, then per row profile, server, uid, pwd, db as length-prefixed UTF-8, the port as
// a 32-bit integer and enabled as length-prefixed UTF-8. Big-endian throughout.
constexpr char Magic[4] = {'K', 'V', 'K', 'P'};
// A file with any other version byte is refused as a whole rather than read in part.
constexpr quint8 FormatVersion = 1;
// The smallest row: six empty texts (a 4-byte length each) and the port.
constexpr qint64 SmallestRowBytes = 6 * 4 + 4;

// XOR with the same key undoes itself, so this one function encodes on save and decodes on load.
// The bytes arrive by value and the changed copy is returned.
QByteArray combined(QByteArray bytes, unsigned char key)
{
    for (char &b : bytes)
        b = char(static_cast<unsigned char>(b) ^ key);
    return bytes;
}

void writeText(QDataStream &out, const QString &text)
{
    // QDataStream writes a QByteArray as a 32-bit length followed by its bytes; that is the length
    // prefix the layout relies on.
    out << text.toUtf8();
}

bool readText(QDataStream &in, QString &text)
{
    QByteArray bytes;
    in >> bytes;
    // A length larger than the bytes left sets the stream to ReadPastEnd, and the row is then
    // taken as corrupt.
    if (in.status() != QDataStream::Ok)
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

}  // namespace

void ClearProfile(TKoneksiProfile &profile)
{
    // Assigning a value-initialised record resets every field to the struct's defaults, which puts
    // enabled back to "N".
    profile = TKoneksiProfile{};
}

TKoneksiProfile CutToWidths(const TKoneksiProfile &p)
{
    TKoneksiProfile cut = p;
    // left() keeps shorter texts whole; only longer ones lose their tail.
    cut.profile = p.profile.left(ProfileNameWidth);
    cut.server = p.server.left(ProfileServerWidth);
    cut.uid = p.uid.left(ProfileUidWidth);
    cut.pwd = p.pwd.left(ProfilePwdWidth);
    cut.db = p.db.left(ProfileDbWidth);
    cut.enabled = p.enabled.left(ProfileEnabledWidth);
    return cut;
}

bool IsEnabledProfile(const TKoneksiProfile &profile)
{
    // Both "y" and "Y" count; "Yes", "N" and an empty text do not.
    return profile.enabled.toUpper() == QLatin1String("Y");
}

QString KoneksiFileName()
{
    return ConfigDir() + QStringLiteral("/koneksi.vtd");
}

unsigned char ProfilesXorByte()
{
    // An unset variable and one holding only spaces both give the default byte.
    const QString setting = qEnvironmentVariable("KALVENDORA_KONEKSI_XOR").trimmed();
    if (setting.isEmpty())
        return DefaultProfilesXorByte;
    bool ok = false;
    // Base 0 lets toUInt accept decimal, "0x" hex and leading-zero octal alike. 0, 256 or "abc"
    // are refused with a warning.
    const uint value = setting.toUInt(&ok, 0);
    if (!ok || value < 1 || value > 255) {
        qWarning("KALVENDORA_KONEKSI_XOR is not a number from 1 to 255; the default is used");
        return DefaultProfilesXorByte;
    }
    return static_cast<unsigned char>(value);
}

QByteArray SerialiseProfiles(const QList<TKoneksiProfile> &rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixing the stream version keeps the encoding of each value the same whatever Qt runs the
    // program.
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(Magic, sizeof Magic);
    out << FormatVersion << quint32(rows.size());
    for (const TKoneksiProfile &row : rows) {
        writeText(out, row.profile);
        writeText(out, row.server);
        writeText(out, row.uid);
        writeText(out, row.pwd);
        writeText(out, row.db);
        // The port sits between db and enabled; DeserialiseProfiles must read the fields in
        // exactly this order.
        out << qint32(row.port);
        writeText(out, row.enabled);
    }
    return bytes;
}

bool DeserialiseProfiles(const QByteArray &bytes, QList<TKoneksiProfile> &rows)
{
    // rows is cleared first and filled only at the end, so any failure leaves the caller with no
    // rows rather than part of them.
    rows.clear();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    char magic[sizeof Magic];
    if (in.readRawData(magic, sizeof magic) != int(sizeof magic) || !std::equal(magic, magic + sizeof magic, Magic))
        return false;
    quint8 version = 0;
    quint32 count = 0;
    in >> version >> count;
    // A short stream or a different version byte both reject the file before any row is read.
    if (in.status() != QDataStream::Ok || version != FormatVersion)
        return false;
    // A count the remaining bytes cannot hold means a damaged file, not a big one.
    if (qint64(count) * SmallestRowBytes > bytes.size())
        return false;
    // After the count check, a count of 1000 needs at least 28000 bytes, so a 100-byte file with
    // that count is refused before the loop runs.
    QList<TKoneksiProfile> read;
    for (quint32 i = 0; i < count; ++i) {
        TKoneksiProfile row;
        qint32 port = 0;
        if (!readText(in, row.profile) || !readText(in, row.server) || !readText(in, row.uid) || !readText(in, row.pwd)
            || !readText(in, row.db))
            return false;
        in >> port;
        // A failed port read leaves the stream failed, so this readText returns false and the row
        // is refused.
        if (!readText(in, row.enabled))
            return false;
        row.port = port;
        read.append(row);
    }
    // Bytes left after the last counted row also mark the file as damaged.
    if (!in.atEnd())
        return false;
    rows = read;
    return true;
}

ProfilesFileStatus LoadProfilesFile(const QString &fileName, QList<TKoneksiProfile> &rows)
{
    rows.clear();
    QFile file(fileName);
    if (!file.exists())
        return ProfilesFileStatus::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "The connection profiles file cannot be read:" << fileName << file.errorString();
        return ProfilesFileStatus::Unreadable;
    }
    // A decode failure reports Unreadable, as a failed open does; callers such as
    // EnsureLocalProfile then set the file aside.
    if (!DeserialiseProfiles(combined(file.readAll(), ProfilesXorByte()), rows)) {
        qWarning().noquote() << "The connection profiles file is damaged and is taken as empty:" << fileName;
        return ProfilesFileStatus::Unreadable;
    }
    return ProfilesFileStatus::Loaded;
}

QString SetAsideProfilesFile(const QString &fileName, QString *error)
{
    const QString stem =
        fileName + QStringLiteral(".rusak-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = stem;
    // With a name already taken, "-2", "-3" and so on are tried in turn, so the rename never
    // targets an existing file.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + u'-' + QString::number(n);
    QFile file(fileName);
    if (!file.rename(aside)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return aside;
}

bool SaveProfilesFile(const QString &fileName, const QList<TKoneksiProfile> &rows, QString *error)
{
    // error is filled only when the caller passed one.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(fileName);
    QDir folder = info.absoluteDir();
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("Folder %1 tidak dapat dibuat.").arg(folder.path()));
    // The folder's permissions are set on every save, even when the folder already existed, and
    // the result is not checked.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Before any byte is written: the new file is never readable by others.
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return fail(file.errorString());
    file.write(combined(SerialiseProfiles(rows), ProfilesXorByte()));
    // Commit replaces the old file only here; any earlier failure leaves the old file as it was.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool LoadActiveProfile(TKoneksiProfile &profile, const QString &fileName)
{
    ClearProfile(profile);
    QList<TKoneksiProfile> rows;
    // A missing or unreadable file returns false with the profile already cleared.
    if (LoadProfilesFile(fileName, rows) != ProfilesFileStatus::Loaded)
        return false;
    for (const TKoneksiProfile &row : rows) {
        if (IsEnabledProfile(row)) {
            profile = CutToWidths(row);
            // enabled comes back upper-cased: "y" in the file is returned as "Y".
            profile.enabled = row.enabled.toUpper().left(ProfileEnabledWidth);
            return true;
        }
    }
    return false;
}

void SetActiveProfile(QList<TKoneksiProfile> &rows)
{
    // Every flag is set to "N" and none is set to "Y"; enableCurrentOnly sets its own row to "Y"
    // after this call.
    for (TKoneksiProfile &row : rows)
        row.enabled = QStringLiteral("N");
}
