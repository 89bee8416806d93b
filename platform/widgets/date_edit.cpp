#include "platform/widgets/date_edit.h"

#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString ShownFormat = QStringLiteral("dd/MM/yyyy");

// The fields alive, for the check at the start of an action.
QList<DateEdit *> &liveDateEdits()
{
    static QList<DateEdit *> edits;
    return edits;
}

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'-' || c == u'.';
}

QString HowToType()
{
    return QStringLiteral(" Ketik tanggal sebagai dd/mm/yyyy (tahun empat angka), misalnya 28/02/2026.");
}

}  // namespace

QDate ReadTypedDate(const QString &text, QString *refusal)
{
    const auto refuse = [refusal](const QString &why) {
        if (refusal)
            *refusal = why;
        return QDate();
    };
    QString typed = text;
    typed.remove(QRegularExpression(QStringLiteral("\\s")));
    if (typed.isEmpty())
        return refuse(QStringLiteral("Tanggal belum diisi.") + HowToType());
    static const QRegularExpression withSeparators(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    QRegularExpressionMatch parts = withSeparators.match(typed);
    if (!parts.hasMatch())
        parts = digitsOnly.match(typed);
    if (!parts.hasMatch())
        return refuse(QStringLiteral("\"%1\" bukan tanggal.").arg(text.trimmed()) + HowToType());
    const QDate date(parts.captured(3).toInt(), parts.captured(2).toInt(), parts.captured(1).toInt());
    if (!date.isValid())
        return refuse(QStringLiteral("Tanggal %1 tidak ada di kalender.").arg(text.trimmed()) + HowToType());
    if (refusal)
        refusal->clear();
    return date;
}

DateEdit::DateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setUp();
}

DateEdit::DateEdit(const QDate &date, QWidget *parent)
    : QDateEdit(date, parent)
{
    setUp();
}

DateEdit::~DateEdit()
{
    liveDateEdits().removeAll(this);
}

void DateEdit::setUp()
{
    setDisplayFormat(ShownFormat);
    // Qt's date edit follows the cursor from part to part and, when it crosses into
    // another part, reads the text as it stands: a text still being typed would be put
    // back to the date before it. It follows the cursor here only while the text is a
    // date as the field shows it (its part selections, setSelectedSection, rely on it).
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, [this](int oldPos, int newPos) {
        const QString text = lineEdit()->text();
        const QDate typed = ReadTypedDate(text);
        if (typed.isValid() && text == textFromDateTime(QDateTime(typed, time())))
            QMetaObject::invokeMethod(this, "_q_editorCursorPositionChanged", Qt::DirectConnection, Q_ARG(int, oldPos),
                                      Q_ARG(int, newPos));
    });
    liveDateEdits().append(this);
}

QString DateEdit::typedDateRefusal() const
{
    QString refusal;
    const QDate typed = ReadTypedDate(lineEdit()->text(), &refusal);
    if (!typed.isValid())
        return refusal;
    if (typed < minimumDate() || typed > maximumDate())
        return QStringLiteral("Tanggal %1 di luar batas yang dapat dipakai (%2 sampai %3).")
            .arg(lineEdit()->text().trimmed(), minimumDate().toString(ShownFormat),
                 maximumDate().toString(ShownFormat));
    return {};
}

bool DateEdit::takeTypedDate()
{
    const QString refusal = typedDateRefusal();
    if (!refusal.isEmpty()) {
        setFocus(Qt::OtherFocusReason);
        ShowPeringatan(refusal);
        return false;
    }
    // The text itself is left as typed while the field has the focus; it is shown as
    // "dd/MM/yyyy" once the field is left.
    const QDate typed = ReadTypedDate(lineEdit()->text());
    if (typed != date())
        setDate(typed);
    return true;
}

