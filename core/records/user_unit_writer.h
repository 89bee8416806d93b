#pragma once
// A user's work units as "Mapping Unit Kerja Per User" saves them, as records, and the
// writers that store them; none needs a screen.
//
//     the user's settings  -> UserUnitSettingsRecord -> WriteUserUnitSettings -> sys_user
//     a unit picked        -> WriteUnitAccessAdd                              -> ref_unit_user
//     ticked access rows   -> QList<UnitAccessRow>   -> WriteUnitAccessRemoval -> ref_unit_user
//
// Each writes as steps of the caller's counted save (core/records/counted_save.h):
//   - WriteUserUnitSettings: the user's row is locked and compared with his login, default
//     unit and consolidated access as read, then only what changed is written;
//   - WriteUnitAccessAdd: one access row of the login to the unit (the same unit may be
//     given twice); its new id is returned;
//   - WriteUnitAccessRemoval: each access row, in the order of their ids (two
//     administrators removing the same rows wait for each other rather than deadlock),
//     is locked, compared with its login and unit as read and removed, each a step.
// Refused, with nothing written, and the save stopped: a user or an access row another
// administrator changed or removed since it was read (RowChangedMeanwhile, whose message
// the user reads alone): a removal of several rows removes none then.
// The writers keep nothing between calls: run whole again after a collision
// (CountedSave::runWhole), they compare and write anew.

#include "platform/data/row_as_read.h"

#include <QList>
#include <QString>

class CountedSave;

struct UserUnitSettingsRecord
{
    qint64 userId = 0;  // sys_user.id
    QString uid;        // his login, as read
    QString unitAsRead;
    QString konsAksesAsRead;
    QString unit;       // the default work unit
    QString konsAkses;  // "Y" or "N": the access to consolidated data
};

// An access row as the dialog's list read it.
struct UnitAccessRow
{
    qint64 id = 0;  // ref_unit_user.id
    QString uid;
    QString unit;
};

// Writes the settings as a step of save (see above).
void WriteUserUnitSettings(CountedSave &save, const UserUnitSettingsRecord &settings);
// Adds the access as a step of save. Returns the new row's id; 0 when refused.
qint64 WriteUnitAccessAdd(CountedSave &save, const QString &uid, const QString &unit);
// Removes the rows as steps of save (see above).
void WriteUnitAccessRemoval(CountedSave &save, const QList<UnitAccessRow> &rows);
