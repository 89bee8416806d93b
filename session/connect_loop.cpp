/*
 * Runs the start-up connection attempts against a profile source and a connector. Profiles come
 * from the file and the TFKoneksi dialog in the real source. Each try or each missing profile adds
 * to one failure count. After each one the user either changes the settings or gives up.
 */
#include "session/connect_loop.h"

#include "core/busy_cursor.h"
#include "core/messages.h"
#include "session/u_koneksi.h"

bool FileProfileSource::loadActiveProfile(TKoneksiProfile &profile)
{
    // A damaged profiles file is moved aside before loading, so loading then finds no file.
    SetAsideUnreadableProfilesFile();  // the user hears of a damaged file before any question
    return LoadActiveProfile(profile);
}

bool FileProfileSource::showKoneksi(TKoneksiProfile &profile)
{
    return ShowKoneksi(profile, m_dialogParent);
}

QString ConnectFailedText(int failures)
{
    // "\r" separates the lines of the message box.
    return QStringLiteral("GAGAL KONEKSI KE DATABASE!!!\rJumlah gagal: ") + QString::number(failures);
}

QString NoProfileText(int failures)
{
    return QStringLiteral("Data Koneksi belum dipilih. \rJumlah gagal: ") + QString::number(failures)
        + QStringLiteral("\rCoba lagi?");
}

bool RunConnectLoop(ProfileSource &profiles, DatabaseConnector &connector)
{
    TKoneksiProfile profile;
    // The result is ignored; the profile's enabled field alone picks the branch below.
    profiles.loadActiveProfile(profile);  // a missing profile leaves enabled "N"
    int failures = 0;
    while (failures < MaxConnectFailures) {
        if (profile.enabled == QLatin1String("Y")) {
            bool opened = false;
            {
                BusyCursor busy;
                // The BusyCursor scope ends before any message box, so the cursor is restored
                // first.
                opened = connector.tryOpen(profile);
            }
            if (opened)
                return true;
            ++failures;
            ShowError(ConnectFailedText(failures));
            // The dialog updates the profile in place for the next round. After the third failure
            // it still opens, and then the loop ends with false.
            profiles.showKoneksi(profile);
        } else {
            ++failures;
            if (ShowKonfirmasi(NoProfileText(failures)) != mrYa)
                return false;
            profiles.showKoneksi(profile);
        }
    }
    return false;
}
