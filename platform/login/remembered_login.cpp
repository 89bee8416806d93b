/*
 * Converts the remembered login to and from its fixed 154-byte layout, and reads or writes it as a
 * whole file.
 */
#include "platform/login/remembered_login.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Writes a length byte, then the text's Latin-1 bytes. The cut to 75 characters keeps the 76 bytes
// inside one slot; for example, a 90-character login is stored as 75 characters.
void putText(QByteArray &buffer, int offset, const QString &text)
{
    const QByteArray bytes = text.left(RememberedTextWidth).toLatin1();
    buffer[offset] = char(bytes.size());
    for (int i = 0; i < bytes.size(); ++i)
        buffer[offset + 1 + i] = bytes[i];
}

QString getText(const QByteArray &buffer, int offset)
{
    // The length byte is clamped, so a damaged file with a larger value still reads only the 75
    // bytes of its own slot.
    const int length = qMin(int(quint8(buffer[offset])), RememberedTextWidth);
    return QString::fromLatin1(buffer.constData() + offset + 1, length);
}

}  // namespace

QByteArray EncodeRememberedLogin(const RememberedLogin &remembered)
{
    QByteArray buffer(RememberedLoginFileSize, '\0');
    putText(buffer, RememberedLoginOffset, remembered.login);
    putText(buffer, RememberedPasswordOffset, QString());
    buffer[RememberedFlagOffset] = remembered.remember ? 'Y' : 'N';
    buffer[RememberedFlagOffset + 1] = '\0';
    return buffer;
}

RememberedLogin DecodeRememberedLogin(const QByteArray &bytes)
{
    RememberedLogin result;
    if (bytes.size() != RememberedLoginFileSize)
        return result;
    if (bytes[RememberedFlagOffset] != 'Y' || bytes[RememberedFlagOffset + 1] != '\0')
        return result;
    result.remember = true;
    result.login = getText(bytes, RememberedLoginOffset);
    return result;
}

RememberedLogin ReadRememberedLogin(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte more than the layout is read, so a longer file shows the wrong size and is
    // rejected.
    return DecodeRememberedLogin(file.read(RememberedLoginFileSize + 1));
}

bool WriteRememberedLogin(const QString &fileName, const RememberedLogin &remembered)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner-only permissions are set before any bytes are written.
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    file.write(EncodeRememberedLogin(remembered));
    return file.commit();
}
