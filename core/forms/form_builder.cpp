#include "core/forms/form_builder.h"

#include "core/ui_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QWidget>

FormBuilder::FormBuilder(QWidget *box, QWidget *tabAfter)
    : m_box(box)
    , m_grid(new QGridLayout(box))
    , m_lastInTabOrder(tabAfter)
{
}

void FormBuilder::column(int index, int gapBefore)
{
    Q_ASSERT(index >= 0 && index <= m_firstGridColumn.size());
    if (index == m_firstGridColumn.size()) {
        int first = m_firstGridColumn.last() + 2;  // right of the last column's fields
        if (gapBefore > 0) {
            // A column holding only the gap: the grid's spacing stands on both its sides,
            // as around the room a row of fields leaves between two of them.
            m_grid->addItem(new QSpacerItem(gapBefore, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, first);
            ++first;
        }
        m_firstGridColumn.append(first);
    }
    m_column = index;
    m_row = 0;
}

int FormBuilder::captionGridColumn() const
{
    return m_firstGridColumn.at(m_column);
}

QLabel *FormBuilder::row(const QString &caption, const QList<FormField> &fields)
{
    Q_ASSERT(!fields.isEmpty());
    QLabel *label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption, m_box);
        m_grid->addWidget(label, m_row, captionGridColumn());
    }
    m_grid->addWidget(fieldCell(fields), m_row, captionGridColumn() + 1);
    // Tied once the fields are named, so that the first keeps a name given to it.
    if (label)
        TieLabel(label, fields.first().field);
    ++m_row;
    return label;
}

void FormBuilder::row(QWidget *captionCell, Qt::Alignment alignment, const QList<FormField> &fields)
{
    m_grid->addWidget(captionCell, m_row, captionGridColumn(), alignment);
    addToTabOrder(captionCell);
    m_grid->addWidget(fieldCell(fields), m_row, captionGridColumn() + 1);
    ++m_row;
}

void FormBuilder::note(QWidget *line)
{
    m_grid->addWidget(line, m_row, captionGridColumn(), 1, 2);
    ++m_row;
}

QWidget *FormBuilder::fieldCell(const QList<FormField> &fields)
{
    for (const FormField &field : fields) {
        if (field.name)
            field.field->setObjectName(QString::fromLatin1(field.name));
        if (!field.accessibleName.isEmpty())
            field.field->setAccessibleName(field.accessibleName);
        if (field.minimumWidth > 0)
            field.field->setMinimumWidth(field.minimumWidth);
        addToTabOrder(field.field);
    }
    if (fields.size() == 1)
        return fields.first().field;
    // Several fields share the cell: side by side, each with its share of the width.
    auto *cell = new QWidget(m_box);
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    for (const FormField &field : fields)
        line->addWidget(field.field, field.stretch);
    return cell;
}

void FormBuilder::setFieldStretch(int stretch)
{
    m_grid->setColumnStretch(captionGridColumn() + 1, stretch);
}

void FormBuilder::thenTab(QWidget *field)
{
    addToTabOrder(field);
}

void FormBuilder::addToTabOrder(QWidget *field)
{
    // A widget the keyboard never reaches keeps its place: it would only push the fields
    // it passes to the end of the window's order.
    if (field->focusPolicy() == Qt::NoFocus && !field->focusProxy() && field->findChildren<QWidget *>().isEmpty())
        return;
    if (m_lastInTabOrder)
        QWidget::setTabOrder(m_lastInTabOrder, field);
    m_lastInTabOrder = field;
}
