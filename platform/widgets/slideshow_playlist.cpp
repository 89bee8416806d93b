/*
 * Picks slideshow pictures and their times from file names and loads them. The only test is that
 * characters 4 to 6 and 8 to 10 are digits, and parts cut short by a short name count as digits.
 * SlideshowPlaylist filters with IsSlideshowPicture and sorts the result, and SlideshowSeconds
 * reads the same seconds part. LoadBitmapFile turns any readable file into one pixel format.
 */
#include "platform/widgets/slideshow_playlist.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

// Characters 4 to 6 and 8 to 10 of the file name, counting from 1.
QString orderPart(const QString &fileName)
{
    // QString::mid past the end gives a shorter or empty string: "bg-0" gives "0", "bg" gives "".
    return fileName.mid(3, 3);
}
QString secondsPart(const QString &fileName)
{
    return fileName.mid(7, 3);
}

bool allDigits(const QString &text)
{
    // An empty part passes, since all_of over no characters is true.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

bool IsSlideshowPicture(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return allDigits(orderPart(name)) && allDigits(secondsPart(name));
}

QStringList SlideshowPlaylist(const QStringList &paths)
{
    QStringList accepted;
    for (const QString &path : paths) {
        if (IsSlideshowPicture(path))
            accepted << path;
    }
    // Stable, so names that differ only in case keep the order they came in.
    std::stable_sort(accepted.begin(), accepted.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return accepted;
}

int SlideshowSeconds(const QString &path, int whenEmpty)
{
    const QString part = secondsPart(QFileInfo(path).fileName());
    // A short part still counts: "bg-001-01" gives 1 second, and "bg-001" gives whenEmpty.
    if (part.isEmpty() || !allDigits(part))
        return whenEmpty;
    return part.toInt();
}

QImage LoadBitmapFile(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, such as a JPEG's EXIF rotation, before the
    // picture is used.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    // RGB32 has no alpha, so any transparency is dropped in the conversion.
    return image.convertToFormat(QImage::Format_RGB32);
}
