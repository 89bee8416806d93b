// DataSet: writing its rows back to their table, cached updates, and following a master.
#include "platform/data/data_set.h"

#include "platform/data/db_connection.h"
#include "platform/data/db_error.h"
#include "platform/data/transaction.h"

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------- writing back

void DataSet::setUpdateTable(const QString &table)
{
    // An empty name turns writing back off by clearing both the writer and the name.
    if (table.isEmpty()) {
        m_writer.reset();
        m_updateTable.clear();
        return;
    }
    // With no connection this throws before anything is replaced, so the previous writer and name
    // stay.
    if (!m_connection)
        throw DbError(QStringLiteral("A dataset writes back only to the connection of its query."));
    m_writer = std::make_unique<TableWriter>(*m_connection, table);
    m_updateTable = table;
}

QString DataSet::updateTable() const
{
    return m_updateTable;
}

// Every write path goes through here, so a dataset with no update table fails before any statement
// is formed.
TableWriter &DataSet::writer()
{
    if (!m_writer)
        throw DbError(QStringLiteral("The dataset has no table to write to."));
    return *m_writer;
}

void DataSet::setCachedUpdates(bool cached)
{
    // Turning caching on, or setting the same value, always goes through; turning it off with
    // changes pending throws.
    if (m_cached == cached)
        return;
    if (!cached && updatesPending())
        throw DbError(QStringLiteral("Apply or cancel the dataset's changes first."));
    m_cached = cached;
}

bool DataSet::updatesPending() const
{
    return pendingUpdateCount() > 0;
}

int DataSet::pendingUpdateCount() const
{
    // Each row whose status is not Unchanged counts, plus each deleted row: 2 modified, 1 inserted
    // and 3 deleted rows give 6.
    const auto changed = std::count_if(m_rows.cbegin(), m_rows.cend(),
                                       [](const Row &row) { return row.status != RowStatus::Unchanged; });
    return int(changed + m_deleted.size());
}

ColumnValues DataSet::keyValues(const QList<QVariant> &values) const
{
    if (m_keyNames.isEmpty())
        throw DbError(QStringLiteral("The dataset has no key fields to write its rows by."));
    ColumnValues key;
    // The key follows m_keyNames in order, taking its values from the given row; for an update or
    // delete that is the original row.
    for (const QString &name : m_keyNames)
        key.append({name, values.value(requireField(name))});
    return key;
}

void DataSet::writeInsert(QList<QVariant> &values)
{
    TableWriter &table = writer();
    // Calculated fields are taken as the last ones of m_fields. With 8 fields and 2 calculations,
    // only fields 0 to 5 are written.
    const int baseCount = int(m_fields.size() - m_calculations.size());
    ColumnValues written;
    for (int i = 0; i < baseCount; ++i)
        written.append({m_fields.at(i).name, values.at(i)});
    const qint64 id = table.insert(written);
    const int idField = fieldIndex(table.autoIncrementColumn());
    // The new id goes into the row only when it is positive and the auto-increment column is a
    // field of the dataset that is not calculated.
    if (id > 0 && idField >= 0 && !isCalculated(idField))
        values[idField] = normalized(m_fields.at(idField), id);
}

ColumnValues DataSet::asReadOf(const QList<QVariant> &original) const
{
    // The row as read leaves out the fields the database keeps itself, so a value the server
    // changed there does not count as a conflict.
    const int baseCount = int(m_fields.size() - m_calculations.size());
    ColumnValues asRead;
    for (int i = 0; i < baseCount; ++i)
        if (!isKeptByDatabase(i))
            asRead.append({m_fields.at(i).name, original.value(i)});
    return asRead;
}

bool DataSet::isKeptByDatabase(int field) const
{
    // The test ignores case, because setFieldsKeptByDatabase stores the names in lower case.
    return m_keptByDatabase.contains(m_fields.at(field).name.toLower());
}

void DataSet::setFieldsKeptByDatabase(const QStringList &names)
{
    m_keptByDatabase.clear();
    for (const QString &name : names)
        m_keptByDatabase.append(name.toLower());
}

