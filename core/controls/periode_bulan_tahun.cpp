/*
 * Fills and reads the month-year period picker. The constructor builds the two lists, sets a
 * six-year range ending this year, and lets Rebuild fill both lists and select today. Changing
 * either end of the range rebuilds both lists. The readers turn a missing selection into a
 * fallback value, and FirstDay and LastDay are worked out from those readers.
 */
#include "core/controls/periode_bulan_tahun.h"

#include "core/records/date_utils.h"

#include <QComboBox>
#include <QHBoxLayout>

TPeriodeBulanTahun::TPeriodeBulanTahun(QWidget *parent)
    : QGroupBox(parent)
{
    m_monthList = new QComboBox(this);
    m_monthList->setObjectName(QStringLiteral("monthList"));
    m_yearList = new QComboBox(this);
    m_yearList->setObjectName(QStringLiteral("yearList"));
    // The box's title names the period; the two lists have no caption of their own.
    m_monthList->setAccessibleName(QStringLiteral("Bulan"));
    m_yearList->setAccessibleName(QStringLiteral("Tahun"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_monthList, 1);
    layout->addWidget(m_yearList);

    const QDate today = QDate::currentDate();
    // If today is in 2024, the years run from 2019 to 2024, six entries.
    m_startYear = quint16(today.year() - 5);
    m_endYear = quint16(today.year());
    // The range must be set before Rebuild, which reads it to list the years.
    Rebuild();
    // "activated" comes from the user's picks only, never from setting the properties.
    connect(m_monthList, &QComboBox::activated, this, &TPeriodeBulanTahun::userPicked);
    connect(m_yearList, &QComboBox::activated, this, &TPeriodeBulanTahun::userPicked);
    SetMonth(quint16(today.month()));
    SetYear(quint16(today.year()));
}

void TPeriodeBulanTahun::userPicked()
{
    // Both values are read back through the fallbacks, so an unselected month arrives as 12.
    emit itemChanged(Year(), Month());
}

void TPeriodeBulanTahun::Rebuild()
{
    m_monthList->clear();
    m_yearList->clear();
    // Filled only once, so a later rebuild keeps the names given to SetMonthNames.
    if (m_monthNames.isEmpty())
        m_monthNames = MonthList();
    m_monthList->addItems(m_monthNames);
    // The counter is an int, so an EndYear of 65535 still ends the loop. The year stored as item
    // data is what SetYear finds and Year reads.
    for (int year = m_startYear; year <= m_endYear; ++year)
        m_yearList->addItem(QString::number(year), year);
    const QDate today = QDate::currentDate();
    m_monthList->setCurrentIndex(today.month() - 1);
    SetYear(quint16(today.year()));
}

void TPeriodeBulanTahun::SetMonthNames(const QStringList &names)
{
    m_monthNames = names;
    m_monthList->clear();
    m_monthList->addItems(m_monthNames);
    m_monthList->setCurrentIndex(-1);
}

void TPeriodeBulanTahun::SetStartYear(quint16 year)
{
    m_startYear = year;
    Rebuild();
}

void TPeriodeBulanTahun::SetEndYear(quint16 year)
{
    m_endYear = year;
    Rebuild();
}

quint16 TPeriodeBulanTahun::Month() const
{
    const int index = m_monthList->currentIndex();
    // Index 0 gives month 1, and index -1 gives 12.
    return index < 0 ? 12 : quint16(index + 1);
}

void TPeriodeBulanTahun::SetMonth(quint16 month)
{
    // For example, 0 or 13 selects the current month.
    const int wanted = month >= 1 && month <= 12 ? month : QDate::currentDate().month();
    m_monthList->setCurrentIndex(wanted - 1);
}

quint16 TPeriodeBulanTahun::Year() const
{
    if (m_yearList->count() == 0)
        return m_endYear;  // no year listed: the windows keep StartYear before EndYear
    const int index = m_yearList->currentIndex();
    // An index of -1 falls back to the last item, so with 2019 to 2024 listed it reads 2024.
    return quint16(m_yearList->itemData(index < 0 ? m_yearList->count() - 1 : index).toInt());
}

void TPeriodeBulanTahun::SetYear(quint16 year)
{
    const int index = m_yearList->findData(int(year));
    // With 2019 to 2024 listed, SetYear(2030) selects 2024; on an empty list this gives index -1,
    // so nothing is selected.
    m_yearList->setCurrentIndex(index >= 0 ? index : m_yearList->count() - 1);
}

QDate TPeriodeBulanTahun::FirstDay() const
{
    // With more than twelve names, the thirteenth gives month 13, which is bounded back to 12.
    return QDate(Year(), qBound(1, int(Month()), 12), 1);
}

QDate TPeriodeBulanTahun::LastDay() const
{
    const QDate first = FirstDay();
    // February 2024 gives the 29th.
    return QDate(first.year(), first.month(), first.daysInMonth());
}
