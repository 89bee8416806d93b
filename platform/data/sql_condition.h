#pragma once
// A piece of a WHERE clause with its values kept apart, to be bound by name: what the
// filters of the lists and pickers build, so that what a user typed never becomes SQL
// text.
//
//     const SqlCondition search = KeywordCondition({"nama"}, {text});
//     rows->setQuery(connection, "select * from ref_bank where " + search.text);
//     search.bindTo(*rows);

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

struct SqlCondition
{
    QString text;                            // empty: no condition
    QList<QPair<QString, QVariant>> values;  // name (without ':') and value

    // Binds every value to the query or dataset (anything with bind(name, value)).
    template <class Target>
    void bindTo(Target &target) const
    {
        for (const auto &[name, value] : values)
            target.bind(name, value);
    }
};

// The condition of a list's search: a row passes when one of the columns holds one of
// the keywords, case ignored, every character taken as it is ("%" and "_" find
// themselves: LikeContainsPattern, platform/data/like_match.h). For the columns nama,
// kode and the keywords "a", "b":
//   ((upper(nama) like :kw0 escape '!') or (upper(nama) like :kw1 escape '!') or
//    (upper(kode) like :kw0 escape '!') or (upper(kode) like :kw1 escape '!'))
// with kw0 = "%A%", kw1 = "%B%".
// Blank keywords are skipped; with no keyword (or no column) the condition is "1=1",
// so a blank search lists every row. namePrefix names the placeholders, for a query that
// holds two such conditions. Column names come from code and must be plain identifiers
// (DbError otherwise).
SqlCondition KeywordCondition(const QStringList &columns, const QStringList &keywords,
                              const QString &namePrefix = QStringLiteral("kw"));
