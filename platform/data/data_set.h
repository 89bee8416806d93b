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
// - Writing back (setUpdateTable): a dataset read from one table posts its own edits by
//   its key fields: post() of an edited row is an UPDATE of the fields that changed,
//   post() of an appended row an INSERT (the id the server gives an auto-increment key is
//   read back into the row), deleteRow() a DELETE. Fields that are not columns of the
//   table (joined, computed, calculated) are not written. A failed write throws and
//   leaves the edit as it was (post) or the row in place (deleteRow).
//   A row that another user changed or deleted since it was read is refused with
//   RowChangedMeanwhile (row_as_read.h): the row is locked and compared with the values
//   it was read with before it is written or deleted, and only the fields changed here
//   are written. Fields the database keeps by itself (a trigger fills them from another
//   row) are named with setFieldsKeptByDatabase: never written, never compared.
//       QD.setQuery(db, "select *, format_akun_name(rekening) as rek from acc_jurnal_detail"
//                       " where kode_jurnal = :idjurnal");
//       QD.setKeyFields({"id"});
//       QD.setUpdateTable("acc_jurnal_detail");
// - Cached updates (setCachedUpdates(true)): post() and deleteRow() only change the rows
//   and keep the changes; applyUpdates() writes them all, in the order they were made,
//   inside the connection's running transaction (or its own). On failure everything it
//   wrote is rolled back and the changes stay, so nothing typed is lost.
//       QD.applyUpdates();                   // own transaction: committed, changes cleared
//   or, with other writes in one transaction of the caller:
//       TransactionGuard guard(db.transactions());
//       QJ.applyUpdates(); QD.applyUpdates();   // joined: changes still kept
//       if (guard.commit(&failure)) { QJ.commitUpdates(); QD.commitUpdates(); }
//   cancelUpdates() drops the changes and shows the rows as they were read.
// - Master and detail (setMaster): a detail follows the current row of its master. With
//   a query, the master's fields are bound to the detail's parameters and the detail is
//   re-read whenever the master's row changes; without one, the detail's rows are
//   filtered to those whose fields equal the master's.
//       QD.setMaster(&QJ, {{"id", "idjurnal"}});            // master field, parameter
//       detail.setMaster(&master, {{"id", "id"}});          // master field, detail field
//   A re-read drops a detail's cached changes: apply them before moving the master.
// - Calculated fields (addCalculatedField): a field computed from the row by a function
//   of the window whenever rows are read and each time a row is posted. It is a real
//   field to the grid, to sorting and filtering and to reports; it is never written back.
//       QD.addCalculatedField("laba", FieldType::Float, 0, [](const DataRow &r) {
//           return r.value("ntc").toDouble() - r.value("nta").toDouble(); });
// Misuse (an unknown field, editing a closed dataset, a value that does not fit the
// field's type) throws DbError with code 0.

#include "platform/data/table_writer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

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
    DataRow(const DataSet &dataSet, const QList<QVariant> &values)
        : m_dataSet(dataSet)
        , m_values(values)
    {
    }
    const DataSet &m_dataSet;
    const QList<QVariant> &m_values;
};

class DataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Filter = std::function<bool(const DataRow &)>;
    using Calculation = std::function<QVariant(const DataRow &)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // Fields defined by code stay through close, open and re-reads.
    void addField(const QString &name, FieldType type, int size = 0);
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int index) const { return m_fields.at(index); }
    int fieldIndex(const QString &name) const;    // -1 when there is none
    int requireField(const QString &name) const;  // throws DbError when there is none

    // A field computed by `calculation` from the row's other fields (those added before
    // it included); it follows the fields of the query or of the code.
    void addCalculatedField(const QString &name, FieldType type, int size, Calculation calculation);
    bool isCalculated(int field) const { return field >= m_fields.size() - m_calculations.size(); }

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
    // Runs at the start of every post() of an edited or appended row, on the edit buffer:
    // it may set further values of the row (setValue) or refuse the row by throwing
    // (AppError with the user's message); a refused row stays in the edit buffer as it
    // was, like a row the server refused.
    using BeforePost = std::function<void(DataSet &)>;
    void setBeforePost(BeforePost hook) { m_beforePost = std::move(hook); }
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
    bool gotoBookmark(const Bookmark &bookmark);              // false (current row kept) when not valid
    int rowOf(const Bookmark &bookmark) const;                // visible row, -1 when not valid
    bool locate(const QString &name, const QVariant &value);  // first row with that value

    // ---------------------------------------------------------------- writing back
    // The table that post() and deleteRow() write to, by the key fields; empty: none.
    void setUpdateTable(const QString &table);
    QString updateTable() const;
    void setCachedUpdates(bool cached);
    bool cachedUpdates() const { return m_cached; }
    bool updatesPending() const;
    int pendingUpdateCount() const;  // rows changed, appended or deleted
    void applyUpdates();             // throws DbError; the changes stay when it fails
    // Locks every row changed or deleted here and compares it with the row as read (what
    // applyUpdates does first); throws RowChangedMeanwhile. For a save that applies several
    // datasets in one transaction: check them all before the first is applied.
    void checkRowsAsRead();
    void setFieldsKeptByDatabase(const QStringList &names);
    void commitUpdates();  // the applied changes become the rows as read
    void cancelUpdates();  // drops the changes; the rows are shown as they were read

    // ---------------------------------------------------------------- a new row held back
    // A row added in a grid edited in place: it joins the rows at once, so that the user
    // types into its cells, but a dataset that writes back keeps it from its table until
    // writeHeldRow() inserts it with everything typed (the grid does so when the user
    // leaves the row or starts an action) or dropHeldRow() removes it (an abandoned add).
    // The values are set on the new row before it is shown. One row at a time: a second
    // appendHeldRow() leaves the first as an ordinary row of the dataset, still unwritten,
    // so callers write or drop the one held first.
    void appendHeldRow(const QList<QPair<QString, QVariant>> &values = {});
    int heldRow() const;          // the visible row held back; -1 when there is none
    bool heldRowChanged() const;  // something was typed into it since it was added
    void writeHeldRow();          // throws when refused; the row then stays held
    void dropHeldRow();

    // ---------------------------------------------------------------- master and detail
    // Each pair: a master field, and the detail's parameter (with a query) or field
    // (without one). Null master: the detail follows nothing any more.
    void setMaster(DataSet *master, const QList<QPair<QString, QString>> &links);
    DataSet *master() const { return m_master; }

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
    enum class RowStatus : quint8 { Unchanged, Modified, Inserted };
    struct Row
    {
        Row() = default;
        Row(quint64 rowId, QList<QVariant> rowValues)
            : id(rowId)
            , values(std::move(rowValues))
        {
        }

        quint64 id = 0;
        QList<QVariant> values;
        RowStatus status = RowStatus::Unchanged;
        quint64 changeOrder = 0;   // when it was last changed, for applying in order
        QList<QVariant> original;  // Modified: the values as read
        bool keyReadBack = false;  // Inserted: its key came from an apply not yet committed
    };
    struct DeletedRow
    {
        QList<QVariant> original;
        quint64 changeOrder = 0;
        int storage = 0;  // where it stood, to put it back on cancel
    };

    QList<FieldDef> withCalculated(QList<FieldDef> fields) const;
    void calculate(QList<QVariant> &values) const;
    TableWriter &writer();
    void writeInsert(QList<QVariant> &values);
    void writeUpdate(const QList<QVariant> &original, const QList<QVariant> &values, bool checkAsRead);
    void writeDelete(const QList<QVariant> &original, bool checkAsRead);
    ColumnValues asReadOf(const QList<QVariant> &original) const;
    bool isKeptByDatabase(int field) const;
    ColumnValues keyValues(const QList<QVariant> &values) const;
    void clearUpdates();
    void followMaster(bool reread);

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
    QList<Calculation> m_calculations;  // for the last fields, in order
    BeforePost m_beforePost;
    std::unique_ptr<TableWriter> m_writer;
    QString m_updateTable;
    QStringList m_keptByDatabase;  // lower-case names
    bool m_cached = false;
    quint64 m_changeCounter = 0;
    QList<DeletedRow> m_deleted;
    quint64 m_heldRowId = 0;         // the row appendHeldRow() added, until written or dropped
    QList<QVariant> m_heldOriginal;  // its values when it was added
    QPointer<DataSet> m_master;
    QList<QPair<QString, QString>> m_masterLinks;
    QList<QVariant> m_masterValues;  // what the detail follows now
    bool m_masterReread = false;     // the master's rows were replaced
    Filter m_masterFilter;
    Filter m_filter;
    bool m_filtered = false;
    Filter m_searchFilter;
    QList<SortField> m_sortOrder;

    int m_disableCount = 0;
    bool m_resetHeld = false;     // aboutToReset sent while the controls were disabled
    bool m_currentMoved = false;  // the current row moved while they were disabled

    mutable bool m_fieldNamesValid = false;
    mutable QHash<QString, int> m_fieldByName;  // case-folded name -> field, see fieldIndex
    mutable bool m_indexesValid = false;
    mutable QHash<quint64, int> m_rowById;   // row id -> visible row
    mutable QHash<QString, int> m_rowByKey;  // key text -> visible row
};

// Holds a dataset's controls for the life of a block.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(DataSet &dataSet)
        : m_dataSet(dataSet)
    {
        m_dataSet.disableControls();
    }
    ~ControlsDisabled() { m_dataSet.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    DataSet &m_dataSet;
};
