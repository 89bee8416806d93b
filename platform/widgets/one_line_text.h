#pragma once
// A one-line field holds one line: a line break typed or pasted into it (a text copied
// from a document or a spreadsheet cell) becomes a blank, so that what is stored is what
// the field shows. The shared line edit of the windows (DataLineEdit) and the grids' text
// cells keep to it.

#include <QString>

class QLineEdit;

// The text with each line break ("\r\n", "\r", "\n", and the Unicode line and paragraph
// separators) turned into one blank.
QString JoinedLines(const QString &text);

// Makes the edit turn the line breaks the user types or pastes into blanks, the cursor
// staying where the insertion left it.
void KeepOneLine(QLineEdit *edit);
