/*
 * Helpers for file names and file data; ListFiles relies on MatchesFileMask, which builds its
 * patterns with maskExpression.
 */
#include "core/file_utils.h"

#include "core/records/app_paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

namespace {

QRegularExpression maskExpression(const QString &mask)
{
    QString pattern;
    for (const QChar c : mask) {
        // "*" becomes ".*", "?" matches one character, and everything else is escaped. The pattern
        // is anchored and case-insensitive, so "*.BMP" matches "logo.bmp".
        if (c == u'*')
            pattern += QStringLiteral(".*");
        else if (c == u'?')
            pattern += u'.';
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

}  // namespace

QString Md5Hex(const QString &text)
{
    // Hashes the UTF-8 bytes; toHex gives 32 lowercase hex digits.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString AppDir(bool withoutSeparator)
{
    QString dir = AppHomeDir();
    // Trailing slashes are removed but a lone "/" is kept: "/opt/app//" gives "/opt/app", or
    // "/opt/app/" with the separator.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return withoutSeparator ? dir : dir + u'/';
}

bool MatchesFileMask(const QString &name, const QString &mask)
{
    if (maskExpression(mask).match(name).hasMatch())
        return true;
    // "name.*" stands also for the name without an extension.
    return mask.endsWith(QLatin1String(".*")) && !name.contains(u'.')
        && maskExpression(mask.chopped(2)).match(name).hasMatch();
}

QStringList ListFiles(const QString &folder, const QString &mask)
{
    QString dir = folder;
    while (dir.size() > 1 && (dir.endsWith(u'/') || dir.endsWith(u'\\')))
        dir.chop(1);
    QStringList files;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries)
        if (entry.isFile() && MatchesFileMask(entry.fileName(), mask))
            files.append(dir + u'/' + entry.fileName());
    return files;
}

QImage BlobToBitmap(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    return QImage::fromData(data, "BMP");
}
