/*
 * Each writer wraps its table writes in save.run, one call per step, and takes the connection from
 * RequireKoneksi inside that step.
 */
#include "core/records/user_unit_writer.h"

#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "platform/data/table_writer.h"

#include <algorithm>

void WriteUserUnitSettings(CountedSave &save, const UserUnitSettingsRecord &settings)
{
    save.run([&] {
        // The row is found by its id; the second list is what must still stand in it, and the
        // third is what gets written.
        WriteRowAsRead(RequireKoneksi(), QStringLiteral("sys_user"), {{QStringLiteral("id"), settings.userId}},
                       {{QStringLiteral("uid"), settings.uid},
                        {QStringLiteral("unit"), settings.unitAsRead},
                        {QStringLiteral("kons_akses"), settings.konsAksesAsRead}},
                       {{QStringLiteral("unit"), settings.unit}, {QStringLiteral("kons_akses"), settings.konsAkses}});
    });
}

qint64 WriteUnitAccessAdd(CountedSave &save, const QString &uid, const QString &unit)
{
    // Stays 0 unless the insert inside the step hands back an id, which gives the refused result.
    qint64 id = 0;
    save.run([&] {
        id = TableWriter(RequireKoneksi(), QStringLiteral("ref_unit_user"))
                 .insert({{QStringLiteral("uid"), uid}, {QStringLiteral("unit"), unit}});
    });
    return id;
}

void WriteUnitAccessRemoval(CountedSave &save, const QList<UnitAccessRow> &rows)
{
    // The caller's list stays as given; rows with equal ids keep no set order, as std::sort is not
    // stable.
    QList<UnitAccessRow> ordered = rows;
    std::sort(ordered.begin(), ordered.end(),
              [](const UnitAccessRow &a, const UnitAccessRow &b) { return a.id < b.id; });
    // One step per row, so the save can stop between rows.
    for (const UnitAccessRow &row : std::as_const(ordered))
        save.run([&] {
            TableWriter(RequireKoneksi(), QStringLiteral("ref_unit_user"))
                .removeAsRead({{QStringLiteral("id"), row.id}},
                              {{QStringLiteral("uid"), row.uid}, {QStringLiteral("unit"), row.unit}});
        });
}
