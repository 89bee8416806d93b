#pragma once
// Files and bytes: the MD5 helper of the session token, the program's folder and its
// file lists, and pictures kept in blob columns.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString Md5Hex(const QString &text);

// The program's home folder (AppHomeDir): without a trailing "/" when withoutSeparator
// is set, with one otherwise.
QString AppDir(bool withoutSeparator);

// Whether a file name matches a mask as masks match on the desktop the program came
// from: "*" any run of characters, "?" one character, letters in any case, and a mask
// ending in ".*" also matches names without a dot ("bg-*.*" matches "bg-1").
bool MatchesFileMask(const QString &name, const QString &mask);

// The regular files of the folder (a trailing "/" or "\" is dropped) whose names match
// the mask, as folder + "/" + name, in name order without regard to case. Folders are not
// listed. A missing folder gives an empty list.
QStringList ListFiles(const QString &folder, const QString &mask);

// The picture of a Windows bitmap (BMP) held in a blob; a null image for empty data or
// data that is no bitmap.
QImage BlobToBitmap(const QByteArray &data);
