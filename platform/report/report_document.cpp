/*
 * Saves a prepared report to its own file, loads it back, and lists a page's texts. Saving writes
 * the name, page size, pages of items and outline into a QDataStream buffer. That buffer is
 * compressed and written through QSaveFile after the magic bytes and a two-byte version. Opening
 * checks the magic and version, uncompresses the payload and reads the same fields in the same
 * order. It throws ReportError for anything that does not parse cleanly to the end. WriteItem and
 * ReadItem, like the save and open functions, must keep exactly the same field order and types.
 */
#include "platform/report/report_document.h"

#include "platform/report/report_error.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

QStringList ReportDocument::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pages.size())
        return texts;
    for (const ReportItem &item : pages.at(page).items)
        if (item.kind == ReportItemKind::Text)
            texts.append(item.text);
    return texts;
}

// The file: the magic bytes, the format's version, then the document written with
// QDataStream and compressed (a damaged file then fails to unpack instead of giving
// half a report).
namespace {

const QByteArray kMagic("KVREPORT");
constexpr quint16 kVersion = 1;
// Fixing the stream version keeps the encoding from changing with the Qt version the program runs
// on.
constexpr auto kStreamVersion = QDataStream::Qt_6_4;

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void NotAReport(const QString &path)
{
    throw ReportError(QStringLiteral("File %1 bukan laporan tersimpan atau sudah rusak.").arg(Native(path)));
}

QDataStream &operator<<(QDataStream &out, const ReportFontSpec &font)
{
    return out << font.family << font.size << font.bold << font.italic << font.underline;
}

QDataStream &operator>>(QDataStream &in, ReportFontSpec &font)
{
    return in >> font.family >> font.size >> font.bold >> font.italic >> font.underline;
}

void WriteItem(QDataStream &out, const ReportItem &item)
{
    out << qint32(item.kind) << item.objectName << item.rect << item.line << item.penWidth << item.color << item.fill
        << item.font << qint32(item.alignment) << item.text << item.value << item.valueIsMoney;
    // Each list is written as a qint32 count followed by its elements, and ReadItem reads it back
    // through ReadCount.
    out << qint32(item.lines.size());
    for (const ReportTextLine &line : item.lines) {
        out << line.text << line.rect << qint32(line.runs.size());
        for (const ReportTextRun &run : line.runs)
            out << qint32(run.start) << qint32(run.length) << run.bold << run.italic << run.underline << run.size;
    }
    out << item.image;
}

// Reads a count and refuses one the rest of the stream cannot hold.
int ReadCount(QDataStream &in)
{
    qint32 count = 0;
    in >> count;
    // Every element takes at least one byte, so a count larger than the bytes left can only come
    // from a damaged file. Refusing it stops a corrupt count from driving a huge loop.
    if (count < 0 || count > in.device()->bytesAvailable())
        in.setStatus(QDataStream::ReadCorruptData);
    // This also returns 0 when an earlier read already failed, so the caller's loop ends at once.
    return in.status() == QDataStream::Ok ? count : 0;
}

bool ReadItem(QDataStream &in, ReportItem &item)
{
    qint32 kind = 0, alignment = 0;
    in >> kind >> item.objectName >> item.rect >> item.line >> item.penWidth >> item.color >> item.fill >> item.font
        >> alignment >> item.text >> item.value >> item.valueIsMoney;
    // A kind outside Text..Image is refused before it is cast to the enum.
    if (kind < int(ReportItemKind::Text) || kind > int(ReportItemKind::Image))
        return false;
    item.kind = ReportItemKind(kind);
    item.alignment = Qt::Alignment(alignment);
    const int lines = ReadCount(in);
    // The status check stops reading as soon as a field fails, instead of looping over the rest of
    // the count.
    for (int l = 0; l < lines && in.status() == QDataStream::Ok; ++l) {
        ReportTextLine line;
        in >> line.text >> line.rect;
        const int runs = ReadCount(in);
        for (int r = 0; r < runs && in.status() == QDataStream::Ok; ++r) {
            qint32 start = 0, length = 0;
            ReportTextRun run;
            in >> start >> length >> run.bold >> run.italic >> run.underline >> run.size;
            run.start = start;
            run.length = length;
            line.runs.append(run);
        }
        item.lines.append(line);
    }
    in >> item.image;
    return in.status() == QDataStream::Ok;
}

}  // namespace

