// The error box of a failed counted save: the widget part of CountedSave
// (core/records/counted_save.h), kept out of the records so that they link no widgets.
#include "core/records/counted_save.h"

#include "core/messages.h"

void CountedSave::showFailure(const QString &headline) const
{
    ShowError(userText(headline));
}
