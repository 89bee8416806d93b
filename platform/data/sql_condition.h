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
