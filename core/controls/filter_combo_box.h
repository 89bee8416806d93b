#pragma once
// TComboBox: a combo box that keeps a full list of entries and, while the user types
// into its edit part, drops its list down and shows only the entries that contain the
// typed text (case ignored, both sides upper-cased by the locale's rules, in the full
// list's order, duplicates kept); an empty text shows the whole list. The caret stays
// where it was. The filter also runs whenever the full list changes. The list does not
// take the keys while it is down: typing goes on in the edit part.
//
// List-only combo boxes (not editable, the usual kind) have no edit part and never
// filter. In an editable one Qt's own completion is switched off, and the shown items
// are always made from the full list: items a window adds directly are gone at the
// next filter, and an empty full list leaves the drop-down empty.

#include <QComboBox>
#include <QPointer>
#include <QStringList>

class QLineEdit;

class TComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TComboBox(QWidget *parent = nullptr);

    QStringList FullList() const { return m_fullList; }
    void SetFullList(const QStringList &entries);

    // The entries of the list that contain the text.
    static QStringList FilterEntries(const QStringList &entries, const QString &text);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeEditPart();
    void userEdited();
    void applyFilter();

    QStringList m_fullList;
    QPointer<QLineEdit> m_editPart;  // the edit part whose typing is filtered
};
