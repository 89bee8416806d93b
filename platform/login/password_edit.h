#pragma once
// Password fields: the typed characters are drawn as "●" whatever the platform's style
// uses.

class QLineEdit;

constexpr char16_t PasswordMaskChar = u'\u25CF';

// Puts the edit in password mode with the "●" mask.
void SetPasswordMask(QLineEdit *edit);
