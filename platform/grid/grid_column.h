#pragma once
// How a grid column is declared by the window that shows it: the field, the title, the
// format role that decides how values are written and aligned, and an optional footer.
//
//     grid->addColumn({.field = "debet", .title = "Debet", .format = ColumnFormat::Money,
//                      .footer = FooterKind::Sum});
//
// Formats are a closed list: money ("1.234,50 ", "(1.234,50) ", "-  ", right-aligned),
// integers (right-aligned), dates ("dd/MM/yyyy"), date-times, times ("hh:mm") and text.

#include "platform/data/data_set.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

enum class ColumnFormat { Text, Integer, Money, Date, DateTime, Time };
enum class FooterKind { None, Sum, Text };
enum class SortMarker { None, Up, Down };  // Up: ascending

// What a column shows in a row instead of its formatted value (an indented name, a
// value looked up elsewhere).
using CellTextFunction = std::function<QString(const DataSet &dataSet, int row)>;

struct GridColumn
{
    QString field{};  // the dataset field shown; empty for a column of fixed text
    QString title{};
    ColumnFormat format = ColumnFormat::Text;
    int width = 100;
    bool visible = true;
    bool readOnly = false;  // matters only in an editable grid
    FooterKind footer = FooterKind::None;
    QString footerText{};                // FooterKind::Text: the text shown
    Qt::Alignment footerAlignment = {};  // none given: as the column's values
    QString fixedText{};                 // shown in every row of a column without a field
    CellTextFunction cellText{};         // when set, what the cells show
    QString name{};  // the column's key in stored layouts; the field name when empty

    QString key() const { return name.isEmpty() ? field : name; }
};

inline constexpr const char *GridDateFormat = "dd/MM/yyyy";

Qt::Alignment DefaultAlignment(ColumnFormat format);

// A value as a column of that format writes it, with the money written by `money`.
// A null value gives an empty text.
QString FormatCell(ColumnFormat format, const QVariant &value, const std::function<QString(double)> &money);

// The dataset order that the sort markers ask for: the marked columns in display
// order (not in the order they were marked), ascending for Up and descending for Down.
// No marker gives an empty order, which restores the dataset's own order.
struct MarkedColumn
{
    QString field;
    SortMarker marker = SortMarker::None;
};
QList<SortField> SortOrderFromMarkers(const QList<MarkedColumn> &columnsInDisplayOrder);

// A footer sum is kept in fixed point with four decimals: each amount is multiplied by
// 10000 and rounded to the nearest integer before it is added, so 0.1 + 0.2 sums to
// exactly the same as 0.3.
qint64 FixedPointAmount(const QVariant &value);