QString ReportDocumentFileSuffix()
{
    return QStringLiteral("kvr");
}

void SaveReportDocument(const ReportDocument &document, const QString &path)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out << document.name << document.pageSize << qint32(document.pages.size());
        for (const ReportPage &page : document.pages) {
            out << qint32(page.items.size());
            for (const ReportItem &item : page.items)
                WriteItem(out, item);
        }
        out << qint32(document.outline.size());
        for (const ReportOutlineEntry &entry : document.outline)
            out << qint32(entry.level) << entry.text << qint32(entry.page) << entry.top;
    }
    // The header stays outside the compression, so a foreign file or one with another version is
    // recognised without unpacking anything.
    QByteArray data = kMagic;
    {
        QDataStream header(&data, QIODevice::Append);
        // kVersion goes in as two bytes in QDataStream's default big-endian order, and
        // OpenReportDocument reads exactly those two bytes back.
        header << kVersion;
    }
    data += qCompress(payload);
    // QSaveFile replaces the target only on commit, so a failed save leaves an existing file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw ReportError(QStringLiteral("File tidak dapat ditulis: %1\n%2").arg(Native(path), file.errorString()));
}

ReportDocument OpenReportDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("File tidak dapat dibuka: %1\n%2").arg(Native(path), file.errorString()));
    const QByteArray data = file.readAll();
    // The file must hold the magic plus the two version bytes before anything is read.
    if (!data.startsWith(kMagic) || data.size() < kMagic.size() + 2)
        NotAReport(path);
    quint16 version = 0;
    {
        QDataStream header(data.mid(kMagic.size(), 2));
        header >> version;
    }
    if (version != kVersion)
        throw ReportError(QStringLiteral("File %1 dibuat oleh versi program yang lain.").arg(Native(path)));
    // qUncompress returns an empty array for data it cannot unpack, and the next check turns that
    // into NotAReport.
    const QByteArray payload = qUncompress(data.mid(kMagic.size() + 2));
    if (payload.isEmpty())
        NotAReport(path);

    ReportDocument document;
    QDataStream in(payload);
    in.setVersion(kStreamVersion);
    in >> document.name >> document.pageSize;
    const int pages = ReadCount(in);
    for (int p = 0; p < pages && in.status() == QDataStream::Ok; ++p) {
        ReportPage page;
        const int items = ReadCount(in);
        // ReadItem returns false on any stream failure, so one damaged item rejects the whole
        // file.
        for (int i = 0; i < items; ++i) {
            ReportItem item;
            if (!ReadItem(in, item))
                NotAReport(path);
            page.items.append(std::move(item));
        }
        document.pages.append(std::move(page));
    }
    const int entries = ReadCount(in);
    for (int e = 0; e < entries && in.status() == QDataStream::Ok; ++e) {
        ReportOutlineEntry entry;
        qint32 level = 0, page = 0;
        in >> level >> entry.text >> page >> entry.top;
        entry.level = level;
        entry.page = page;
        document.outline.append(entry);
    }
    // Trailing bytes, a failed read or an empty page size all mean the file was not written by
    // SaveReportDocument.
    if (in.status() != QDataStream::Ok || !in.atEnd() || document.pageSize.isEmpty())
        NotAReport(path);
    for (const ReportOutlineEntry &entry : document.outline)
        if (entry.page < 0 || entry.page >= document.pages.size())
            NotAReport(path);
    return document;
}
