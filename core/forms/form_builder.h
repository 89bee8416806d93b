#pragma once
// FormBuilder: a form declared as rows of captioned fields, in the order the user meets
// them. Each row names its caption and its fields (the widget, its object name, its share
// of the row, its width); the builder lays the rows into a grid on the form's box, ties
// the caption's label to the row's first field (TieLabel: Alt with the underlined letter
// focuses it, and a screen reader announces the caption as its name), and makes the tab
// order the order the fields were added, so that no window writes a chain of setTabOrder.
//
// A grid holds one or more columns of caption and field side by side; a form fills
// one column from the top, then the next (the tab order reads down the first column,
// then down the second):
//
//     FormBuilder form(box);
//     form.row(QStringLiteral("Tgl. Issued"), {{.field = m_dtBooking, .name = "dtBooking"}});
//     form.row(QStringLiteral("Kontak/Telp."),
//              {{.field = m_eContactName, .name = "Edit2", .stretch = 1},
//               {.field = m_eKontak, .name = "eKontak", .accessibleName = QStringLiteral("Telp.")}});
//     form.setFieldStretch(1);
//     form.column(1);
//     form.row(QStringLiteral("User ID"), {{.field = m_eUserID, .name = "eUserID"}});
//
// A field behind another field's caption (the second of a row) has no label of its own:
// give it its accessible name, the part of the caption it stands for.

#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

// One field of a row.
struct FormField
{
    QWidget *field = nullptr;    // the widget
    const char *name = nullptr;  // its object name; null keeps the one it has
    int stretch = 0;             // its share of the row's width beside the other fields of the row
    QString accessibleName{};    // for a field without a caption of its own
    int minimumWidth = 0;        // 0: as wide as the widget asks
};

class FormBuilder
{
public:
    // Lays the form into a new grid on box. The tab order continues from tabAfter (a field
    // of the window laid out before this form), or starts with the first field added.
    explicit FormBuilder(QWidget *box, QWidget *tabAfter = nullptr);

    QGridLayout *grid() const { return m_grid; }

    // The column of caption and field that the next rows go into, from its top; column 0
    // is the first. gapBefore: extra room between this column and the one on its left.
    void column(int index, int gapBefore = 0);

    // A row: the caption's label (none for an empty caption) tied to the first field, and
    // the fields side by side in the field's cell. Returns the label (null without caption).
    QLabel *row(const QString &caption, const QList<FormField> &fields);
    // A row whose caption cell holds a widget of its own (a check box that names itself),
    // aligned so in its cell; it comes in the tab order before the row's fields.
    void row(QWidget *captionCell, Qt::Alignment alignment, const QList<FormField> &fields);

    // A line across the caption and field cells of the current column, under the rows
    // before it: a note or a warning to read. It takes no place in the tab order.
    void note(QWidget *line);

    // The field stretches with the form's width in the current column (0: it keeps its width).
    void setFieldStretch(int stretch);

    // A field laid out elsewhere that comes next in the tab order (a button under the form,
    // the grid of the window).
    void thenTab(QWidget *field);

private:
    int captionGridColumn() const;
    void addToTabOrder(QWidget *field);
    QWidget *fieldCell(const QList<FormField> &fields);

    QWidget *m_box;
    QGridLayout *m_grid;
    QWidget *m_lastInTabOrder;
    int m_column = 0;
    int m_row = 0;
    QList<int> m_firstGridColumn{0};  // per column of the form, where its caption sits in the grid
};
