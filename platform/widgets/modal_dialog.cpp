#include "platform/widgets/modal_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

ModalDialogDriver &driver()
{
    static ModalDialogDriver instance;
    return instance;
}

}  // namespace

TagDialog::TagDialog(QWidget *parent)
    : QDialog(parent)
{
}

void TagDialog::layOut(const QList<QWidget *> &rows, const QList<QWidget *> &leadingButtons,
                       const QList<QWidget *> &buttons)
{
    auto *buttonRow = new QHBoxLayout;
    for (QWidget *button : leadingButtons)
        buttonRow->addWidget(button);
    buttonRow->addStretch();
    for (QWidget *button : buttons)
        buttonRow->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    for (QWidget *row : rows)
        layout->addWidget(row, row == rows.first() ? 1 : 0);
    layout->addLayout(buttonRow);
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
    const ModalDialogDriver current = driver();  // a nested dialog may run while this one is driven
    dialog.setResult(TagClosed);
    dialog.show();
    current(dialog);
    if (dialog.isVisible())
        dialog.close();
    return dialog.result();
}

void SetModalDriver(ModalDialogDriver d)
{
    driver() = std::move(d);
}
