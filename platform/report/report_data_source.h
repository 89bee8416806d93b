#pragma once
// What a report reads: a named table of rows, in the order the report should print them.
// Windows adapt their datasets to this interface; ReportTable is the plain in-memory form
// (used by the report frame's own datasets, by tests, and by windows that copy rows).
//
// A report reads every value it needs while it is laid out, so a window may close its
// dataset as soon as the preview or print call returns.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;

    // The name templates use for it ("bkglumum", "frxheader").
    virtual QString name() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // The value of a field (one of fieldNames(), spelt as there) in a row 0..rowCount()-1.
    virtual QVariant value(int row, const QString &field) const = 0;
};

class ReportTable : public ReportDataSource
{
public:
    ReportTable(const QString &name, const QStringList &fields);

    QString name() const override { return m_name; }
    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;

    // Appends a row; values are given in the order of the fields, missing ones are null.
    void addRow(const QVariantList &values);
    void clear() { m_rows.clear(); }

private:
    QString m_name;
    QStringList m_fields;
    QHash<QString, int> m_columnOf;
    QList<QVariantList> m_rows;
};
