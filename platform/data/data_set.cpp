/*
 * Holds rows in memory under a list of typed fields, which are loaded from a bound query or set
 * from code, with calculated fields kept at the end of the field list. Rows live in m_rows in
 * storage order, and m_visible maps each visible position to a storage index after filtering and
 * sorting. The current row, the bookmark tables and valueAt all use visible positions. Editing
 * copies a row into m_buffer, and post writes it back through the writer, or records it as a
 * cached change, before updating m_visible. Row changes are announced as insert, remove,
 * row-change or reset signals; while controls are disabled these collapse into one held reset that
 * the last enableControls sends.
 */
#include "platform/data/data_set.h"

#include "platform/data/db_error.h"
#include "platform/data/db_query.h"

#include <QDateTime>
#include <QHash>
#include <QSqlField>

#include <algorithm>
#include <vector>

namespace {

// Returns -1, 0 or 1. Text compares without case, so "abc" and "ABC" tie and keep their order
// under the stable sort.
int compareValues(FieldType type, const QVariant &a, const QVariant &b)
{
    const bool aNull = a.isNull();
    const bool bNull = b.isNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);  // nulls first, as the server sorts
    auto order = [](const auto &x, const auto &y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (type) {
    case FieldType::Text: return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    case FieldType::Integer: return order(a.toLongLong(), b.toLongLong());
    case FieldType::Float: return order(a.toDouble(), b.toDouble());
    case FieldType::Boolean: return order(int(a.toBool()), int(b.toBool()));
    case FieldType::Date: return order(a.toDate(), b.toDate());
    case FieldType::DateTime: return order(a.toDateTime(), b.toDateTime());
    case FieldType::Time: return order(a.toTime(), b.toTime());
    case FieldType::Bytes: return order(a.toByteArray(), b.toByteArray());
    }
    return 0;
}

// The QVariant type each field type is held in; loadFrom and normalized compare against it to
// decide whether a value needs converting.
QMetaType storedType(FieldType type)
{
    switch (type) {
    case FieldType::Text: return QMetaType::fromType<QString>();
    case FieldType::Integer: return QMetaType::fromType<qlonglong>();
    case FieldType::Float: return QMetaType::fromType<double>();
    case FieldType::Boolean: return QMetaType::fromType<bool>();
    case FieldType::Date: return QMetaType::fromType<QDate>();
    case FieldType::DateTime: return QMetaType::fromType<QDateTime>();
    case FieldType::Time: return QMetaType::fromType<QTime>();
    case FieldType::Bytes: return QMetaType::fromType<QByteArray>();
    }
    return QMetaType::fromType<QString>();
}

}  // namespace

// Every integer width becomes Integer, which is held as qlonglong, and any unlisted type, strings
// included, falls to Text.
FieldType FieldTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldType::Integer;
    case QMetaType::Float:
    case QMetaType::Double: return FieldType::Float;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QByteArray: return FieldType::Bytes;
    default: return FieldType::Text;
    }
}

bool IsTextField(FieldType type)
{
    return type == FieldType::Text;
}

// Resolves the name through the owning dataset, so an unknown name throws instead of giving an
// empty value.
QVariant DataRow::value(const QString &name) const
{
    return m_values.value(m_dataSet.requireField(name));
}

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{
}

DataSet::~DataSet() = default;

// ---------------------------------------------------------------- fields and source

void DataSet::addField(const QString &name, FieldType type, int size)
{
    if (fieldIndex(name) >= 0)
        throw DbError(QStringLiteral("Field '%1' is defined twice.").arg(name));
    // Adding is refused only for an open dataset that holds rows; a closed one may still hold rows
    // and get the field.
    if (isActive() && !m_rows.isEmpty())
        throw DbError(QStringLiteral("Fields cannot be added to a dataset holding rows."));
    // The first code-defined field drops any fields taken from a query, and later ones keep the
    // code fields. Example: code fields a and b plus calculated c give base a, b; adding d makes
    // a, b, d, with c appended after.
    QList<FieldDef> base =
        m_fieldsFromCode ? m_fields.first(m_fields.size() - m_calculations.size()) : QList<FieldDef>();
    m_fieldsFromCode = true;
    base.append({name, type, size});
    m_fields = withCalculated(base);
    m_fieldNamesValid = false;
    for (Row &row : m_rows) {
        // Each held row gets an empty slot at the new field's position, shifting the calculated
        // values right; resize then fits the row to the new field count.
        row.values.insert(base.size() - 1, QVariant());
        row.values.resize(m_fields.size());
    }
}