void DataSet::writeUpdate(const QList<QVariant> &original, const QList<QVariant> &values, bool checkAsRead)
{
    const int baseCount = int(m_fields.size() - m_calculations.size());
    ColumnValues changed;
    // A field is written when its value differs, or when it changes between null and a value even
    // where the two QVariants compare equal.
    for (int i = 0; i < baseCount; ++i)
        if (!isKeptByDatabase(i)
            && (original.value(i) != values.value(i) || original.value(i).isNull() != values.value(i).isNull()))
            changed.append({m_fields.at(i).name, values.at(i)});
    // A Modified row with no column really changed sends nothing.
    if (changed.isEmpty())
        return;
    if (checkAsRead)
        writer().updateAsRead(changed, keyValues(original), asReadOf(original));
    else
        writer().update(changed, keyValues(original));
}

void DataSet::writeDelete(const QList<QVariant> &original, bool checkAsRead)
{
    if (checkAsRead)
        writer().removeAsRead(keyValues(original), asReadOf(original));
    else
        writer().remove(keyValues(original));
}

void DataSet::checkRowsAsRead()
{
    requireActive();
    // This is called once before the loops, so a dataset with no table throws before any row is
    // checked.
    writer();
    // Only Modified rows and deleted rows are checked; an inserted row has no row as read.
    for (const Row &row : std::as_const(m_rows))
        if (row.status == RowStatus::Modified)
            writer().checkAsRead(keyValues(row.original), asReadOf(row.original));
    for (const DeletedRow &deleted : std::as_const(m_deleted))
        writer().checkAsRead(keyValues(deleted.original), asReadOf(deleted.original));
}

void DataSet::applyUpdates()
{
    requireActive();
    checkBrowseMode();
    writer();
    // With nothing pending the call returns before a transaction is begun.
    if (!updatesPending())
        return;

    // Each change is either a row in m_rows (storage is its index) or an entry of m_deleted
    // (storage is -1, deleted is its index).
    struct Change
    {
        quint64 order;
        int storage;  // -1: a deleted row
        int deleted;
    };
    QList<Change> changes;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).status != RowStatus::Unchanged)
            changes.append({m_rows.at(i).changeOrder, i, -1});
    for (int i = 0; i < m_deleted.size(); ++i)
        changes.append({m_deleted.at(i).changeOrder, -1, i});
    // Writes reach the server in the order they were made: a delete with order 3, an edit with
    // order 5 and an insert with order 7 are sent in that order.
    std::sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) { return a.order < b.order; });

    const int idField = fieldIndex(writer().autoIncrementColumn());
    QHash<int, QList<QVariant>> insertedValues;  // storage -> the row as written, with its new id
    TransactionGuard guard(m_connection->transactions());
    // Every row to be changed or deleted is locked and compared with the row as read
    // before anything is written: a write's trigger may change a later row by itself.
    checkRowsAsRead();
    for (const Change &change : std::as_const(changes)) {
        if (change.storage < 0) {
            // False here, because checkRowsAsRead has already compared every row, so each write
            // goes by key alone.
            writeDelete(m_deleted.at(change.deleted).original, false);
            continue;
        }
        const Row &row = m_rows.at(change.storage);
        if (row.status == RowStatus::Modified) {
            writeUpdate(row.original, row.values, false);
            continue;
        }
        QList<QVariant> values = row.values;
        if (row.keyReadBack && idField >= 0)
            values[idField] = QVariant();  // that id was given by an apply that was rolled back
        writeInsert(values);
        // New values are kept apart by storage index; m_rows is changed only after the commit
        // succeeds.
        insertedValues.insert(change.storage, values);
    }
    // ownsTransaction is read before commit, because it decides at the end whether this call
    // clears the changes.
    const bool ownTransaction = guard.ownsTransaction();
    QString failure;
    if (!guard.commit(&failure))
        throw DbError(failure, 0, QStringLiteral("COMMIT"));

    // The new ids are shown at once; the rows stay changes until the transaction that
    // holds them is committed.
    if (!insertedValues.isEmpty()) {
        resetWith([&] {
            for (auto it = insertedValues.cbegin(); it != insertedValues.cend(); ++it) {
                Row &row = m_rows[it.key()];
                // keyReadBack records that the id came from this apply. A row whose id was null
                // and got 41 is marked, so a later apply after a rollback clears the id again
                // before it inserts.
                row.keyReadBack = idField >= 0 && row.values.value(idField) != it.value().value(idField);
                row.values = it.value();
                calculate(row.values);
            }
        });
        invalidateIndexes();
    }
    // Inside an outer transaction the rows stay pending until commitUpdates runs after that
    // transaction commits.
    if (ownTransaction)
        commitUpdates();
}

