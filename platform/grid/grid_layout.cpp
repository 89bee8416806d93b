/*
 * Turns a GridLayoutState into INI entries and back. WriteGridLayout stores one
 * "position,width,shown,marker" value per column under the grid's name, a full stop and the
 * column's key, and the row height under "(Default)". ReadGridLayout empties the state first, then
 * keeps only this grid's entries whose numbers pass its range checks, so a damaged entry loses one
 * column and not the whole layout.
 */
#include "platform/grid/grid_layout.h"

#include "platform/grid/ini_file.h"

namespace {

const QString DefaultKey = QStringLiteral("(Default)");

QString columnEntryKey(const QString &gridName, const QString &columnKey)
{
    return gridName + QLatin1Char('.') + columnKey;
}

// The numbers of a "a,b,c" entry; empty when one of them is not a number.
QList<int> numbers(const QString &text)
{
    QList<int> values;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        // Each part is trimmed before conversion, so "2, 150" reads; an empty part, as in "1,,2",
        // fails and drops the whole entry rather than reading it short.
        const int value = part.trimmed().toInt(&ok);
        if (!ok)
            return {};
        values << value;
    }
    return values;
}

}  // namespace

void WriteGridLayout(IniFile &file, const QString &section, const QString &gridName, const GridLayoutState &state)
{
    for (const ColumnLayout &column : state.columns) {
        const QString value = QStringLiteral("%1,%2,%3,%4")
                                  .arg(column.position)
                                  .arg(column.width)
                                  .arg(column.visible ? 1 : 0)
                                  .arg(int(column.marker));
        file.setValue(section, columnEntryKey(gridName, column.key), value);
    }
    // The second number is the lines per row; reading takes only the first.
    file.setValue(section, DefaultKey, QStringLiteral("%1,1").arg(state.rowHeight));
}

bool ReadGridLayout(const IniFile &file, const QString &section, const QString &gridName, GridLayoutState &state)
{
    if (!file.hasSection(section))
        return false;
    state = {};
    const QString prefix = gridName + QLatin1Char('.');
    for (const QString &key : file.keys(section)) {
        // The "(Default)" key carries no grid name, so every grid read from this section takes the
        // same row height; a zero or negative height is left at 0.
        if (key.compare(DefaultKey, Qt::CaseInsensitive) == 0) {
            const QList<int> values = numbers(file.value(section, key));
            if (!values.isEmpty() && values.first() > 0)
                state.rowHeight = values.first();
            continue;
        }
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QList<int> values = numbers(file.value(section, key));
        // Refused are entries with fewer than four numbers, a negative width or a marker outside 0
        // to 2, so the SortMarker cast only sees 0, 1 or 2. The position is not checked, and
        // numbers past the fourth are ignored.
        if (values.size() < 4 || values.at(1) < 0 || values.at(3) < 0 || values.at(3) > 2)
            continue;
        // The prefix is matched without regard to case, but the column key is cut out as stored in
        // the file.
        state.columns.append(
            {key.mid(prefix.size()), values.at(0), values.at(1), values.at(2) != 0, SortMarker(values.at(3))});
    }
    return true;
}