void DataSet::addCalculatedField(const QString &name, FieldType type, int size, Calculation calculation)
{
    if (fieldIndex(name) >= 0)
        throw DbError(QStringLiteral("Field '%1' is defined twice.").arg(name));
    if (!calculation)
        throw DbError(QStringLiteral("The calculated field '%1' has no calculation.").arg(name));
    // A calculated field always goes last, so the stored fields are the first fieldCount minus the
    // number of calculations; withCalculated and calculate rely on that.
    m_fields.append({name, type, size});
    m_fieldNamesValid = false;
    m_calculations.append(std::move(calculation));
    if (m_rows.isEmpty())
        return;
    // Existing rows grow by one slot and all calculations run again inside one reset.
    resetWith([this] {
        for (Row &row : m_rows) {
            row.values.resize(m_fields.size());
            calculate(row.values);
        }
    });
}

QList<FieldDef> DataSet::withCalculated(QList<FieldDef> fields) const
{
    // Appends the current calculated fields, the last m_calculations.size() entries, to the given
    // stored fields.
    fields.append(m_fields.mid(m_fields.size() - m_calculations.size()));
    return fields;
}

void DataSet::calculate(QList<QVariant> &values) const
{
    // Calculation i fills field first+i, and each result is normalized to its field's type and
    // size.
    const int first = int(m_fields.size() - m_calculations.size());
    for (int i = 0; i < m_calculations.size(); ++i)
        values[first + i] = normalized(m_fields.at(first + i), m_calculations.at(i)(DataRow(*this, values)));
}

int DataSet::fieldIndex(const QString &name) const
{
    // Asked for every row that a calculation, a filter or a painted cell reads by name: a
    // table of the names (case folded; the first of a name wins), made again when the
    // fields change, instead of comparing the name with every field's.
    if (!m_fieldNamesValid) {
        m_fieldByName.clear();
        m_fieldByName.reserve(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i) {
            const QString folded = m_fields.at(i).name.toCaseFolded();
            if (!m_fieldByName.contains(folded))
                m_fieldByName.insert(folded, i);
        }
        m_fieldNamesValid = true;
    }
    return m_fieldByName.value(name.toCaseFolded(), -1);
}

int DataSet::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Field '%1' not found.").arg(name));
    return index;
}

// A new query forgets every bound value, so binding must follow setQuery.
void DataSet::setQuery(DbConnection &connection, const QString &sql)
{
    m_connection = &connection;
    m_sql = sql;
    m_bound.clear();
}

void DataSet::bind(const QString &name, const QVariant &value)
{
    // Binding a name again replaces its value in place and keeps the order of the first binding.
    for (auto &b : m_bound) {
        if (b.first == name) {
            b.second = value;
            return;
        }
    }
    m_bound.append({name, value});
}

// ---------------------------------------------------------------- life cycle

void DataSet::open()
{
    // With a query, open reloads the rows every time, even when already open. Without one, it only
    // switches a closed dataset to browsing the rows it already holds.
    if (hasQuery()) {
        DbQuery query(*m_connection, m_sql);
        for (const auto &b : m_bound)
            query.bind(b.first, b.second);
        query.open();
        loadFrom(query);
        query.close();
        return;
    }
    if (!isActive()) {
        setState(State::Browse);
        rebuildVisible();
        first();
    }
}