void DataSet::commitUpdates()
{
    clearUpdates();
}

void DataSet::clearUpdates()
{
    // Only the change tracking is dropped; the values stay as they are now.
    for (Row &row : m_rows) {
        row.status = RowStatus::Unchanged;
        row.original.clear();
        row.keyReadBack = false;
    }
    m_deleted.clear();
}

void DataSet::cancelUpdates()
{
    // Cancel ends any edit in progress first, so updatesPending then counts only posted changes.
    cancel();
    if (!updatesPending())
        return;
    resetWith([this] {
        m_rows.removeIf([](const Row &row) { return row.status == RowStatus::Inserted; });
        for (Row &row : m_rows) {
            if (row.status == RowStatus::Modified)
                row.values = row.original;
        }
        // Put back in the reverse order of deleting, each where it stood.
        std::sort(m_deleted.begin(), m_deleted.end(),
                  [](const DeletedRow &a, const DeletedRow &b) { return a.changeOrder > b.changeOrder; });
        for (const DeletedRow &deleted : std::as_const(m_deleted))
            m_rows.insert(std::min<qsizetype>(deleted.storage, m_rows.size()), Row{m_nextRowId++, deleted.original});
        clearUpdates();
        m_visible = computeVisible();
    });
    invalidateIndexes();
    // After the reset the dataset moves to its first row.
    first();
}

// ---------------------------------------------------------------- master and detail

void DataSet::setMaster(DataSet *master, const QList<QPair<QString, QString>> &links)
{
    // Only this dataset's connections to the old master are dropped.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterLinks = links;
    m_masterValues.clear();
    // Any filter from the old master is cleared, and the visible rows are rebuilt without it.
    if (m_masterFilter) {
        m_masterFilter = {};
        if (isActive())
            rebuildVisible();
    }
    if (!master)
        return;
    if (master == this)
        throw DbError(QStringLiteral("A dataset cannot be its own master."));
    // A reset is always followed by the master's current row, which is valid only then.
    connect(master, &DataSet::reset, this, [this] { m_masterReread = true; });
    connect(master, &DataSet::currentRowChanged, this, [this] {
        // The flag is read and cleared in one step, so only the first row change after a reset
        // forces a reread.
        const bool reread = std::exchange(m_masterReread, false);
        followMaster(reread);
    });
    // After a post or a delete, the detail follows only when the link values changed.
    connect(master, &DataSet::afterPost, this, [this] { followMaster(false); });
    connect(master, &DataSet::afterDelete, this, [this] { followMaster(false); });
    // The first follow always rereads.
    followMaster(true);
}

void DataSet::followMaster(bool reread)
{
    // While the master's controls are disabled, nothing is followed.
    if (!m_master || m_master->controlsDisabled())
        return;
    // Off a row, each link value is a null QVariant.
    const bool onRow = m_master->isActive() && m_master->currentRow() >= 0;
    QList<QVariant> values;
    for (const auto &link : std::as_const(m_masterLinks))
        values.append(onRow ? m_master->value(link.first) : QVariant());
    // The call is skipped when nothing changed, unless this dataset is closed while the master is
    // on a row and must be opened.
    if (!reread && values == m_masterValues && (isActive() || !onRow))
        return;
    m_masterValues = values;

    // A detail with a query binds the link values and reopens; with no master row it is emptied
    // instead.
    if (hasQuery()) {
        for (int i = 0; i < m_masterLinks.size(); ++i)
            bind(m_masterLinks.at(i).second, values.at(i));
        if (onRow)
            open();
        else if (isActive())
            emptyTable();
        return;
    }
    // A detail without a query filters its loaded rows; the fields are resolved once and copied
    // into the filter.
    QList<int> fields;
    for (const auto &link : std::as_const(m_masterLinks))
        fields.append(requireField(link.second));
    m_masterFilter = [fields, values, onRow](const DataRow &row) {
        if (!onRow)
            return false;
        for (int i = 0; i < fields.size(); ++i)
            if (row.value(fields.at(i)).toString() != values.at(i).toString()
                || row.value(fields.at(i)).isNull() != values.at(i).isNull())
                return false;
        return true;
    };
    if (isActive())
        rebuildVisible();
}
