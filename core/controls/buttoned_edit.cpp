/*
 * Gives the lookup edit its button, its focus colours and its completion. One icon is drawn at
 * first use and may be replaced from a picture at start-up, so the picture must be loaded before
 * the edits are built. applyCompletion makes, reconfigures or removes the completer whenever the
 * switch or the options change, and the completer reads the edit's own string model, so new
 * strings reach it without a rebuild.
 */
#include "core/controls/buttoned_edit.h"

#include "core/records/app_paths.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QPainter>
#include <QStringListModel>

namespace {

// The grey of texts that are not being worked on.
const QColor GreyText(109, 109, 109);

// Three dots, when the picture beside the program cannot be read.
QIcon defaultButtonIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(64, 64, 64));
    painter.setPen(Qt::NoPen);
    // Dots at x 3, 7 and 11, each 2.5 pixels wide, sit at y 10 in the 16-pixel square.
    for (int x : {3, 7, 11})
        painter.drawEllipse(QRectF(x, 10, 2.5, 2.5));
    return QIcon(pixmap);
}

QIcon &buttonIcon()
{
    // Built on first use; SetButtonIcon overwrites this object, so only edits constructed
    // afterwards show the new picture.
    static QIcon icon = defaultButtonIcon();
    return icon;
}

}  // namespace

int AutoCompleteFlags(TACOptions options)
{
    // acAutoAppend alone gives 2, acAutoSuggest alone 1, both 3; acUseArrowKey adds nothing.
    int flags = 0;
    if (options & acAutoSuggest)
        flags |= 1;
    if (options & acAutoAppend)
        flags |= 2;
    return flags;
}

void TButtonedEdit::SetButtonIcon(const QIcon &icon)
{
    buttonIcon() = icon;
}

bool TButtonedEdit::LoadButtonPicture()
{
    // A missing or unreadable file gives a null pixmap, and the current icon stays.
    const QPixmap picture(ImagesDir() + QStringLiteral("/lookup.png"));
    if (picture.isNull())
        return false;
    SetButtonIcon(QIcon(picture));
    return true;
}

TButtonedEdit::TButtonedEdit(QWidget *parent)
    : DataLineEdit(parent)
{
    m_button = addAction(buttonIcon(), QLineEdit::TrailingPosition);
    // The button shows only its picture; its text is what screen readers announce.
    m_button->setText(QStringLiteral("Pilih..."));
    connect(m_button, &QAction::triggered, this, &TButtonedEdit::rightButtonClicked);
    // Qt emits textEdited only for the user's typing, so a window's setText with an empty text
    // keeps the data.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.isEmpty())
            Clear();
    });
    setCursor(Qt::PointingHandCursor);
    m_acStrings = new QStringListModel(this);
    applyCompletion();
    applyLeaveLook();
}

void TButtonedEdit::upKeyPressed()
{
    emit rightButtonClicked();
}

void TButtonedEdit::focusInEvent(QFocusEvent *event)
{
    DataLineEdit::focusInEvent(event);
    if (!text().isEmpty())
        selectAll();
    // Undoes applyLeaveLook's grey and drops any bold, italic, underline or strike-out a window
    // set.
    QPalette look = palette();
    look.setColor(QPalette::Text, QApplication::palette().color(QPalette::WindowText));
    setPalette(look);
    QFont normal = font();
    normal.setBold(false);
    normal.setItalic(false);
    normal.setUnderline(false);
    normal.setStrikeOut(false);
    setFont(normal);
}

void TButtonedEdit::focusOutEvent(QFocusEvent *event)
{
    DataLineEdit::focusOutEvent(event);
    applyLeaveLook();
}

void TButtonedEdit::applyLeaveLook()
{
    QPalette look = palette();
    look.setColor(QPalette::Text, GreyText);
    setPalette(look);
}

// ---------------------------------------------------------------- completion

void TButtonedEdit::SetACEnabled(bool enabled)
{
    m_acEnabled = enabled;
    applyCompletion();
}

void TButtonedEdit::SetACOptions(TACOptions options)
{
    m_acOptions = options;
    applyCompletion();
}

QStringList TButtonedEdit::ACStrings() const
{
    return m_acStrings->stringList();
}

void TButtonedEdit::SetACStrings(const QStringList &strings)
{
    m_acStrings->setStringList(strings);
}

void TButtonedEdit::applyCompletion()
{
    const int flags = AutoCompleteFlags(m_acOptions);
    if (!m_acEnabled || flags == 0) {
        setCompleter(nullptr);  // deletes it: the edit is its parent
        m_completer = nullptr;
        return;
    }
    if (!m_completer) {
        m_completer = new QCompleter(m_acStrings, this);
        m_completer->setCaseSensitivity(Qt::CaseInsensitive);
        setCompleter(m_completer);
    }
    // Flags 1 or 3 give the drop-down list; 2, append alone, completes inline.
    m_completer->setCompletionMode((flags & 1) ? QCompleter::PopupCompletion : QCompleter::InlineCompletion);
}