void DataSet::close()
{
    if (!isActive())
        return;
    // An unposted edit is dropped, not posted.
    cancel();
    resetWith([this] {
        // Query-loaded rows, pending changes and query-derived fields are thrown away, leaving
        // only the calculated fields. A dataset filled from code keeps its rows for the next open.
        if (hasQuery()) {
            m_rows.clear();
            clearUpdates();
            if (!m_fieldsFromCode) {
                m_fields = withCalculated({});
                m_fieldNamesValid = false;
            }
        }
        m_visible.clear();
    });
    setState(State::Inactive);
    invalidateIndexes();
    setCurrent(-1);
    m_bof = m_eof = true;
}

void DataSet::refresh()
{
    requireActive();
    // Without a query there is nothing to reload, so refresh only checks that the dataset is open.
    if (hasQuery()) {
        cancel();
        open();
    }
}

QList<FieldDef> DataSet::targetFields(const QList<FieldDef> &sourceFields) const
{
    // Code-defined fields fix the shape: incoming columns are matched to them by name, and extra
    // columns are ignored.
    if (m_fieldsFromCode)
        return m_fields;
    QList<FieldDef> fields = sourceFields;
    fields.removeIf([this](const FieldDef &f) {  // a calculated field of that name wins
        const int index = fieldIndex(f.name);
        return index >= 0 && isCalculated(index);
    });
    return withCalculated(fields);
}

void DataSet::loadFrom(DbQuery &query)
{
    QList<FieldDef> source;
    // Column types come from the query's record, and sizes are 0, so texts in query-derived fields
    // are never cut.
    for (int i = 0; i < query.fieldCount(); ++i)
        source.append({query.fieldName(i), FieldTypeOf(query.record().field(i).metaType()), 0});
    const QList<FieldDef> fields = targetFields(source);
    QList<int> sourceIndex;
    // The position of each target field among the query's columns, or -1 when the query lacks it;
    // such a field stays empty in every row.
    for (const FieldDef &f : fields)
        sourceIndex.append(query.fieldIndex(f.name));

    // A text that a column repeats (an airline, a unit, a payment type) is kept once and
    // shared by its rows: a list of many thousand rows then holds a few thousand strings
    // instead of one per cell, and reads much faster (each new string is memory the
    // program has to be given). A column whose texts keep differing (names, numbers) is
    // no longer looked up once it has shown that.
    constexpr qsizetype kDistinctTexts = 512;
    std::vector<QHash<QString, QString>> texts(fields.size());
    std::vector<bool> repeats(fields.size(), true);
    // A value the query gives in the field's own type is kept as it comes; only the others
    // go through normalized().
    std::vector<QMetaType> stored(fields.size());
    std::vector<bool> limited(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        stored[i] = storedType(fields.at(i).type);
        limited[i] = fields.at(i).type == FieldType::Text && fields.at(i).size > 0;
    }
    QList<Row> rows;
    // A negative size is treated as zero.
    rows.reserve(std::max(query.size(), 0));  // the list is not copied as it grows
    for (; !query.eof(); query.next()) {
        // Each loaded row takes the next id from m_nextRowId, so after a reload an older bookmark
        // finds its row only by its key values.
        Row row{m_nextRowId++, QList<QVariant>(fields.size())};
        for (int i = 0; i < fields.size(); ++i) {
            if (sourceIndex.at(i) < 0)
                continue;
            QVariant value = query.value(sourceIndex.at(i));
            if (value.isNull())
                continue;  // stays an empty value, as normalized() gives it
            // Limited text fields always pass through normalized, so an over-long text is cut to
            // the field's size.
            if (value.metaType() != stored[i] || limited[i])
                value = normalized(fields.at(i), value);
            if (repeats[i] && value.typeId() == QMetaType::QString) {
                QHash<QString, QString> &known = texts[i];
                const QString text = value.toString();
                const auto found = known.constFind(text);
                if (found != known.cend()) {
                    value = found.value();
                } else if (known.size() < kDistinctTexts) {
                    known.insert(text, text);
                } else {
                    // Once a column has met 512 different texts, the next new one turns sharing
                    // off for that column and frees its table; values already shared stay shared.
                    repeats[i] = false;
                    known = {};
                }
            }
            row.values[i] = std::move(value);
        }
        rows.append(std::move(row));
    }
    replaceRows(fields, std::move(rows));
}

