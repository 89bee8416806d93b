/*
 * Provides an amount field that keeps a rounded numeric value apart from the text it shows, a
 * four-function calculator engine, a popup that drives that engine, and a field that opens the
 * popup. NumberEdit shows its value in the display format while unfocused and in plain
 * comma-decimal form while focused. Typed text becomes the value only through acceptText(), which
 * runs on focus loss, on Enter and in checkInput(). A text that fails to parse is kept in red,
 * with its problem as the tooltip, and showValue() leaves it alone until it is accepted or
 * setValue() clears it. CalcEdit seeds the popup from value() and writes the accepted result back
 * with setValue().
 */
#include "platform/widgets/number_edit.h"

#include "platform/widgets/amount_text.h"
#include "platform/widgets/message_box.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// ---------------------------------------------------------------- NumberEdit

NumberEdit::NumberEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDecimals(2);
}

void NumberEdit::setDecimals(int decimals)
{
    // The number of decimals is clamped to 0..10 and the text is redrawn, but the stored value is
    // not rounded again until the next setValue().
    m_decimals = qBound(0, decimals, 10);
    showValue();
}

void NumberEdit::setDisplayFormatter(std::function<QString(double)> formatter)
{
    m_formatter = std::move(formatter);
    showValue();
}

void NumberEdit::setAllDecimalsWhileEditing(bool all)
{
    m_allDecimalsWhileEditing = all;
    showValue();
}

QString NumberEdit::plainText(double value, int decimals)
{
    // For example, 12.5 with 2 decimals gives "12.50", which is trimmed to "12.5" and returned as
    // "12,5"; 3.0 gives "3.00" and ends as "3".
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative value such as -0.001 with 2 decimals trims to "-0" and is shown as plain
    // zero.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

double NumberEdit::parse(const QString &text)
{
    // Lenient parsing: a comma is read as the decimal point, and unreadable text gives 0, so an
    // empty calculator entry counts as 0.
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0;
}

double NumberEdit::value() const
{
    // While the user edits, typed text that already parses counts before focus-out stores it;
    // otherwise the last stored value is returned.
    if (hasFocus() && !isReadOnly()) {
        const AmountText typed = ParseAmount(text(), m_decimals);
        if (typed.ok)
            return typed.value;
    }
    return m_value;
}

void NumberEdit::setValue(double value)
{
    // Rounds half away from zero to the field's decimals; for example, 1.25 with one decimal gives
    // round(12.5)/10 = 1.3.
    const double rounded = std::round(value * std::pow(10.0, m_decimals)) / std::pow(10.0, m_decimals);
    const bool changed = rounded != m_value;
    m_value = rounded;
    // Clearing the refusal first lets showValue() replace a refused text with the new value;
    // valueChanged is emitted only when the rounded amount differs.
    markRefused(QString());
    showValue();
    if (changed)
        emit valueChanged(m_value);
}

bool NumberEdit::showsValue() const
{
    // Without the focus the edit shows its value in the display format, which need not
    // read back as an amount ("12,50% "); any other text was put there and is read.
    if (hasFocus() || !m_refused.isEmpty())
        return false;
    // Compares the text with exactly what showValue() would put there while unfocused; a match
    // means the field still holds its stored value, so the display format is never parsed.
    return text() == (m_formatter ? m_formatter(m_value) : plainText(m_value, m_decimals));
}

void NumberEdit::showValue()
{
    if (!m_refused.isEmpty())
        return;  // the refused text stays for the user to correct
    // While focused, the text shows either all decimals ("5,00") or a trimmed form ("5"); the zero
    // test turns -0 into 0, so "-0,00" never appears.
    if (hasFocus() && m_allDecimalsWhileEditing)
        setText(QString::number(m_value == 0 ? 0.0 : m_value, 'f', m_decimals).replace(u'.', u','));
    else if (hasFocus())
        setText(plainText(m_value, m_decimals));
    else
        setText(m_formatter ? m_formatter(m_value) : plainText(m_value, m_decimals));
}

void NumberEdit::markRefused(const QString &problem)
{
    // An unchanged problem returns early, so the style sheet and tooltip are not reset on every
    // check.
    if (problem == m_refused)
        return;
    m_refused = problem;
    setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("color: #c00000;"));
    setToolTip(problem);
}

