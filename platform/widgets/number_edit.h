#pragma once
// The amount edits.
//
// NumberEdit: while it has the focus it shows the plain number ("-1234,5") and takes
// digits, one decimal comma (the "." key types one too), up to its number of decimals,
// and a leading minus; without the focus it shows the number in its display format (the
// program passes its money format for amounts), right-aligned. value() is the number,
// rounded to the decimals when the edit is left; an empty text is 0.
//
// CalcEdit: a NumberEdit with a button that drops down a small calculator; its result,
// taken with "OK" or Enter, becomes the edit's value. Esc closes it without a change.
//
// Calculator: the calculator's working, a pocket calculator that works from left to
// right ("2+3*4=" gives 20).

#include <QFrame>
#include <QLineEdit>

#include <functional>

class QLabel;
class QRegularExpressionValidator;

class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    double value() const;
    void setValue(double value);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // How the value is written while the edit does not have the focus; none: as typed.
    void setDisplayFormatter(std::function<QString(double)> formatter);

    static QString plainText(double value, int decimals);  // "-1234,5"
    static double parse(const QString &text);              // "-1234,5" -> -1234.5

signals:
    void valueChanged(double value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showValue();
    void takeTypedValue();

    double m_value = 0;
    int m_decimals = 2;
    QRegularExpressionValidator *m_typing = nullptr;
    std::function<QString(double)> m_formatter;
};

class Calculator
{
public:
    // One key: "0"-"9", ",", "+", "-", "*", "/", "=", "C" (clear all), "<" (erase a digit).
    void press(QChar key);
    void setValue(double value);
    double value() const;     // what the display shows, as a number
    QString display() const;  // what it shows, with a decimal comma

private:
    void applyPending();

    double m_accumulator = 0;
    QChar m_pending;       // the operation waiting for its second number
    QString m_entry;       // the number being typed; empty when none
    bool m_error = false;  // a division by zero, until cleared
};

class CalculatorPopup : public QFrame
{
    Q_OBJECT
public:
    explicit CalculatorPopup(double value, QWidget *parent = nullptr);

    const Calculator &calculator() const { return m_calculator; }
    void press(QChar key);  // as a button click
    void accept();          // "OK"

signals:
    void accepted(double value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Calculator m_calculator;
    QLabel *m_display = nullptr;
};

class CalcEdit : public NumberEdit
{
    Q_OBJECT
public:
    explicit CalcEdit(QWidget *parent = nullptr);

    CalculatorPopup *showCalculator();  // below the edit; it deletes itself when closed

private:
    QAction *m_button = nullptr;
};