void DataSet::copyFrom(const DataSet &other)
{
    // Copies only the other dataset's visible rows, in their visible order, with fresh row ids;
    // each value is normalized to this dataset's field type.
    const QList<FieldDef> fields = targetFields(other.m_fields);
    QList<int> sourceIndex;
    for (const FieldDef &f : fields)
        sourceIndex.append(other.fieldIndex(f.name));

    QList<Row> rows;
    rows.reserve(other.rowCount());
    for (int storage : other.m_visible) {
        const Row &from = other.m_rows.at(storage);
        Row row{m_nextRowId++, QList<QVariant>(fields.size())};
        for (int i = 0; i < fields.size(); ++i)
            if (sourceIndex.at(i) >= 0)
                row.values[i] = normalized(fields.at(i), from.values.at(sourceIndex.at(i)));
        rows.append(std::move(row));
    }
    replaceRows(fields, std::move(rows));
}

void DataSet::emptyTable()
{
    // Keeps the fields and clears every row and pending change.
    replaceRows(m_fields, {});
}

void DataSet::replaceRows(QList<FieldDef> fields, QList<Row> rows)
{
    // An edit in progress is dropped first, because the buffer belongs to rows about to be
    // replaced.
    cancel();
    const State before = m_state;
    resetWith([&] {
        m_fields = std::move(fields);
        m_fieldNamesValid = false;
        m_rows = std::move(rows);
        // Calculated fields are computed for every new row before the views see them.
        if (!m_calculations.isEmpty())
            for (Row &row : m_rows)
                calculate(row.values);
        clearUpdates();
        m_state = State::Browse;
        m_visible = computeVisible();
        // Whoever reads the rows on the reset finds a current row among the new ones.
        m_current = m_visible.isEmpty() ? -1 : 0;
    });
    // stateChanged is sent after the reset, and only when the state changed, for example from
    // Inactive on a first load.
    if (before != m_state)
        emit stateChanged(m_state);
    invalidateIndexes();
    first();
}

// ---------------------------------------------------------------- moving

void DataSet::setCurrent(int row)
{
    // While controls are disabled the move is only remembered; enableControls later sends one
    // currentRowChanged for it.
    m_current = row;
    if (controlsDisabled())
        m_currentMoved = true;
    else
        emit currentRowChanged(row);
}

void DataSet::checkBrowseMode()
{
    // Any navigation posts a pending edit or insert first, so moving away saves the buffer and can
    // throw whatever post throws.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void DataSet::setCurrentRow(int row)
{
    checkBrowseMode();
    if (isEmpty()) {
        setCurrent(-1);
        m_bof = m_eof = true;
        return;
    }
    // Out-of-range rows are clamped: -5 goes to row 0, and 100 goes to row 9 in a 10-row set.
    setCurrent(std::clamp(row, 0, rowCount() - 1));
    m_bof = m_eof = false;
}

void DataSet::first()
{
    checkBrowseMode();
    setCurrent(isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = isEmpty();
}

void DataSet::last()
{
    checkBrowseMode();
    // On an empty set rowCount()-1 is -1, so current becomes -1 and both bof and eof are true.
    setCurrent(rowCount() - 1);
    m_eof = true;
    m_bof = isEmpty();
}

void DataSet::next()
{
    checkBrowseMode();
    // At the last row, next leaves the current row as it is and only sets eof, so a loop that runs
    // while not eof ends after visiting that row.
    if (m_current + 1 < rowCount()) {
        setCurrent(m_current + 1);
        m_bof = m_eof = false;
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    checkBrowseMode();
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_bof = m_eof = false;
    } else {
        m_bof = true;
    }
}

// ---------------------------------------------------------------- values and editing

QVariant DataSet::value(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw DbError(QStringLiteral("Field number %1 not found.").arg(field));
    // While editing, value reads the buffer, so callers see unposted changes.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(field);
    if (m_current < 0)
        return {};
    return m_rows.at(m_visible.at(m_current)).values.value(field);
}

QVariant DataSet::valueAt(int row, int field) const
{
    // Unlike value, this gives an invalid QVariant for out-of-range positions instead of throwing,
    // and it never reads the edit buffer.
    if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount())
        return {};
    return m_rows.at(m_visible.at(row)).values.value(field);
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("The dataset is closed."));
}

