#pragma once
// The passenger record: one passenger ticket of a booking, filled by the passenger dialog
// and used by the new-issue form and the ticket list.

#include <QString>
#include <QStringList>

struct TPax
{
    static constexpr int SalutationSize = 10;
    static constexpr int NameSize = 150;
    static constexpr int SexSize = 20;
    static constexpr int NoTiketSize = 30;

    QString salutation;  // one of PaxTitles
    QString name;
    quint8 age = 0;
    QString sex;  // GenderOfTitle of the salutation
    QString no_tiket;
    double nta = 0;  // net fare to the airline agent
    double ntc = 0;  // fare to the customer
    double paid = 0;
    double persen = 0;  // margin percentage
};

// All zero and empty texts.
void ClearPax(TPax &pax);

// "Mr.", "Mrs.", "Ms.", "Mss.", "Mstr.", "Inf.", in this order.
QStringList PaxTitles();

// The sex text of a title (any case, one trailing "." ignored): MR and MSTR give
// "Laki-Laki"; MRS, MS and MSS "Perempuan"; INF "Inf"; a title shorter than two
// characters or any other title "Error".
QString GenderOfTitle(const QString &title);
