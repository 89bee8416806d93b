#pragma once
// Connection profiles: the record the start-up connects with, and the profiles file
// config/koneksi.vtd under the application's home folder that holds every profile of
// this workstation. Exactly one profile, the enabled one, is used at start-up.
//
// The file is the serialised profile table with every byte combined (exclusive-or) with
// one byte. That byte is a setting: the environment variable KALVENDORA_KONEKSI_XOR
// (a number 1-255, decimal or 0x-hex) or, when it is not set, DefaultProfilesXorByte.
// The combination only keeps the password from being read at a glance; what protects
// the file is its mode: it is written atomically with mode 0600 in a folder of mode 0700.

#include <QList>
#include <QString>

// Widths of the text fields, in characters: longer texts are cut to them.
constexpr int ProfileNameWidth = 50;
constexpr int ProfileServerWidth = 75;
constexpr int ProfileUidWidth = 30;
constexpr int ProfilePwdWidth = 30;
constexpr int ProfileDbWidth = 30;
constexpr int ProfileEnabledWidth = 1;

struct TKoneksiProfile
{
    QString profile;
    QString server;
    QString uid;
    QString pwd;
    QString db;
    int port = 0;
    QString enabled = QStringLiteral("N");

    bool operator==(const TKoneksiProfile &) const = default;
};

// Empty texts, port 0, enabled "N".
void ClearProfile(TKoneksiProfile &profile);

// Every text cut to its field's width.
TKoneksiProfile CutToWidths(const TKoneksiProfile &profile);

// True when enabled, upper-cased, is "Y".
bool IsEnabledProfile(const TKoneksiProfile &profile);

// <home>/config/koneksi.vtd
QString KoneksiFileName();

constexpr unsigned char DefaultProfilesXorByte = 0x5C;
unsigned char ProfilesXorByte();

enum class ProfilesFileStatus { Loaded, Missing, Unreadable };

// Reads the profiles file. A missing file gives no rows; an unreadable or corrupt one
// gives no rows too (and a warning on standard error, never with the file's content).
ProfilesFileStatus LoadProfilesFile(const QString &fileName, QList<TKoneksiProfile> &rows);

// Renames an unreadable profiles file to "<name>.rusak-yyyyMMdd-hhmmss" in its folder
// (with "-2", "-3"... when that name is taken), so that it is kept as it was and a new
// file can be written. The new name, or an empty text when the file could not be
// renamed (the reason in `error`).
QString SetAsideProfilesFile(const QString &fileName, QString *error = nullptr);

// Writes the rows atomically (the old file stays whole until the new one is complete),
// with mode 0600, creating the folder with mode 0700 when needed. On failure returns
// false and says why in `error` (never with a password).
bool SaveProfilesFile(const QString &fileName, const QList<TKoneksiProfile> &rows, QString *error = nullptr);

// The file's bytes for the rows, and the rows of the file's bytes (false: corrupt).
QByteArray SerialiseProfiles(const QList<TKoneksiProfile> &rows);
bool DeserialiseProfiles(const QByteArray &bytes, QList<TKoneksiProfile> &rows);

// Clears the record; then fills it from the first row of the file whose enabled flag,
// upper-cased, is "Y" (texts cut to their widths, enabled handed back upper-cased).
// True when such a row was found; false without a file or without an enabled row.
bool LoadActiveProfile(TKoneksiProfile &profile, const QString &fileName = KoneksiFileName());

// Every row with enabled "N", same order.
void SetActiveProfile(QList<TKoneksiProfile> &rows);
