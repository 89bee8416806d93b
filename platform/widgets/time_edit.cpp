/*
 * Shows and takes a time of day as 24-hour hours and minutes.
 */
#include "platform/widgets/time_edit.h"

TimeEdit::TimeEdit(QWidget *parent)
    : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
}
