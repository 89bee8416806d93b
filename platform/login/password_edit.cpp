/*
 * Gives a line edit password echo with a fixed mask character, by wrapping the current style in a
 * proxy that answers one style hint.
 */
#include "platform/login/password_edit.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {

class PasswordMaskStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return PasswordMaskChar;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void SetPasswordMask(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    auto *style = new PasswordMaskStyle;
    // The style is parented to the edit, so it is deleted along with it.
    style->setParent(edit);
    edit->setStyle(style);
}
