/*
 * Helpers of the passenger record: clearing it, the list of salutations offered, and the sex text
 * that a salutation maps to.
 */
#include "core/records/pax.h"

void ClearPax(TPax &pax)
{
    pax = TPax();
}

QStringList PaxTitles()
{
    return {QStringLiteral("Mr."),  QStringLiteral("Mrs."),  QStringLiteral("Ms."),
            QStringLiteral("Mss."), QStringLiteral("Mstr."), QStringLiteral("Inf.")};
}

QString GenderOfTitle(const QString &title)
{
    // One-character titles are rejected before any compare.
    if (title.size() < 2)
        return QStringLiteral("Error");
    QString word = title.toUpper();
    // Only one trailing dot is cut, so "mr." and "MR" give the same result.
    if (word.endsWith(u'.'))
        word.chop(1);
    if (word == QLatin1String("MR") || word == QLatin1String("MSTR"))
        return QStringLiteral("Laki-Laki");
    if (word == QLatin1String("MRS") || word == QLatin1String("MS") || word == QLatin1String("MSS"))
        return QStringLiteral("Perempuan");
    if (word == QLatin1String("INF"))
        return QStringLiteral("Inf");
    return QStringLiteral("Error");
}
