#pragma once
// Backup files made unsound on purpose, for the tests of the restore: the text of a
// complete backup with a statement the server refuses after the chart of accounts was
// replaced, and the small file helpers they need.

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray ReadWholeFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteWholeFile(const QString &fileName, const QByteArray &text)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The statement of the dump that inserts the rows of the chart of accounts (over several
// lines, up to its ";"); empty when there is none.
inline QByteArray ChartOfAccountsRows(const QByteArray &backup)
{
    const qsizetype start = backup.indexOf("\nINSERT INTO `sys_akun` VALUES") + 1;
    if (start <= 0)
        return {};
    const qsizetype end = backup.indexOf(";\n", start);
    return end < 0 ? QByteArray() : backup.mid(start, end + 1 - start);
}

// The backup with `before` and then the rows of the chart of accounts a second time (a
// duplicate key the server refuses), right after the chart was emptied and filled again.
// Empty when the backup holds no chart of accounts.
inline QByteArray WithRefusedStatement(QByteArray backup, const QByteArray &before = {})
{
    const QByteArray rows = ChartOfAccountsRows(backup);
    if (rows.isEmpty())
        return {};
    const QByteArray unlock = "UNLOCK TABLES;\n";
    const qsizetype after = backup.indexOf(unlock, backup.indexOf(rows)) + unlock.size();
    return backup.insert(after, before + rows + '\n');
}