void DataSet::requireBrowse() const
{
    requireActive();
    if (m_state != State::Browse)
        throw DbError(QStringLiteral("The dataset is being edited."));
}

void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void DataSet::edit()
{
    requireActive();
    // A second edit during an edit or insert does nothing, and the buffer is kept.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_current < 0)
        throw DbError(QStringLiteral("There is no row to edit."));
    // The buffer starts as a copy of the current row's values; post writes it back.
    m_buffer = m_rows.at(m_visible.at(m_current)).values;
    setState(State::Edit);
}

void DataSet::append()
{
    requireActive();
    // A pending edit is posted before the new buffer is made; the new buffer holds one null value
    // per field.
    checkBrowseMode();
    m_buffer = QList<QVariant>(fieldCount());
    setState(State::Insert);
}

void DataSet::setValue(int field, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("The dataset is not being edited."));
    if (field < 0 || field >= fieldCount())
        throw DbError(QStringLiteral("Field number %1 not found.").arg(field));
    // Values are normalized on entry, so a bad value throws here and never reaches the buffer.
    m_buffer[field] = normalized(m_fields.at(field), value);
}

QVariant DataSet::normalized(const FieldDef &field, const QVariant &value)
{
    // Null or invalid input becomes an invalid QVariant. Integer and Float use their conversions
    // with an ok flag, Date takes a QDateTime by dropping its time, and other types use convert.
    // Example: the text "12" into Integer gives 12, while "abc" throws.
    if (!value.isValid() || value.isNull())
        return {};
    const QMetaType target = storedType(field.type);
    QVariant result = value;
    if (result.metaType() != target) {
        bool ok = false;
        switch (field.type) {
        case FieldType::Integer: result = value.toLongLong(&ok); break;
        case FieldType::Float: result = value.toDouble(&ok); break;
        case FieldType::Date:
            result = value.metaType() == QMetaType::fromType<QDateTime>() ? QVariant(value.toDateTime().date())
                                                                          : QVariant(value.toDate());
            ok = result.toDate().isValid();
            break;
        default: ok = result.convert(target); break;
        }
        if (!ok)
            throw DbError(
                QStringLiteral("'%1' is not a valid value for the field '%2'.").arg(value.toString(), field.name));
    }
    // A text longer than a positive size is cut, so size 3 turns "ABCDE" into "ABC"; size 0 means
    // no limit.
    if (field.type == FieldType::Text && field.size > 0) {
        const QString text = result.toString();
        if (text.size() > field.size)
            result = text.left(field.size);
    }
    return result;
}

