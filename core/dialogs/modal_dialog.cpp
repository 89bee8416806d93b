#include "core/dialogs/modal_dialog.h"

#include <QKeyEvent>

namespace {

ModalDriver &driver()
{
    static ModalDriver instance;
    return instance;
}

} // namespace

TagDialog::TagDialog(QWidget *parent)
    : QDialog(parent)
{
}

void TagDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is the cancel button's key; QDialog would run reject(), which is kept for
    // the frame's close.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        done(TagCancelled);
        return;
    }
    QDialog::keyPressEvent(event);
}

int ExecModal(QDialog &dialog)
{
    if (!driver()) {
        dialog.setResult(TagClosed);
        return dialog.exec();
    }
    const ModalDriver current = driver();  // a nested dialog may run while this one is driven
    dialog.setResult(TagClosed);
    dialog.show();
    current(dialog);
    if (dialog.isVisible())
        dialog.close();
    return dialog.result();
}

void SetModalDriver(ModalDriver d)
{
    driver() = std::move(d);
}
