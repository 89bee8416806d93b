#pragma once
// TButtonedEdit, the lookup edit: a line edit with a button at its right end. The
// button and the Up key open the window's lookup (the signal rightButtonClicked); with
// nothing connected they do nothing. The mouse pointer over it is a hand.
//
// Its text is grey while it does not have the focus. Entering it with a text selects the
// text; the text then takes the window-text colour and a normal font. Entering it never
// wipes DataText, DataID and DataValue: a window may set them without a text, and a
// chosen account must not vanish because the edit was focused. When the user empties
// the text by typing, the data goes with it, so a removed choice is never saved.
//
// Completion: Qt's completer offers the entries of ACStrings (the edit's own list,
// empty until a window fills it) while ACEnabled, as a drop-down list (acAutoSuggest) or
// by completing the text in place (acAutoAppend alone).

#include "core/controls/data_line_edit.h"

#include <QIcon>
#include <QStringList>

class QAction;
class QCompleter;
class QStringListModel;

enum TACOption : unsigned { acAutoAppend = 0x1, acAutoSuggest = 0x2, acUseArrowKey = 0x4 };
using TACOptions = unsigned;  // a combination of TACOption values

// The completion switches of the options: 1 suggest, 2 append. Up and Down are kept
// for the lookup and the list, so acUseArrowKey adds nothing.
int AutoCompleteFlags(TACOptions options);

class TButtonedEdit : public DataLineEdit
{
    Q_OBJECT
public:
    explicit TButtonedEdit(QWidget *parent = nullptr);

    QAction *rightButton() const { return m_button; }

    bool ACEnabled() const { return m_acEnabled; }
    void SetACEnabled(bool enabled);
    TACOptions ACOptions() const { return m_acOptions; }
    void SetACOptions(TACOptions options);
    QStringList ACStrings() const;
    void SetACStrings(const QStringList &strings);  // copies the entries

    // The picture of the right button of every lookup edit made afterwards.
    static void SetButtonIcon(const QIcon &icon);
    // Takes the picture <home>/imgs/lookup.png for the right button (called once at
    // start-up); false, and the drawn dots stay, when it cannot be read.
    static bool LoadButtonPicture();

signals:
    // The right button was clicked, or Up pressed in the edit: the window's lookup.
    void rightButtonClicked();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void upKeyPressed() override;

private:
    void applyLeaveLook();
    void applyCompletion();

    QAction *m_button = nullptr;
    bool m_acEnabled = true;
    TACOptions m_acOptions = acAutoAppend | acAutoSuggest | acUseArrowKey;
    QStringListModel *m_acStrings = nullptr;
    QCompleter *m_completer = nullptr;
};