void DataSet::post()
{
    // beforePost runs first and may still change the buffer, and the calculated fields are then
    // computed from the final buffer.
    if ((m_state == State::Insert || m_state == State::Edit) && m_beforePost)
        m_beforePost(*this);
    if (m_state == State::Insert || m_state == State::Edit)
        calculate(m_buffer);
    if (m_state == State::Insert) {
        // Written first: when the server refuses, the row stays in the edit buffer.
        if (m_writer && !m_cached && m_heldRowId != m_nextRowId)  // a held row is written later
            writeInsert(m_buffer);
        const int storage = int(m_rows.size());
        // The new row goes to the end of storage with the next id. A cached dataset marks it
        // Inserted, with a change number that orders it among the other pending changes.
        Row inserted{m_nextRowId++, m_buffer};
        if (m_cached) {
            inserted.status = RowStatus::Inserted;
            inserted.changeOrder = ++m_changeCounter;
        }
        m_rows.append(std::move(inserted));
        setState(State::Browse);
        const bool ordered = !m_sortOrder.isEmpty();
        // Without a sort order, a row that passes the filters is appended at the visible end with
        // insert signals. A row that fails them stays stored but hidden, and the current row is
        // left unchanged.
        if (!ordered && passesFilter(m_rows.last())) {
            const int row = rowCount();
            if (controlsDisabled())
                holdForReset();
            else
                emit aboutToInsertRows(row, row);
            m_visible.append(storage);
            if (!controlsDisabled())
                emit rowsInserted(row, row);
            setCurrent(row);
        } else if (ordered) {
            // With a sort order the new row's place is unknown, so the visible list is rebuilt in
            // a reset and the current row follows the new row.
            resetWith([this] { m_visible = computeVisible(); });
            const int row = int(m_visible.indexOf(storage));
            if (row >= 0)
                setCurrent(row);
        }
        // bof and eof are true only when no row is current, as when an inserted row fails the
        // filter on an empty set.
        m_bof = m_eof = m_current < 0;
        invalidateIndexes();
        emit afterPost();
    } else if (m_state == State::Edit) {
        const int storage = storageIndexOfCurrent();
        Row &row = m_rows[storage];
        if (m_writer && !m_cached && row.id != m_heldRowId)  // a held row is written whole, later
            writeUpdate(row.values, m_buffer, true);
        // Only a real change counts. The first change of an Unchanged row saves its values as
        // original, and later changes keep that original and only take a new change number.
        if (m_cached && row.values != m_buffer) {
            if (row.status == RowStatus::Unchanged) {
                row.status = RowStatus::Modified;
                row.original = row.values;
            }
            row.changeOrder = ++m_changeCounter;
        }
        row.values = m_buffer;
        setState(State::Browse);
        const QList<int> visible = computeVisible();
        // If the visible list is unchanged, one rowChanged is enough. Otherwise the list is
        // swapped in a reset and the current row follows the edited row, or stays at its old
        // position, clamped, when that row is now filtered out.
        if (visible == m_visible) {
            if (controlsDisabled())
                holdForReset();
            else
                emit rowChanged(m_current);
        } else {
            const int oldRow = m_current;
            resetWith([&] { m_visible = visible; });
            const int row = int(m_visible.indexOf(storage));
            setCurrent(row >= 0 ? row : std::min(oldRow, rowCount() - 1));
        }
        invalidateIndexes();
        emit afterPost();
    }
    // Cleared on every call, including from Browse, where post does nothing else.
    m_buffer.clear();
}

void DataSet::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        m_buffer.clear();
        setState(State::Browse);
    }
}

void DataSet::deleteRow()
{
    requireActive();
    if (m_state == State::Insert) {  // deleting a row not yet posted drops it
        cancel();
        return;
    }
    cancel();
    if (m_current < 0)
        throw DbError(QStringLiteral("There is no row to delete."));
    const int storage = storageIndexOfCurrent();
    const Row &row = m_rows.at(storage);
    if (row.id == m_heldRowId) {  // never written: nothing to delete in the table
        m_heldRowId = 0;
        removeVisibleRow(m_current);
        emit afterDelete();
        return;
    }
    if (m_writer && !m_cached)
        writeDelete(row.values, true);  // the row stays when the server refuses
    // A cached delete of a row that was not inserted keeps the row's original values, so the
    // delete can match the row as the table still holds it. A row that was only Inserted simply
    // vanishes.
    if (m_cached && row.status != RowStatus::Inserted)
        m_deleted.append({row.status == RowStatus::Modified ? row.original : row.values, ++m_changeCounter, storage});
    removeVisibleRow(m_current);
    emit afterDelete();
}