bool DateEdit::takeTypedDates(const QWidget *scope)
{
    const QList<DateEdit *> edits = liveDateEdits();  // a warning may close a window and its fields
    for (DateEdit *edit : edits) {
        if (!liveDateEdits().contains(edit) || !edit->isEnabled() || edit->isReadOnly())
            continue;
        if (scope ? !scope->isAncestorOf(edit) : !edit->isVisible())
            continue;
        if (!edit->takeTypedDate())
            return false;
    }
    return true;
}

bool DateEdit::takeTypedDatesOfFocusedWindow()
{
    const QWidget *scope = QApplication::focusWidget();
    if (!scope)
        scope = QApplication::activeWindow();
    while (scope && !scope->isWindow() && !qobject_cast<const QMdiSubWindow *>(scope))
        scope = scope->parentWidget();
    return takeTypedDates(scope);
}

// Tab leaves the field whole, and only with a date it takes.
bool DateEdit::focusNextPrevChild(bool next)
{
    if (!isReadOnly() && !takeTypedDate())
        return true;
    return QWidget::focusNextPrevChild(next);
}

// Tab and the label's Alt key select the whole text; a click puts the cursor where it was
// clicked. None selects a part alone.
void DateEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusInEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    if (isReadOnly() || typedDateRefusal().isEmpty()) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    // The text stays as typed: neither the date before it nor a date made up from it
    // takes its place. The next action says what is wrong with it.
    lineEdit()->event(event);
    QWidget::focusOutEvent(event);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (!typedDateRefusal().isEmpty()) {
            ShowPeringatan(typedDateRefusal());
            event->accept();
            return;
        }
        QAbstractSpinBox::keyPressEvent(event);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: QAbstractSpinBox::keyPressEvent(event); return;
    default: break;
    }
    // A character typed at the start of a whole date begins a new date.
    const QString typed = event->text();
    QLineEdit *edit = lineEdit();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        && !edit->hasSelectedText() && edit->cursorPosition() == 0 && ReadTypedDate(edit->text()).isValid())
        edit->selectAll();
    QAbstractSpinBox::keyPressEvent(event);
}

// The arrows step the part at the cursor ("dd/MM/yyyy": the day up to its slash, the
// month up to the next, then the year) of a date the field takes, and select that part;
// a text that is no date is not stepped from the date before it.
void DateEdit::stepBy(int steps)
{
    if (!typedDateRefusal().isEmpty())
        return;
    const QDate typed = ReadTypedDate(lineEdit()->text());
    const int cursor = lineEdit()->cursorPosition();
    const int part = cursor <= 2 ? 0 : cursor <= 5 ? 1 : 2;
    const QDate stepped = part == 0 ? typed.addDays(steps) : part == 1 ? typed.addMonths(steps) : typed.addYears(steps);
    setDate(std::clamp(stepped, minimumDate(), maximumDate()));
    lineEdit()->setText(textFromDateTime(dateTime()));
    lineEdit()->setSelection(part == 0 ? 0 : part == 1 ? 3 : 6, part == 2 ? 4 : 2);
}

QAbstractSpinBox::StepEnabled DateEdit::stepEnabled() const
{
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

// Any text of digits, separators and blanks may stand while it is typed; it is taken
// when it is a whole date. Nothing is changed in it.
QValidator::State DateEdit::validate(QString &input, int &) const
{
    if (input.size() > 20)
        return QValidator::Invalid;
    for (QChar c : input)
        if (!c.isDigit() && !IsSeparator(c) && !c.isSpace())
            return QValidator::Invalid;
    const QDate typed = ReadTypedDate(input);
    return typed.isValid() && typed >= minimumDate() && typed <= maximumDate() ? QValidator::Acceptable
                                                                               : QValidator::Intermediate;
}

void DateEdit::fixup(QString &) const
{
    // What was typed is never corrected into another date.
}

QDateTime DateEdit::dateTimeFromText(const QString &text) const
{
    const QDate typed = ReadTypedDate(text);
    return typed.isValid() ? QDateTime(typed, time()) : dateTime();
}
