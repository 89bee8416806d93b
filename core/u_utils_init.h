#pragma once
// Start-up of the shared routines, called once in main before the main window exists.

// Makes Qt's widgets show numbers and dates the Indonesian way (decimal comma, thousands
// dot; date edits take ShortDateFormat from core/records/date_utils.h), gives Qt's own texts in
// Indonesian (platform/widgets/qt_texts.h) and registers the busy
// cursor and the lookup edits' button picture. Our own formatting (FormatMoney,
// DateTimeToStrFmt, ...) never reads the locale, and the process's C locale is never
// touched.
void InitUtils();
