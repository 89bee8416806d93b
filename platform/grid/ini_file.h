#pragma once
// A small INI file of our own: "[section]" lines, "key=value" lines under them, and
// comment lines starting with ";" or "#". Section names are taken as they stand between
// the brackets, so a name such as "FSupplier\gerek" keeps its backslash (Qt's settings
// class would take it as a group separator). Section and key names are matched without
// regard to case, as Windows does; their first spelling is kept when written. Files are
// read and written as UTF-8, and written atomically (a temporary file renamed over the
// old one), so a crash while saving never leaves half a file.

#include <QList>
#include <QString>
#include <QStringList>

class IniFile
{
public:
    // Reads the file; a missing or unreadable file gives an empty one (false).
    bool load(const QString &fileName);
    // Writes every section in its order; false when the file cannot be written (the old
    // file is then left as it was). Creates the file's folder when it is missing.
    bool save(const QString &fileName) const;

    bool hasSection(const QString &section) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;  // in file order
    QString value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    bool contains(const QString &section, const QString &key) const;
    // Adds the section and the key when they are missing; keeps their place otherwise.
    void setValue(const QString &section, const QString &key, const QString &value);

    QString toText() const;
    void parse(const QString &text);

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);

    QList<Section> m_sections;
};
