/*
 * Builds the shared Simpan/Batal row and hands both buttons back through the pointer references,
 * so that the caller can connect them.
 */
#include "platform/login/save_cancel_row.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout *MakeSaveCancelRow(QPushButton *&saveButton, QPushButton *&cancelButton)
{
    saveButton = new QPushButton(QStringLiteral("Simpan"));
    saveButton->setObjectName(QStringLiteral("btnSave"));
    saveButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Batal"));
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    // When Batal has the focus, Enter still goes to Simpan.
    cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    return buttons;
}
