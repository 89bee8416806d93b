#include "platform/widgets/message_box.h"

#include "platform/data/error_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTextLayout>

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
// A box the same as one still open under it (the same kind and text) is not shown again:
// a key that reaches a window twice, or a refusal met again while its box runs its own
// event loop, tells the user once.
int showBox(BoxKind kind, const QString &text, QWidget *owner = nullptr)
{
    static QList<QPair<BoxKind, QString>> open;
    const QPair<BoxKind, QString> shown(kind, text);
    if (kind != BoxKind::Konfirmasi && open.contains(shown))
        return 0;
    open.append(shown);
    const auto closed = qScopeGuard([&] { open.removeOne(shown); });
    if (answerer())
        return answerer()(kind, BoxCaption(kind), text);
    // The window that owns the box may go while it is open (and the box with it).
    const QPointer<QMessageBox> box = BuildMessageBox(kind, text, owner ? owner : QApplication::activeWindow());
    box->exec();
    if (!box)
        return kind == BoxKind::Konfirmasi ? mrTidak : 0;
    const int result = kind == BoxKind::Konfirmasi ? ConfirmationResult(*box) : 0;
    delete box.data();
    return result;
}

// The space a box's text may take on the screen. The box adds its caption, icon, margins
// and buttons around the text; the text keeps to a narrower column than the box's own
// limit, so that the box lays it out in no more lines than counted here.
struct TextRoom
{
    int width = 0;
    int lines = 0;
};

TextRoom textRoomOn(const QScreen *screen, const QFontMetrics &metrics)
{
    const QSize available = screen ? screen->availableGeometry().size() : QSize(800, 600);
    const int aroundText = 240;  // caption bar, margins, the row of buttons
    TextRoom room;
    room.width = qMax(200, qMin(available.width() / 2, 500) - 120);
    room.lines = qMax(3, (available.height() - aroundText) / qMax(1, metrics.lineSpacing()));
    return room;
}

// The lines of the text as they are laid out in the given width, a word longer than the
// width broken where it must be.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int enough)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
            if (lines.size() > enough)
                break;
        }
        layout.endLayout();
        if (lines.size() > enough)
            break;
    }
    return lines;
}

// The text as the box shows it: whole when it fits, otherwise its first lines and "…".
QString fittedText(const QString &text, const QFont &font, const QScreen *screen)
{
    const TextRoom room = textRoomOn(screen, QFontMetrics(font));
    const QStringList lines = wrappedLines(text, font, room.width, room.lines);
    if (lines.size() <= room.lines)
        return text;
    qCWarning(lcError).noquote() << "message box text cut to the screen; the whole text:" << text;
    QStringList shown = lines.mid(0, room.lines - 1);
    for (QString &line : shown)
        line = line.trimmed();
    shown << QStringLiteral("…");
    return shown.join(u'\n');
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
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    box->setText(fittedText(shown, box->font(), screen));
    if (kind == BoxKind::Konfirmasi) {
        QPushButton *ya = box->addButton(QStringLiteral("Ya"), QMessageBox::YesRole);
        QPushButton *tidak = box->addButton(QStringLiteral("Tidak"), QMessageBox::NoRole);
        box->setDefaultButton(ya);
        box->setEscapeButton(tidak);
    } else {
        const QString caption =
            kind == BoxKind::Warning || kind == BoxKind::Pesan ? QStringLiteral("OK") : QStringLiteral("OKE");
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
