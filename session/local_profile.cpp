#include "session/local_profile.h"

LocalProfileOutcome EnsureLocalProfile(const QString &fileName, const TKoneksiProfile &local, QString *error)
{
    QList<TKoneksiProfile> rows;
    if (LoadProfilesFile(fileName, rows) == ProfilesFileStatus::Unreadable)
        return LocalProfileOutcome::FileUnreadable;

    LocalProfileOutcome outcome = LocalProfileOutcome::LeftAlone;
    if (rows.isEmpty()) {
        TKoneksiProfile enabled = CutToWidths(local);
        enabled.enabled = QStringLiteral("Y");
        rows = {enabled};
        outcome = LocalProfileOutcome::Written;
    } else {
        for (TKoneksiProfile &row : rows) {
            if (row.profile != local.profile)
                continue;
            TKoneksiProfile updated = CutToWidths(local);
            updated.enabled = row.enabled;
            if (updated != row) {
                row = updated;
                outcome = LocalProfileOutcome::Refreshed;
            }
            break;
        }
    }
    if (outcome == LocalProfileOutcome::LeftAlone)
        return outcome;
    if (!SaveProfilesFile(fileName, rows, error))
        return LocalProfileOutcome::WriteFailed;
    return outcome;
}
