#pragma once
// How a grid column is declared by the window that shows it: the field, the title, the
// format role that decides how values are written and aligned, and an optional footer.
//
//     grid->addColumn({.field = "debet", .title = "Debet", .format = ColumnFormat::Money,
//                      .footer = FooterKind::Sum});
//     grid->addColumn({.field = "age", .title = "Usia", .format = ColumnFormat::Number,
//                      .footer = FooterKind::Count, .footerSuffix = " Orang"});
//     grid->addColumn({.field = "posisi", .title = "Posisi",
//                      .pickList = {{"Debet", "D"}, {"Kredit", "K"}}, .alwaysShowButtons = true});
//     grid->addColumn({.field = "vkode", .title = "Kode", .readOnly = true,
//                      .buttons = {{.action = acPilihAkun}}, .alwaysShowButtons = true});
//
// Formats are a closed list: money ("1.234,50 ", "(1.234,50) ", "-  "), whole numbers in
// the pattern "#,#0 ;(#,#0) ;-" ("1.234 ", "(1.234) ", "-"), percentages in the pattern
// "#,#0.00% ;(#,#0.00%) ;-" ("12,50% ", "(3,00%) ", "-"; the value 12.5 is 12,50%), plain
// integers ("1234", for ids and years), all right-aligned; dates ("dd/MM/yyyy"),
// date-times, times ("hh:mm") and text.
//
// A pick-list column shows the text of the code stored in its field and stores the code
// of the text chosen (a drop-down list while editing; a double click steps to the next
// text). Cell buttons sit at the right of the cell, in the current row or, with
// alwaysShowButtons, in every row; a click makes the row current and triggers the
// button's action (or, without one, the grid's cellButtonClicked signal).

#include "platform/data/data_set.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

enum class ColumnFormat { Text, Integer, Money, Date, DateTime, Time, Number, Percent };
// Sum: the visible rows' values added; Count: how many rows are visible; Text: a fixed text.
enum class FooterKind { None, Sum, Text, Count };
enum class SortMarker { None, Up, Down };  // Up: ascending

// One entry of a pick-list column: what the user sees and what the field stores.
struct PickItem
{
    QString text;
    QVariant code;
};

// A small button in the cells of a column. Its text (an ellipsis when neither text nor
// icon is given) and hint come from the action when the button has none of its own.
struct CellButton
{
    QPointer<QAction> action{};
    QString text{};
    QIcon icon{};
    QString hint{};
};

// What a column shows in a row instead of its formatted value (an indented name, a
// value looked up elsewhere).
using CellTextFunction = std::function<QString(const DataSet &dataSet, int row)>;
// How a column aligns its cell in a row, where rows of one column differ (a total row's
// label set to the right).
using CellAlignmentFunction = std::function<Qt::Alignment(const DataSet &dataSet, int row)>;
// The background of a column's cell in a row, over the row's look; an invalid colour
// leaves the row's.
using CellBackgroundFunction = std::function<QColor(const DataSet &dataSet, int row)>;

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
    QString name{};                      // the column's key in stored layouts; the field name when empty
    QString footerSuffix{};              // FooterKind::Count: written after the count (" Orang")
    QList<PickItem> pickList{};          // a closed list of texts stored as codes
    QList<CellButton> buttons{};         // buttons in the cells, from left to right
    bool alwaysShowButtons = false;      // buttons (and the pick list's) in every row, not the current one only
    // When set, the alignment of each row's cell.
    CellAlignmentFunction cellAlignment{};
    // When set, the background of each row's cell.
    CellBackgroundFunction cellBackground{};

    QString key() const { return name.isEmpty() ? field : name; }
};

inline constexpr const char *GridDateFormat = "dd/MM/yyyy";

Qt::Alignment DefaultAlignment(ColumnFormat format);

// A value as a column of that format writes it, with the money written by `money`.
// A null value gives an empty text.
QString FormatCell(ColumnFormat format, const QVariant &value, const std::function<QString(double)> &money);

// Writes numbers in the program's way: |value| rounded to `decimals` places with
// thousands groups ("1.234,50"). The grid's default uses Qt's rounding; the program's
// grid passes its own, so that grids and reports agree to the cent.
using GroupedDigits = std::function<QString(double absoluteValue, int decimals)>;
QString DefaultGroupedDigits(double absoluteValue, int decimals);

// A value in a pattern "#,#0.00<suffix> ;(#,#0.00<suffix>) ;<zero>": a value that rounds
// to zero at `decimals` places gives `zeroText`.
QString FormatSignedPattern(double value, int decimals, const QString &suffix, const QString &zeroText,
                            const GroupedDigits &digits);

// A value as a column of that format writes it, numbers written with `digits` and money
// with `money`. Number and Percent columns use the patterns above.
QString FormatCell(ColumnFormat format, const QVariant &value, const std::function<QString(double)> &money,
                   const GroupedDigits &digits);

// The text a pick list shows for a stored code (empty when the code is not listed), and
// the code of a shown text (an invalid QVariant when the text is not listed).
QString PickListText(const QList<PickItem> &pickList, const QVariant &code);
QVariant PickListCode(const QList<PickItem> &pickList, const QString &text);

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
