#pragma once
// TimeEdit: the edit for a time of day, shown and typed as "HH:mm".

#include <QTimeEdit>

class TimeEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TimeEdit(QWidget *parent = nullptr);
};
