#pragma once
// The message boxes of the program (platform/widgets/message_box.h) and the journal
// confirmation asked before a process that writes journals.

#include "platform/widgets/message_box.h"

#include <QString>

int KonfirmasiJurnal();
QString KonfirmasiJurnalText();
