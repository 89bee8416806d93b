#pragma once
// The amount edits.
//
// NumberEdit: while it has the focus it shows the plain number ("-1234,5") and takes
// what is typed as it is; the text is read by ParseAmount (amount_text.h) with the edit's
// number of decimals, so "1500.50", "1.500,50" and "1,500.50" are all 1500,5. Without
// the focus it shows the number in its display format (the program passes its money
// format for amounts), right-aligned. An empty text is 0.
//
// A text that is no amount ("12abc34", "1.5000", 16 digits) is never changed into one:
// when the edit is left it keeps the text as typed, drawn red with the reason as its
// tool tip, and value() keeps the last amount taken; Enter in it shows the reason
// ("Peringatan") and leaves the focus there. Whatever saves or accepts the amount asks
// checkInput() first (or holds the edit in its ValidationList), which refuses the text
// the same way.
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
    // Every decimal written while the edit has the focus too ("0,00", "250000,00"), rather
    // than the number's own ("0", "250000").
    void setAllDecimalsWhileEditing(bool all);

    static QString plainText(double value, int decimals);  // "-1234,5"
    static double parse(const QString &text);              // plainText's "-1234,5" -> -1234.5

    // Takes the text as typed: true when it is an amount (value() becomes it, rounded to
    // the decimals); false when it is refused: the text stays, drawn red with the reason.
    // A read-only edit takes nothing and is always true.
    bool acceptText();
    // Why the text shown is refused; empty when it is an amount (or the edit is read-only).
    QString problem() const;
    // acceptText(), and when the text is refused: the reason in a "Peringatan" box, the
    // focus on the edit with its text selected, and false.
    bool checkInput();

signals:
    void valueChanged(double value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showValue();
    bool showsValue() const;  // the text is the value in its display format
    void markRefused(const QString &problem);

    double m_value = 0;
    int m_decimals = 2;
    bool m_allDecimalsWhileEditing = false;
    QString m_refused;  // the reason the text left in the edit is not taken; empty: none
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
