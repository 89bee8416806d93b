#pragma once
// The pictures of the front-page slideshow and how long each stays on screen, both read
// from the file names: "bg-" + a three-digit order (characters 4 to 6) + one separator +
// three digits of seconds (characters 8 to 10) + the extension, as "bg-001-010.png".
// A part that the name is too short to hold counts as digits and as empty.

#include <QImage>
#include <QString>
#include <QStringList>

// Whether the file name (the folder is ignored) has only digits in its order and its
// seconds part: "bg-001-010.png" and "bg-001" are pictures, "bg-x01-010.jpg" and
// "bg-004-.jpg" are not.
bool IsSlideshowPicture(const QString &path);

// The accepted files, sorted as text without regard to case.
QStringList SlideshowPlaylist(const QStringList &paths);

// The seconds part of the file name; whenEmpty when the name does not hold one.
int SlideshowSeconds(const QString &path, int whenEmpty);

// The picture of a file of any format Qt reads (BMP, ICO, JPEG, PNG, ...) in 24-bit
// colour. A missing, unreadable or undecodable file gives a null image, never an error.
QImage LoadBitmapFile(const QString &path);
