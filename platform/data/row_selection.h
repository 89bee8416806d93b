#pragma once
// What a grid tells about the rows the user has selected: its dataset and the
// selected rows as bookmarks, in the order they were selected. The grid implements it;
// routines that act on "the selected rows" take it.

#include "platform/data/data_set.h"

#include <QList>

class RowSelection
{
public:
    virtual ~RowSelection() = default;
    virtual DataSet *dataSet() const = 0;
    virtual QList<Bookmark> selectedBookmarks() const = 0;
};
