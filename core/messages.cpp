/*
 * Supplies the journal confirmation text and asks it through ShowKonfirmasi, passing on that box's
 * result.
 */
#include "core/messages.h"

QString KonfirmasiJurnalText()
{
    return QStringLiteral("Proses ini akan mempengaruhi Jurnal, Buku Besar (GL) dan Laporan Keuangan.\r"
                          "Anda yakin untuk melanjutkan?");
}

int KonfirmasiJurnal()
{
    return ShowKonfirmasi(KonfirmasiJurnalText());
}