void DataSet::removeVisibleRow(int row)
{
    const int storage = m_visible.at(row);
    if (controlsDisabled())
        holdForReset();
    else
        emit aboutToRemoveRows(row, row);
    m_rows.removeAt(storage);
    m_visible.removeAt(row);
    // Storage indexes above the removed one shift down by one, so m_visible keeps pointing at the
    // same rows.
    for (int &index : m_visible)
        if (index > storage)
            --index;
    if (!controlsDisabled())
        emit rowsRemoved(row, row);
    invalidateIndexes();
    if (isEmpty()) {
        setCurrent(-1);
        m_bof = m_eof = true;
    } else {
        // The current row keeps its position, which now holds the next row, or the new last row
        // when the last one was removed.
        setCurrent(std::min(row, rowCount() - 1));
        m_bof = m_eof = false;
    }
}

// ---------------------------------------------------------------- bookmarks

void DataSet::setKeyFields(const QStringList &names)
{
    // Changing key fields invalidates the key table. Names are resolved later, so an unknown name
    // throws at the next bookmark or lookup.
    m_keyNames = names;
    invalidateIndexes();
}

QStringList DataSet::keyFields() const
{
    return m_keyNames;
}

QList<int> DataSet::keyFieldIndexes() const
{
    QList<int> indexes;
    for (const QString &name : m_keyNames)
        indexes.append(requireField(name));
    return indexes;
}

// Joins the key values into one text, ending each part with the 0x1f character. A null part writes
// a fixed marker in place of its text, so a null and an empty text give different keys.
QString DataSet::keyText(const QList<QVariant> &keyValues)
{
    QString text;
    for (const QVariant &v : keyValues) {
        text += v.isNull() ? QStringLiteral("\x1e") : v.toString();
        text += QChar(0x1f);
    }
    return text;
}

Bookmark DataSet::bookmarkAt(int row) const
{
    // An out-of-range row gives an empty bookmark.
    if (row < 0 || row >= rowCount())
        return {};
    const Row &r = m_rows.at(m_visible.at(row));
    // The id finds the same row while it is still held, and the key values find an equal row after
    // a reload has given new ids.
    Bookmark bookmark{r.id, {}};
    for (int index : keyFieldIndexes())
        bookmark.key.append(r.values.at(index));
    return bookmark;
}

void DataSet::buildIndexes() const
{
    // Built lazily and reused by rowOf until invalidateIndexes clears the flag. Both tables hold
    // visible positions, so every change to the visible list has to invalidate them.
    if (m_indexesValid)
        return;
    m_rowById.clear();
    m_rowByKey.clear();
    const QList<int> keys = keyFieldIndexes();
    for (int row = 0; row < m_visible.size(); ++row) {
        const Row &r = m_rows.at(m_visible.at(row));
        m_rowById.insert(r.id, row);
        if (!keys.isEmpty()) {
            QList<QVariant> keyValues;
            for (int index : keys)
                keyValues.append(r.values.at(index));
            const QString key = keyText(keyValues);
            if (!m_rowByKey.contains(key))  // the first row with a key wins
                m_rowByKey.insert(key, row);
        }
    }
    m_indexesValid = true;
}

int DataSet::rowOf(const Bookmark &bookmark) const
{
    if (bookmark.isNull() || !isActive())
        return -1;
    buildIndexes();
    const auto byId = m_rowById.constFind(bookmark.rowId);
    if (byId != m_rowById.constEnd())
        return byId.value();
    // The key fallback needs one value per key field; a key of any other length finds nothing.
    if (bookmark.key.isEmpty() || bookmark.key.size() != m_keyNames.size())
        return -1;
    return m_rowByKey.value(keyText(bookmark.key), -1);
}

