/*
 * Brings the profiles file into line with the local profile. It loads the file and sets an
 * unreadable one aside, carrying on with no rows. It writes `local` as the only, enabled row when
 * there are no rows, or refreshes the row with the same name. It saves only when something
 * changed.
 */
#include "session/local_profile.h"

LocalProfileOutcome EnsureLocalProfile(const QString &fileName, const TKoneksiProfile &local, QString *error,
                                       QString *asideName)
{
    QList<TKoneksiProfile> rows;
    bool setAside = false;
    // A missing file counts like an empty one and is not set aside.
    if (LoadProfilesFile(fileName, rows) == ProfilesFileStatus::Unreadable) {
        const QString aside = SetAsideProfilesFile(fileName, error);
        if (aside.isEmpty())
            return LocalProfileOutcome::FileUnreadable;
        if (asideName)
            *asideName = aside;
        setAside = true;
    }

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
            // The stored row keeps its own flag, so the comparison sees only the server details.
            // An identical row leaves the outcome LeftAlone and nothing is written.
            updated.enabled = row.enabled;
            if (updated != row) {
                row = updated;
                outcome = LocalProfileOutcome::Refreshed;
            }
            // Only the first row with this name is considered.
            break;
        }
    }
    if (outcome == LocalProfileOutcome::LeftAlone)
        return outcome;
    if (!SaveProfilesFile(fileName, rows, error))
        return LocalProfileOutcome::WriteFailed;
    // After a set aside the rows were empty, so the outcome was Written; it is reported as
    // SetAsideAndWritten.
    return setAside ? LocalProfileOutcome::SetAsideAndWritten : outcome;
}
