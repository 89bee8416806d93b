#include "core/controls/plain_edit.h"

TEdit::TEdit(QWidget *parent)
    : DataLineEdit(parent)
{
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    DataLineEdit::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick(this);
}

void TEdit::upKeyPressed()
{
    if (OnDblClick)
        OnDblClick(this);
}
