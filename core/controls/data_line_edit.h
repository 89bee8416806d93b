#pragma once
// What the lookup edit (TButtonedEdit) and the plain edit (TEdit) share: beside their
// text a data text, an id and a number that lookups fill and windows save, and the
// required-field check.
//
// CheckKosong(message), for a blank edit (IsKosong: nothing but blanks and control
// characters): the edit shows "KOSONG!" selected, with the focus, white bold text on
// red, for as long as the "Warning" box with the message ("Data ini masih kosong!"
// without one) is open; then its colours and font come back and its text is empty. It
// returns true. An edit with text returns false and nothing changes. Windows call it on
// each required field in their fixed order and stop at the first true. The edit's
// text-change signals are held during the flash, so that no handler of the window
// reacts to "KOSONG!".
//
// The Up key is the edit's own: the lookup edit opens its lookup with it, the plain edit
// emits its double click. A window that handles some keys of an edit itself (Enter to
// load what was typed) installs an event filter on the edit and returns true from it for
// the keys it used, which then go no further.

#include "core/records/text_utils.h"  // IsKosong of a text

#include <QLineEdit>

class DataLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DataLineEdit(QWidget *parent = nullptr);

    // What a lookup chose, beside the text shown (DataText, DataID, DataValue).
    QString dataText() const { return m_dataText; }
    void setDataText(const QString &text) { m_dataText = text; }
    qint64 dataId() const { return m_dataId; }
    void setDataId(qint64 id) { m_dataId = id; }
    double dataValue() const { return m_dataValue; }
    void setDataValue(double value) { m_dataValue = value; }

    void Clear();  // the text, DataText, DataID and DataValue
    void FocusAndSelect();
    bool IsKosong() const;
    bool CheckKosong(const QString &message = {});

protected:
    void keyPressEvent(QKeyEvent *event) override;
    virtual void upKeyPressed() = 0;

private:
    QString m_dataText;
    qint64 m_dataId = 0;
    double m_dataValue = 0;
};
