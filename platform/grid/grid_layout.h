#pragma once
// A grid's column layout as it is stored between runs: per column its place among the
// shown columns, width, visibility and sort marker, and the grid's row height. In an INI
// section each column is one key, the grid's name, a full stop and the column's key
// ("gerek.nama=2,150,1,0": place, width, shown, marker 0 none / 1 up / 2 down), and
// "(Default)" holds the row height and the number of lines per row ("20,1").

#include "platform/grid/grid_column.h"

#include <QList>
#include <QString>

class IniFile;

struct ColumnLayout
{
    QString key;
    int position = 0;
    int width = 0;
    bool visible = true;
    SortMarker marker = SortMarker::None;
};

struct GridLayoutState
{
    QList<ColumnLayout> columns;
    int rowHeight = 0;  // 0: not stored
};

// Writes the layout into the section; keys of other grids and columns stay.
void WriteGridLayout(IniFile &file, const QString &section, const QString &gridName, const GridLayoutState &state);
// The layout stored in the section for that grid; false (and nothing read) when the
// section is missing. Entries that cannot be read are passed over.
bool ReadGridLayout(const IniFile &file, const QString &section, const QString &gridName, GridLayoutState &state);
