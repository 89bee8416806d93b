#pragma once
// ValidationList: the checks of an entry window or dialog before it saves, as one list
// of (condition, widget, message) in a fixed order. validate() tests them in that order
// and stops at the first that fails: its message is shown (a "Peringatan" box unless
// the check asks for another kind), its widget gets the focus (the tab page holding it
// is brought to the front first), and validate() returns false. Conditions are only
// evaluated up to the first failure, so a later check may rely on the earlier ones (a
// lookup on the database after the code was found filled in).
//
//     ValidationList checks;
//     checks.add([this] { return !IsBlank(eNama->text()); }, eNama, QStringLiteral("Nama harus diisi."));
//     checks.add([this] { return cbCat->currentIndex() >= 0; }, cbCat, QStringLiteral("Pilih kategori."));
//     checks.add([this] { return !eAkun->DataText.isEmpty(); }, eAkun, QStringLiteral("Akun belum dipilih."),
//                BoxKind::Error);
//     if (!checks.validate())
//         return;

#include "platform/widgets/message_box.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ValidationList
{
public:
    // condition: true when the input is acceptable.
    ValidationList &add(std::function<bool()> condition, QWidget *widget, const QString &message,
                        BoxKind kind = BoxKind::Peringatan);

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
        QString message;
        BoxKind kind;
    };
    QList<Check> m_checks;
};

// Brings the tab pages that hold the widget to the front and gives it the focus.
void FocusForCorrection(QWidget *widget);
