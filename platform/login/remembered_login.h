#pragma once
// The remembered-login file beside the program (the program's file name with ".conf"),
// exactly 154 bytes, written anew from a zero-filled buffer on every OK of the login
// dialog:
//
//   offset   0, 76 bytes: the login: a length byte (0-75), then up to 75 Latin-1
//                          characters (others become "?"), the rest zero;
//   offset  76, 76 bytes: the password slot, same form; always written empty: a
//                          password is never remembered;
//   offset 152,  2 bytes: the "Remember" flag as one 16-bit little-endian character,
//                          "Y" ticked, "N" not.
//
// The file is written with mode 0600.

#include <QByteArray>
#include <QString>

constexpr int RememberedLoginFileSize = 154;
constexpr int RememberedTextWidth = 75;
constexpr int RememberedLoginOffset = 0;
constexpr int RememberedPasswordOffset = 76;
constexpr int RememberedFlagOffset = 152;

struct RememberedLogin
{
    QString login;
    bool remember = false;
};

QByteArray EncodeRememberedLogin(const RememberedLogin &remembered);

// Reads what a file of the layout holds (a password in an older file is ignored). Any
// other size, or a flag other than "Y", gives an empty login and no tick.
RememberedLogin DecodeRememberedLogin(const QByteArray &bytes);

// A missing or unreadable file reads as nothing remembered.
RememberedLogin ReadRememberedLogin(const QString &fileName);
// False when the file cannot be written (the login goes on all the same).
bool WriteRememberedLogin(const QString &fileName, const RememberedLogin &remembered);
