#include "ticketing/partner_dialog.h"

#include "accounting/u_sys_akun.h"
#include "core/counted_save.h"
#include "core/messages.h"
#include "core/sql_utils.h"
#include "core/ui_helpers.h"
#include "platform/widgets/action_boundary.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

PartnerDialog::PartnerDialog(const QString &partner, QWidget *parent)
    : TagDialog(parent)
    , m_partner(partner)
{
}

int PartnerDialog::writeRow(const QString &table, int id, const ColumnValues &values)
{
    TableWriter writer(RequireKoneksi(), table);
    if (id > 0) {
        writer.updateAsRead(values, {{QStringLiteral("id"), id}}, m_asRead);
        return id;
    }
    return int(writer.insert(values));
}

bool PartnerDialog::finishSave(const std::function<void()> &write)
{
    CountedSave save;
    save.run(write);
    if (!save.finish()) {
        // The dialog's own text for the user, with what the user can act on (the
        // connection was lost); a row another user changed or deleted meanwhile is told
        // plainly. The server's own text goes to the log.
        save.showFailure(QStringLiteral("Error. Data %1 gagal disimpan.").arg(m_partner));
        return false;
    }
    ShowInformasi(QStringLiteral("Data %1 telah disimpan.").arg(m_partner));
    done(TagAccepted);
    return true;
}

void PartnerDialog::keyPressEvent(QKeyEvent *event)
{
    if (!MoveOnWithEnter(this, event))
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