bool DataSet::gotoBookmark(const Bookmark &bookmark)
{
    const int row = rowOf(bookmark);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

bool DataSet::locate(const QString &name, const QVariant &value)
{
    const int field = requireField(name);
    // The wanted value is first normalized to the field's type, so "5" finds an Integer 5 and an
    // unconvertible value throws. The search runs over visible rows from the top and moves to the
    // first match.
    const QVariant wanted = normalized(m_fields.at(field), value);
    for (int row = 0; row < rowCount(); ++row) {
        if (valueAt(row, field) == wanted) {
            setCurrentRow(row);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- filter and order

void DataSet::setFilter(Filter filter)
{
    // A new filter applies at once only while filtering is on; otherwise it waits for
    // setFiltered(true).
    m_filter = std::move(filter);
    if (m_filtered)
        rebuildVisible();
}

void DataSet::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    rebuildVisible();
}

void DataSet::setSearchFilter(Filter filter)
{
    // Clearing a search filter that is already absent skips the rebuild.
    if (!filter && !m_searchFilter)
        return;
    m_searchFilter = std::move(filter);
    rebuildVisible();
}

void DataSet::setSortOrder(const QList<SortField> &order)
{
    // Every sort name is checked before the order changes, so a bad name leaves the old order in
    // place.
    for (const SortField &s : order)
        requireField(s.name);
    m_sortOrder = order;
    rebuildVisible();
}

bool DataSet::passesFilter(const Row &row) const
{
    const DataRow dataRow(*this, row.values);
    // A row must pass all three filters. The main filter counts only while filtering is on, and an
    // absent filter passes every row.
    return (!m_filtered || !m_filter || m_filter(dataRow)) && (!m_searchFilter || m_searchFilter(dataRow))
        && (!m_masterFilter || m_masterFilter(dataRow));
}

QList<int> DataSet::computeVisible() const
{
    QList<int> visible;
    // A closed dataset shows no rows.
    if (!isActive())
        return visible;
    visible.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        if (passesFilter(m_rows.at(i)))
            visible.append(i);
    if (m_sortOrder.isEmpty())
        return visible;
    QList<QPair<int, bool>> keys;  // field, descending
    for (const SortField &s : m_sortOrder)
        keys.append({requireField(s.name), s.descending});
    // The stable sort keeps storage order among rows that are equal on every sort field, and each
    // field compares in its own direction.
    std::stable_sort(visible.begin(), visible.end(), [&](int a, int b) {
        for (const auto &[field, descending] : keys) {
            const int c =
                compareValues(m_fields.at(field).type, m_rows.at(a).values.at(field), m_rows.at(b).values.at(field));
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
    return visible;
}

void DataSet::rebuildVisible()
{
    checkBrowseMode();
    // The stored row that was current stays current if it is still visible after the rebuild;
    // otherwise the dataset goes to the first row.
    const int storage = storageIndexOfCurrent();
    resetWith([this] { m_visible = computeVisible(); });
    invalidateIndexes();
    const int row = storage >= 0 ? int(m_visible.indexOf(storage)) : -1;
    if (row >= 0)
        setCurrentRow(row);
    else
        first();
}

// ---------------------------------------------------------------- notifications

void DataSet::holdForReset()
{
    // Only the first held change sends aboutToReset; enableControls sends the matching reset once.
    if (!m_resetHeld) {
        m_resetHeld = true;
        emit aboutToReset();
    }
}

void DataSet::resetWith(const std::function<void()> &change)
{
    // With controls enabled, the change is wrapped in aboutToReset and reset; when disabled, it
    // runs under the single held reset.
    if (controlsDisabled()) {
        holdForReset();
        change();
        return;
    }
    emit aboutToReset();
    change();
    emit reset();
}

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    // Calls nest, so only the call that brings the count back to zero sends anything, and an extra
    // call at zero is ignored.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    const bool wasReset = m_resetHeld;
    m_resetHeld = false;
    if (wasReset)
        emit reset();
    // After a held reset the current row is sent again even if it did not move, because views
    // rebuilt by the reset have lost it.
    if (wasReset || m_currentMoved)
        emit currentRowChanged(m_current);
    m_currentMoved = false;
}
