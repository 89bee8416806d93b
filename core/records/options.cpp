/*
 * Keeps named options either on the server or in a local text file of name=value lines. The server
 * side calls the stored functions get_option and set_option through the shared connection. The
 * local side reads the whole file into lines and finds the name's line by the text before its
 * first "=". It then changes, appends or removes that one line and writes every line back through
 * a QSaveFile. FiscalYearStart turns a database option into a date, and OptionNumber reads a
 * number first in the C form and then with a decimal comma.
 */
#include "core/records/options.h"

#include "core/records/app_paths.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace {

// The file's lines; none when it does not exist. A UTF-8 byte-order mark is skipped.
QStringList readOptionLines()
{
    QFile file(LocalOptionsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // The mark is three bytes at the very start; left in place it would become part of the first
    // name, and that name would never match.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // A file that ends in a line end splits into one extra empty piece; only that last piece is
    // dropped, so blank lines inside the file are kept and written back.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the line end of the last line
    // Splitting on LF leaves the CR of each CR LF line end behind; it is chopped so that no value
    // ends in it.
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

void writeOptionLines(const QStringList &lines)
{
    const QString path = LocalOptionsFile();
    // mkpath also succeeds when the folder already exists, so only a failure to create it throws.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw AppError(QStringLiteral("Folder %1 tidak dapat dibuat.").arg(QFileInfo(path).absolutePath()));
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failed
    // write leaves the old file whole.
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    // A short write counts as a failure just like a failed open; because of the short-circuit
    // order, commit() is only tried after the whole buffer went out.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("File %1 tidak dapat ditulis: %2").arg(path, file.errorString()));
}

// The index of the line that holds the name, or -1.
int lineOfName(const QStringList &lines, const QString &name)
{
    for (int i = 0; i < lines.size(); ++i) {
        // Lines without "=" never match; the name is compared with the part before the first "=",
        // so the line "ABC=x" matches the name "abc".
        const qsizetype equals = lines.at(i).indexOf(u'=');
        if (equals >= 0 && QStringView(lines.at(i)).left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString localOption(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QStringList lines = readOptionLines();
    const int index = lineOfName(lines, name);
    // The value is everything after the first "=", so the line "a=b=c" gives "b=c".
    return index < 0 ? QString() : lines.at(index).mid(lines.at(index).indexOf(u'=') + 1);
}

void setLocalOption(const QString &name, const QString &value)
{
    // A name holding "=" would be split at the wrong place on reading, and a line break would
    // start a new line of its own.
    if (name.isEmpty() || name.contains(u'=') || name.contains(u'\r') || name.contains(u'\n'))
        throw AppError(QStringLiteral("Nama opsi tidak valid: %1").arg(name));
    QString oneLine = value;
    // CR LF is replaced first, so "a\r\nb" gives "a b" and not two blanks.
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');

    QStringList lines = readOptionLines();
    const int index = lineOfName(lines, name);
    // An empty value removes the name's line; when the name is absent nothing is written at all.
    if (oneLine.isEmpty()) {
        if (index < 0)
            return;
        lines.removeAt(index);
    } else if (index >= 0) {
        // The name part keeps its case as stored; only the text after the first "=" is replaced.
        lines[index] = lines.at(index).left(lines.at(index).indexOf(u'=') + 1) + oneLine;
    } else {
        lines.append(name + u'=' + oneLine);
    }
    writeOptionLines(lines);
}

QString textOf(const QString &text)
{
    return CutText(text, -1);  // never null: a null text would go to the server as NULL
}

}  // namespace

QString LocalOptionsFile()
{
    return ConfigDir() + QStringLiteral("/_options.cfg");
}

QString GetOption(const QString &name, bool local)
{
    if (local)
        return localOption(name);
    // The answer is the first column of the first row; RequireKoneksi throws DbError when no
    // connection is set.
    DbQuery query(RequireKoneksi(), QStringLiteral("select get_option(:nama)"));
    query.bind(QStringLiteral("nama"), textOf(name));
    query.open();
    return query.value(0).toString();
}

QString SetOption(const QString &name, const QString &value, bool local)
{
    if (local) {
        setLocalOption(name, value);
        return QStringLiteral("N");
    }
    DbQuery query(RequireKoneksi(), QStringLiteral("select set_option(:nama, :nilai)"));
    query.bind(QStringLiteral("nama"), textOf(name));
    query.bind(QStringLiteral("nilai"), textOf(value));
    query.open();
    return query.value(0).toString();
}

QDate FiscalYearStart(const QString &unit, int year)
{
    const QDate firstOfJanuary(year, 1, 1);
    // The option name is the unit code followed directly by "tahunfiskal", as in "001tahunfiskal".
    const QString option = GetOption(unit + QStringLiteral("tahunfiskal"), false);
    if (option.size() != 8)
        return firstOfJanuary;
    // Characters 4-5 are the month and 6-7 the day: "20240701" gives month 7 and day 1, so for
    // year 2025 the start is 1 July 2025.
    const int month = StrToIntDefault(option.mid(4, 2), 0);
    const int day = StrToIntDefault(option.mid(6, 2), 0);
    // A day the month lacks, such as "20230229" in a year that is not a leap year, gives an
    // invalid date and so 1 January.
    const QDate start(year, month, day);
    return start.isValid() ? start : firstOfJanuary;
}

double OptionNumber(const QString &text, double defaultValue)
{
    bool ok = false;
    // The C locale reads "12.5"; text it rejects goes on to StrToFloatDefault, which reads "12,5".
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok)
        return std::isfinite(value) ? value : defaultValue;
    return StrToFloatDefault(text, defaultValue);
}
