#pragma once
// TPeriodeBulanTahun, the period picker: a captioned group box with a month list and a
// year list (drop-down lists that take no typed text), reporting the chosen month and
// year and the first and last day of that month.
//
// - Made with StartYear = this year - 5 and EndYear = this year, the current month and
//   year selected.
// - Writing StartYear or EndYear rebuilds both lists: the month names (the Indonesian
//   long names when MonthNames is empty), the years from StartYear to EndYear (none when
//   StartYear is after EndYear), the current month and the current year selected (the
//   last listed year when the current one is not listed).
// - Month reads 1-12, or 12 when no month is selected; writing 1-12 selects that month,
//   any other value the current month.
// - Year reads the selected year, or the last listed year when none is selected, or
//   EndYear when no year is listed; writing selects the listed year equal to the value,
//   or the last listed year.
// - Writing MonthNames shows the names and clears the month selection (Month reads 12
//   until a month is picked).
// - itemChanged is sent only when the user picks a month or a year, with the values
//   read through Year and Month; writing the properties never sends it.

#include <QDate>
#include <QGroupBox>
#include <QStringList>

class QComboBox;

class TPeriodeBulanTahun : public QGroupBox
{
    Q_OBJECT
public:
    explicit TPeriodeBulanTahun(QWidget *parent = nullptr);

    QStringList MonthNames() const { return m_monthNames; }
    void SetMonthNames(const QStringList &names);
    quint16 StartYear() const { return m_startYear; }
    void SetStartYear(quint16 year);
    quint16 EndYear() const { return m_endYear; }
    void SetEndYear(quint16 year);
    quint16 Month() const;
    void SetMonth(quint16 month);
    quint16 Year() const;
    void SetYear(quint16 year);

    QDate FirstDay() const;  // the first day of the chosen month
    QDate LastDay() const;   // its last day

signals:
    // The user picked a month or a year.
    void itemChanged(quint16 year, quint16 month);

private:
    void Rebuild();
    void userPicked();

    QComboBox *m_monthList = nullptr;
    QComboBox *m_yearList = nullptr;
    QStringList m_monthNames;
    quint16 m_startYear = 0;
    quint16 m_endYear = 0;
};
