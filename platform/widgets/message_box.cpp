#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

MessageBoxAnswerer &answerer()
{
    static MessageBoxAnswerer instance;
    return instance;
}

QMessageBox::Icon iconOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Konfirmasi: return QMessageBox::Question;
    case BoxKind::Peringatan: return QMessageBox::Warning;
    case BoxKind::Error: return QMessageBox::Critical;
    case BoxKind::Informasi: return QMessageBox::Information;
    case BoxKind::Warning: return QMessageBox::Critical;
    case BoxKind::Pesan: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// Shows a box (or hands it to the test answerer) and returns mrYa/mrTidak for
// confirmations, 0 for the others.
int showBox(BoxKind kind, const QString &text, QWidget *owner = nullptr)
{
    if (answerer())
        return answerer()(kind, BoxCaption(kind), text);
    QMessageBox *box = BuildMessageBox(kind, text, owner ? owner : QApplication::activeWindow());
    box->exec();
    const int result = kind == BoxKind::Konfirmasi ? ConfirmationResult(*box) : 0;
    delete box;
    return result;
}

}  // namespace

QString BoxCaption(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Konfirmasi: return QStringLiteral("Konfirmasi");
    case BoxKind::Peringatan: return QStringLiteral("Peringatan");
    case BoxKind::Error: return QStringLiteral("Error");
    case BoxKind::Informasi: return QStringLiteral("Informasi");
    case BoxKind::Warning: return QStringLiteral("Warning");
    case BoxKind::Pesan: return QApplication::applicationName();
    }
    return {};
}

QMessageBox *BuildMessageBox(BoxKind kind, const QString &text, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(BoxCaption(kind));
    box->setIcon(iconOf(kind));
    box->setTextFormat(Qt::PlainText);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setText(shown);
    if (kind == BoxKind::Konfirmasi) {
        QPushButton *ya = box->addButton(QStringLiteral("Ya"), QMessageBox::YesRole);
        QPushButton *tidak = box->addButton(QStringLiteral("Tidak"), QMessageBox::NoRole);
        box->setDefaultButton(ya);
        box->setEscapeButton(tidak);
    } else {
        const QString caption = kind == BoxKind::Warning || kind == BoxKind::Pesan ? QStringLiteral("OK") : QStringLiteral("OKE");
        QPushButton *oke = box->addButton(caption, QMessageBox::AcceptRole);
        box->setDefaultButton(oke);
        box->setEscapeButton(oke);
    }
    return box;
}

int ConfirmationResult(const QMessageBox &box)
{
    const auto *clicked = box.clickedButton();
    if (clicked && box.buttonRole(const_cast<QAbstractButton *>(clicked)) == QMessageBox::YesRole)
        return mrYa;
    return mrTidak;
}

int ShowKonfirmasi(const QString &text)
{
    return showBox(BoxKind::Konfirmasi, text);
}
void ShowPeringatan(const QString &text)
{
    showBox(BoxKind::Peringatan, text);
}
void ShowError(const QString &text)
{
    showBox(BoxKind::Error, text);
}
void ShowInformasi(const QString &text)
{
    showBox(BoxKind::Informasi, text);
}
void ShowPesan(const QString &text)
{
    showBox(BoxKind::Pesan, text);
}
void ShowWarning(const QString &text, QWidget *owner)
{
    showBox(BoxKind::Warning, text, owner);
}

void SetMessageBoxAnswerer(MessageBoxAnswerer a)
{
    answerer() = std::move(a);
}
