/*
 * Keeps an INI document in memory as an ordered list of sections, each holding ordered key/value
 * entries, and finds both by name without regard to case. load reads the file as UTF-8 and hands
 * the text to parse, which builds the list through the same setValue that callers use. toText
 * writes the list back out, and save puts that text on disk through QSaveFile. parse keeps no
 * comment lines and no lines it cannot place, so loading a file and saving it again drops them.
 */
#include "platform/grid/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Every section and key lookup goes through here, so "Main" and "MAIN" name the same section.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool IniFile::load(const QString &fileName)
{
    // The list is cleared first, so a file that cannot be opened leaves the object empty rather
    // than holding an earlier file's sections.
    m_sections.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parse(QString::fromUtf8(file.readAll()));
    return true;
}

bool IniFile::save(const QString &fileName) const
{
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toText().toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;  // QSaveFile drops the temporary file when it is not committed
    return file.commit();
}

void IniFile::parse(const QString &text)
{
    m_sections.clear();
    Section *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // A header that repeats later, in any case, reopens the first section of that name, so its
        // keys join the earlier ones and no second section is made.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString name = trimmed.mid(1, trimmed.size() - 2);
            current = findSection(name);
            if (!current) {
                m_sections.append({name, {}});
                // current points into m_sections and stays valid until the next header, because
                // setValue below always finds current's section and appends no section.
                current = &m_sections.last();
            }
            continue;
        }
        // The line is split at its first "=", so "a=b=c" gives key "a" and value "b=c"; only the
        // key is trimmed, and the value keeps its spaces.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!current || equals <= 0)
            continue;  // a line outside a section or without a key has no meaning here
        // A key that repeats within a section keeps its first place and spelling but ends with the
        // last value read.
        setValue(current->name, line.left(equals).trimmed(), line.mid(equals + 1));
    }
}

QString IniFile::toText() const
{
    QString text;
    for (const Section &section : m_sections) {
        // A blank line separates sections; a section with no entries is still written as its
        // header alone.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + section.name + QStringLiteral("]\n");
        for (const Entry &entry : section.entries)
            text += entry.key + QLatin1Char('=') + entry.value + QLatin1Char('\n');
    }
    return text;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &section : m_sections)
        if (sameName(section.name, name))
            return &section;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // The non-const lookup reuses the const one, and the cast is sound because this object is not
    // const. The pointer stays good only until m_sections next grows.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names << section.name;
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section))
        for (const Entry &entry : s->entries)
            names << entry.key;
    return names;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section))
        for (const Entry &entry : s->entries)
            if (sameName(entry.key, key))
                return true;
    return false;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (const Section *s = findSection(section))
        for (const Entry &entry : s->entries)
            if (sameName(entry.key, key))
                return entry.value;
    return defaultValue;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.append({section, {}});
        s = &m_sections.last();
    }
    for (Entry &entry : s->entries) {
        // Only the value changes, so setting "port" over "Port=1" keeps the spelling "Port" and
        // its place in the section.
        if (sameName(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    s->entries.append({key, value});
}
