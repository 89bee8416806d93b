#pragma once
// TEdit, the plain edit: a line edit with the data fields and the required-field check
// of DataLineEdit. A double click or the Up key runs its OnDblClick handler, where the
// windows bind their lookups; with no handler bound the Up key does nothing.

#include "core/controls/data_line_edit.h"

class TEdit : public DataLineEdit
{
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    std::function<void(TEdit *sender)> OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void upKeyPressed() override;
};
