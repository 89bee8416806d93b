#pragma once
// DataSet: rows of named, typed fields held in memory, with a current row. It is the one
// model behind every grid, lookup and entry window: a list loaded from a query, the
// copy of a query's rows a list window shows, the line table of a journal window or
// the profile table of the connection dialog filled by code.
//
// - Fields are defined by code (addField) or taken from the query that loads the rows.
//   Names are matched without regard to case.
// - A dataset with a query (setQuery) reads its rows on open() and refresh(); one
//   without keeps the rows it is given (loadFrom, copyFrom, append/post).
// - States: Inactive (closed), Browse, Edit (edit() on the current row) and Insert
//   (append()). setValue() works on the edit buffer; post() stores it, cancel() drops
//   it. A row being inserted joins the rows when it is posted.
// - A local filter predicate and a local order pick and arrange the rows a window sees;
//   rowCount(), the current row and row numbers all speak of those visible rows. A
//   second predicate, the search filter, belongs to the grid's search panel: it narrows
//   the rows further and leaves the window's own filter alone.
// - A bookmark remembers a row. With key fields (setKeyFields) it finds the row again
//   by its key after a re-read; without, it finds it while the rows are not re-read.
// - disableControls()/enableControls() hold the notifications of a batch of changes
//   and send one reset at the end, so a grid repaints once.
// Misuse (an unknown field, editing a closed dataset, a value that does not fit the
// field's type) throws DbError with code 0.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class DbConnection;
class DbQuery;
class DataSet;

enum class FieldType { Text, Integer, Float, Boolean, Date, DateTime, Time, Bytes };

FieldType FieldTypeOf(QMetaType type);
bool IsTextField(FieldType type);

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // Text: the most characters kept (a longer text is cut); 0: no limit
};

struct Bookmark
{
    quint64 rowId = 0;  // 0: no row
    QVariantList key;   // the row's key values, when the dataset has key fields
    bool isNull() const { return rowId == 0; }
};

struct SortField
{
    QString name;
    bool descending = false;
};

// One stored row as a filter predicate sees it.
class DataRow
{
public:
    QVariant value(int field) const { return m_values.value(field); }
    QVariant value(const QString &name) const;
    const DataSet &dataSet() const { return m_dataSet; }

private:
    friend class DataSet;
    DataRow(const DataSet &dataSet, const QList<QVariant> &values) : m_dataSet(dataSet), m_values(values) {}
    const DataSet &m_dataSet;
    const QList<QVariant> &m_values;
};

class DataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Filter = std::function<bool(const DataRow &)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // Fields defined by code stay through close, open and re-reads.
    void addField(const QString &name, FieldType type, int size = 0);
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int index) const { return m_fields.at(index); }
    int fieldIndex(const QString &name) const;   // -1 when there is none
    int requireField(const QString &name) const; // throws DbError when there is none

    // The query read by open() and refresh(); bound values are kept for every re-read.
    void setQuery(DbConnection &connection, const QString &sql);
    void bind(const QString &name, const QVariant &value);
    bool hasQuery() const { return m_connection != nullptr; }

    void open();
    void close();    // a dataset with a query forgets its rows; one without keeps them
    void refresh();  // re-reads the query (nothing without one); stands on the first row
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Replace the rows (and open): from the open query's current row to its end, or
    // the other dataset's visible rows. Without fields defined by code the fields are
    // taken from the source; with them, columns are matched by name.
    void loadFrom(DbQuery &query);
    void copyFrom(const DataSet &other);
    // Drops every row at once (the routine that deletes row by row is ClearDataSet).
    void emptyTable();

    int rowCount() const { return int(m_visible.size()); }
    bool isEmpty() const { return m_visible.isEmpty(); }
    int currentRow() const { return m_current; }  // -1 when there is no row
    void setCurrentRow(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }  // next() went past the last row, or no rows
    bool bof() const { return m_bof; }

    // The current row's value; while editing or inserting, the edit buffer's.
    QVariant value(int field) const;
    QVariant value(const QString &name) const { return value(requireField(name)); }
    // A visible row's stored value (what a grid shows).
    QVariant valueAt(int row, int field) const;

    void edit();
    void append();
    void setValue(int field, const QVariant &value);
    void setValue(const QString &name, const QVariant &value) { setValue(requireField(name), value); }
    void post();
    void cancel();
    void deleteRow();  // the current row

    void setKeyFields(const QStringList &names);
    QStringList keyFields() const;
    Bookmark bookmark() const { return bookmarkAt(m_current); }
    Bookmark bookmarkAt(int row) const;
    bool bookmarkValid(const Bookmark &bookmark) const { return rowOf(bookmark) >= 0; }
    bool gotoBookmark(const Bookmark &bookmark);  // false (current row kept) when not valid
    int rowOf(const Bookmark &bookmark) const;    // visible row, -1 when not valid
    bool locate(const QString &name, const QVariant &value);  // first row with that value

    void setFilter(Filter filter);
    void setFiltered(bool filtered);
    bool isFiltered() const { return m_filtered; }
    void setSearchFilter(Filter filter);  // an empty function: no search filter
    bool hasSearchFilter() const { return bool(m_searchFilter); }
    void setSortOrder(const QList<SortField> &order);  // empty: the rows' own order
    QList<SortField> sortOrder() const { return m_sortOrder; }

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

signals:
    void aboutToReset();
    void reset();
    void aboutToInsertRows(int first, int last);
    void rowsInserted(int first, int last);
    void aboutToRemoveRows(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged(DataSet::State state);
    // Sent after every post and every delete, also while the controls are disabled.
    void afterPost();
    void afterDelete();

private:
    struct Row
    {
        quint64 id = 0;
        QList<QVariant> values;
    };

    void requireActive() const;
    void requireBrowse() const;
    void setState(State state);
    void setCurrent(int row);
    void replaceRows(QList<FieldDef> fields, QList<Row> rows);
    QList<FieldDef> targetFields(const QList<FieldDef> &sourceFields) const;
    void rebuildVisible();
    QList<int> computeVisible() const;
    bool passesFilter(const Row &row) const;
    static QVariant normalized(const FieldDef &field, const QVariant &value);
    QList<int> keyFieldIndexes() const;
    static QString keyText(const QList<QVariant> &keyValues);
    void buildIndexes() const;
    void invalidateIndexes() { m_indexesValid = false; }
    int storageIndexOfCurrent() const { return m_current >= 0 ? m_visible.at(m_current) : -1; }

    void resetWith(const std::function<void()> &change);
    void holdForReset();
    void checkBrowseMode();
    void removeVisibleRow(int row);

    QList<FieldDef> m_fields;
    bool m_fieldsFromCode = false;
    QList<Row> m_rows;
    QList<int> m_visible;  // storage indices of the visible rows, in display order
    quint64 m_nextRowId = 1;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    QList<QVariant> m_buffer;

    DbConnection *m_connection = nullptr;
    QString m_sql;
    QList<QPair<QString, QVariant>> m_bound;

    QStringList m_keyNames;
    Filter m_filter;
    bool m_filtered = false;
    Filter m_searchFilter;
    QList<SortField> m_sortOrder;

    int m_disableCount = 0;
    bool m_resetHeld = false;     // aboutToReset sent while the controls were disabled
    bool m_currentMoved = false;  // the current row moved while they were disabled

    mutable bool m_indexesValid = false;
    mutable QHash<quint64, int> m_rowById;   // row id -> visible row
    mutable QHash<QString, int> m_rowByKey;  // key text -> visible row
};

// Holds a dataset's controls for the life of a block.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(DataSet &dataSet) : m_dataSet(dataSet) { m_dataSet.disableControls(); }
    ~ControlsDisabled() { m_dataSet.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    DataSet &m_dataSet;
};
