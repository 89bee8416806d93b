#pragma once
// InputChecks: the checks of a dialog before it saves, as one list of (condition, widget,
// message) in a fixed order. validate() tests them in that order and stops at the first
// that fails: its message is shown (a "Peringatan" box unless the check asks for another
// kind), its widget gets the focus (the tab page holding it is brought to the front
// first), and validate() returns false. Conditions are only evaluated up to the first
// failure, so a later check may rely on the earlier ones (a lookup on the database after
// the code was found filled in).
//
//     InputChecks checks;
//     checks.add([this] { return !IsBlank(eNama->text()); }, eNama, QStringLiteral("Nama harus diisi."));
//     checks.addAmount(eJumlah);
//     checks.add([this] { return cbCat->currentIndex() >= 0; }, cbCat, QStringLiteral("Pilih kategori."));
//     if (!checks.validate())
//         return;
//
// The login dialogs use it as it is. The entry windows use ValidationList
// (core/forms/validation_list.h), which adds the checks of the program's own fields (the
// required lookup edit, the date of the books).

#include "platform/widgets/message_box.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class NumberEdit;

class InputChecks
{
public:
    // condition: true when the input is acceptable.
    InputChecks &add(std::function<bool()> condition, QWidget *widget, const QString &message,
                     BoxKind kind = BoxKind::Peringatan);
    // The same with a message made when the check fails (a reason that depends on the input).
    InputChecks &addWithReason(std::function<bool()> condition, QWidget *widget, std::function<QString()> reason,
                               BoxKind kind = BoxKind::Peringatan);
    // A check whose failure tells the user itself (tell shows what it shows, a field that
    // flags itself); its widget gets the focus before tell runs, and no box follows.
    InputChecks &addTelling(std::function<bool()> condition, QWidget *widget, std::function<void()> tell);
    // An amount field: fails while the text typed is no amount (NumberEdit::problem).
    InputChecks &addAmount(NumberEdit *edit);
    // What the check added last does after its message and focus when it fails (clears
    // the field, makes the faulty row current).
    InputChecks &onFailure(std::function<void()> action);

    // Tests the checks in order; at the first failure shows its message, focuses its
    // widget and returns false. True when every check holds.
    bool validate() const;

    // The index of the first failing check without telling the user; -1 when all hold.
    int firstFailure() const;

    int count() const { return int(m_checks.size()); }

private:
    struct Check
    {
        std::function<bool()> condition;
        QPointer<QWidget> widget;
        std::function<QString()> message;
        BoxKind kind;
        std::function<void()> tell;  // set for addTelling: it tells the user instead of a box
        std::function<void()> afterFailure;
    };
    QList<Check> m_checks;
};

// Brings the tab pages that hold the widget to the front and gives it the focus (a line
// edit with its text selected, ready to be typed over).
void FocusForCorrection(QWidget *widget);