QString NumberEdit::problem() const
{
    if (isReadOnly())
        return {};
    if (showsValue())
        return {};
    // A text that parses has an empty problem, so the check passes.
    return ParseAmount(text(), m_decimals).problem;
}

bool NumberEdit::acceptText()
{
    if (isReadOnly())
        return true;
    if (showsValue())
        return true;
    const AmountText typed = ParseAmount(text(), m_decimals);
    // A refused text stays in the field, marked, and the stored value is unchanged.
    if (!typed.ok) {
        markRefused(typed.problem);
        return false;
    }
    markRefused(QString());
    setValue(typed.value);
    return true;
}

bool NumberEdit::checkInput()
{
    if (acceptText())
        return true;
    // The box shows the reason that acceptText() just stored; the field then takes the focus back
    // with its text selected, ready to be retyped.
    const QString reason = m_refused;
    ShowPeringatan(reason);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

void NumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // On focus the display format is swapped for the editing text, and all of it is selected so
    // that typing replaces it.
    showValue();
    selectAll();
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Only an accepted text is redrawn; a refused one is left exactly as typed.
    if (acceptText())
        showValue();
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !checkInput()) {
        event->accept();  // no dialog's default button takes a refused amount
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- Calculator

void Calculator::setValue(double value)
{
    *this = Calculator();
    // Resetting first drops any entry, pending operation and error; the value becomes the
    // accumulator, which the display shows until a digit is typed.
    m_accumulator = value;
}

double Calculator::value() const
{
    if (m_error)
        return 0;
    // An entry being typed takes precedence over the accumulator.
    return m_entry.isEmpty() ? m_accumulator : NumberEdit::parse(m_entry);
}

QString Calculator::display() const
{
    if (m_error)
        return QStringLiteral("Error");
    // The accumulator is shown with up to 10 decimals and its trailing zeros dropped.
    return m_entry.isEmpty() ? NumberEdit::plainText(m_accumulator, 10) : m_entry;
}

void Calculator::applyPending()
{
    const double operand = NumberEdit::parse(m_entry);
    // With accumulator 8, pending '/' and entry "2", the accumulator becomes 4; dividing by a zero
    // entry sets the error, which blocks every key except C.
    switch (m_pending.unicode()) {
    case u'+': m_accumulator += operand; break;
    case u'-': m_accumulator -= operand; break;
    case u'*': m_accumulator *= operand; break;
    case u'/':
        if (operand == 0)
            m_error = true;
        else
            m_accumulator /= operand;
        break;
    default: m_accumulator = operand; break;  // no operation yet: the number typed
    }
    m_entry.clear();
    m_pending = QChar();
}

void Calculator::press(QChar key)
{
    if (key == u'C') {
        *this = Calculator();
        return;
    }
    if (m_error)
        return;
    if (key.isDigit()) {
        m_entry += key;
    } else if (key == u',') {
        // A second comma is ignored, and a comma on an empty entry starts it as "0,".
        if (!m_entry.contains(u','))
            m_entry += m_entry.isEmpty() ? QStringLiteral("0,") : QStringLiteral(",");
    } else if (key == u'<') {
        m_entry.chop(1);
    } else if (QStringLiteral("+-*/").contains(key)) {
        // Chained operators apply left to right: typing 2+3* applies 2+3 = 5 before '*' is stored;
        // an operator pressed with no entry only replaces the pending one.
        if (!m_entry.isEmpty())
            applyPending();
        m_pending = key;
    } else if (key == u'=') {
        // Pressing = with no entry and no pending operation leaves the accumulator as it is.
        if (!m_entry.isEmpty() || !m_pending.isNull())
            applyPending();
    }
}

// ---------------------------------------------------------------- CalculatorPopup

CalculatorPopup::CalculatorPopup(double value, QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    // The popup deletes itself when it closes, so CalcEdit keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_calculator.setValue(value);
    m_display = new QLabel(m_calculator.display(), this);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto *keys = new QGridLayout;
    const QStringList rows = {QStringLiteral("789/"), QStringLiteral("456*"), QStringLiteral("123-"),
                              QStringLiteral("0,=+")};
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < 4; ++column) {
            const QChar key = rows.at(row).at(column);
            auto *button = new QPushButton(QString(key), this);
            button->setFocusPolicy(Qt::NoFocus);
            button->setFixedWidth(36);
            connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
            keys->addWidget(button, row, column);
        }
    }
    auto *clear = new QPushButton(QStringLiteral("C"), this);
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, [this] { press(u'C'); });
    // C and OK each span two columns of the fifth row, below the 4x4 keypad.
    keys->addWidget(clear, 4, 0, 1, 2);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setFocusPolicy(Qt::NoFocus);
    connect(ok, &QPushButton::clicked, this, &CalculatorPopup::accept);
    keys->addWidget(ok, 4, 2, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_display);
    layout->addLayout(keys);
}

