#include "platform/widgets/modal_dialog.h"

#include "platform/widgets/date_edit.h"
#include "platform/widgets/message_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// While a dialog runs, the windows it belongs to wait with closing until it is done: a
// window closed from under its dialog (a screen reader can close any window) would free
// the dialog, and the routine that shows it, still running, would use it after that.
// The close waits, it is not dropped: once the dialog is done (accepted or cancelled),
// it is carried out as soon as the routine that showed the dialog has returned, and the
// window then closes as its own close does (asking first where it asks).
class CloseHold : public QObject
{
public:
    explicit CloseHold(QDialog &dialog)
    {
        for (QWidget *holder = dialog.parentWidget(); holder; holder = holder->parentWidget()) {
            holder->installEventFilter(this);
            m_held.append(holder);
        }
    }
    ~CloseHold() override
    {
        for (const QPointer<QWidget> &holder : std::as_const(m_held))
            if (holder)
                holder->removeEventFilter(this);
        // Queued: it runs after the routine that showed the dialog, and waits again
        // behind a dialog that routine shows next.
        for (const QPointer<QWidget> &asked : std::as_const(m_closeAsked))
            if (asked)
                QMetaObject::invokeMethod(asked, &QWidget::close, Qt::QueuedConnection);
    }
    CloseHold(const CloseHold &) = delete;
    CloseHold &operator=(const CloseHold &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            auto *widget = static_cast<QWidget *>(watched);
            if (!m_closeAsked.contains(widget))
                m_closeAsked.append(widget);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QWidget>> m_held;
    QList<QPointer<QWidget>> m_closeAsked;  // the windows whose close waits
};

ModalDialogDriver &driver()
{
    static ModalDialogDriver instance;
    return instance;
}

// The dialogs ExecModal is showing, the oldest first.
QList<QPointer<QDialog>> &shownDialogs()
{
    static QList<QPointer<QDialog>> instance;
    return instance;
}

// The dialog counts as shown for the scope's length.
class ShownDialog
{
public:
    explicit ShownDialog(QDialog &dialog)
        : m_dialog(&dialog)
    {
        shownDialogs().append(m_dialog);
    }
    ~ShownDialog() { shownDialogs().removeOne(m_dialog); }
    ShownDialog(const ShownDialog &) = delete;
    ShownDialog &operator=(const ShownDialog &) = delete;

private:
    QPointer<QDialog> m_dialog;
};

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

void TagDialog::done(int result)
{
    // Accepted only with the dates its fields show: a text typed in one that is no date
    // keeps the dialog open, the field saying why.
    if (result == TagAccepted && !DateEdit::takeTypedDates(this))
        return;
    QDialog::done(result);
}

void TagDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is the cancel button's key; QDialog would run reject(), which is kept for
    // the frame's close.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Esc never throws away what the user typed without asking.
        if (!hasUnsavedInput()
            || ShowKonfirmasi(QStringLiteral("Data belum disimpan. Tutup form tanpa menyimpan?")) == mrYa)
            done(TagCancelled);
        return;
    }
    QDialog::keyPressEvent(event);
}

int ExecModal(QDialog &dialog)
{
    const CloseHold hold(dialog);
    const ShownDialog shown(dialog);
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

void CloseShownDialogs()
{
    const QList<QPointer<QDialog>> shown = shownDialogs();
    for (auto dialog = shown.crbegin(); dialog != shown.crend(); ++dialog)
        if (*dialog && (*dialog)->isVisible())
            (*dialog)->done(TagClosed);
}

void SetModalDriver(ModalDialogDriver d)
{
    driver() = std::move(d);
}
