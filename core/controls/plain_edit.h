#pragma once
// TEdit, the plain edit: a line edit with the data fields and the required-field check
// of DataLineEdit. A double click or the Up key emits doubleClicked(), where the windows
// connect their lookups; with nothing connected the Up key does nothing.

#include "core/controls/data_line_edit.h"

class TEdit : public DataLineEdit
{
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void upKeyPressed() override;
};
