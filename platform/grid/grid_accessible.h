#pragma once
// What a screen reader learns of a grid's rows: a table of the columns the user sees, in the
// order they are shown. Qt's own table for a QTableView offers every column of its model, the
// hidden ones too (a statement's hidden opening balance would be read out as a column of
// empty titles and cells); the grid's table maps its columns to the shown ones only:
//
//     child 0                the corner (the row indicator's title cell)
//     children 1..n          the titles of the n shown columns
//     then per row           the row header (its number, ticked or not), then its n cells
//
// The view's events name cells by this numbering (GridAccessibleChildIndex).

class GridView;
class QModelIndex;

// A view made: its table is offered from now on (registered with Qt once, for every view).
void GridAccessibleViewBorn(const GridView &view);

// The accessible child index of a cell of the view, -1 when its column is hidden.
int GridAccessibleChildIndex(const GridView &view, const QModelIndex &index);

// A view being destroyed: its table answers nothing more (Qt may still ask while the
// widgets beneath are taken down).
void GridAccessibleViewGone(const GridView &view);
