#include "ticketing/partner_dialog.h"

#include "accounting/u_sys_akun.h"
#include "core/counted_save.h"
#include "core/messages.h"
#include "platform/widgets/action_boundary.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

PartnerDialog::PartnerDialog(QWidget *parent)
    : TagDialog(parent)
{
}

bool PartnerDialog::finishSave(const std::function<void()> &write)
{
    CountedSave save;
    save.run(write);
    if (!save.finish()) {
        // The dialog's own text for the user, with what the user can act on (another user
        // deleted the row, the connection was lost); the server's own text goes to the log.
        save.showFailure(QStringLiteral("Error. Data supplier gagal disimpan."));
        return false;
    }
    ShowInformasi(QStringLiteral("Data supplier telah disimpan."));
    done(TagAccepted);
    return true;
}

void PartnerDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    TagDialog::keyPressEvent(event);
}

QLabel *PartnerDialog::makeAccountWarning()
{
    auto *note =
        new QLabel(QStringLiteral("* Warning! Harap perhatikan isi jurnal/transaksi sebelum mengubah akun."), this);
    note->setObjectName(QStringLiteral("lbWarning"));
    note->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    note->setWordWrap(true);
    return note;
}

QPushButton *PartnerDialog::makeDaftarAkunButton()
{
    auto *button = new QPushButton(QStringLiteral("Daftar Akun..."), this);
    button->setObjectName(QStringLiteral("btnDaftarAkun"));
    connect(button, &QPushButton::clicked, this, [this] { RunAction([this] { ShowSysAkunModal(this); }); });
    return button;
}

bool PartnerDialog::confirmClear()
{
    return ShowKonfirmasi(QStringLiteral("Kosongkan form?")) != mrTidak;
}

QLabel *BuddyLabel(const QString &text, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}