void CalculatorPopup::press(QChar key)
{
    m_calculator.press(key);
    m_display->setText(m_calculator.display());
}

void CalculatorPopup::accept()
{
    // Any pending operation is finished before the value is read, so entering 2+3 and then OK
    // yields 5.
    m_calculator.press(u'=');
    emit accepted(m_calculator.value());
    close();
}

void CalculatorPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: accept(); return;
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Backspace: press(u'<'); return;
    case Qt::Key_Delete: press(u'C'); return;
    default: break;
    }
    // A typed point is read as the decimal comma.
    const QString text = event->text() == QLatin1String(".") ? QStringLiteral(",") : event->text();
    if (text.size() == 1 && QStringLiteral("0123456789,+-*/=").contains(text.at(0)))
        press(text.at(0));
    else
        QFrame::keyPressEvent(event);
}

// ---------------------------------------------------------------- CalcEdit

namespace {

// A small calculator drawn as the button's picture: a frame with a display and keys.
QIcon calculatorIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(2, 1, 11, 13);
    painter.fillRect(4, 3, 8, 3, QColor(64, 64, 64));
    for (int y : {8, 11})
        for (int x : {4, 7, 10})
            painter.fillRect(x, y, 2, 2, QColor(64, 64, 64));
    return QIcon(pixmap);
}

}  // namespace

CalcEdit::CalcEdit(QWidget *parent)
    : NumberEdit(parent)
{
    // The action appears as a button at the trailing end of the line edit.
    m_button = addAction(calculatorIcon(), QLineEdit::TrailingPosition);
    // The button shows only its picture; its text is what screen readers announce.
    m_button->setText(QStringLiteral("Kalkulator"));
    m_button->setToolTip(QStringLiteral("Kalkulator"));
    connect(m_button, &QAction::triggered, this, [this] { showCalculator(); });
}

CalculatorPopup *CalcEdit::showCalculator()
{
    // value() includes a typed text that parses but is not yet accepted, so the calculator starts
    // from what the field shows while it is being edited.
    auto *popup = new CalculatorPopup(value(), this);
    connect(popup, &CalculatorPopup::accepted, this, [this](double result) {
        setValue(result);
        // The result goes through setValue(), which rounds it to the field's decimals and clears
        // any refused text; the focus then returns to the field.
        setFocus(Qt::OtherFocusReason);
    });
    popup->adjustSize();
    // The popup is placed just below the field, with its right edge aligned to the field's.
    popup->move(mapToGlobal(QPoint(width() - popup->width(), height())));
    popup->show();
    return popup;
}
