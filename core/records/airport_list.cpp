/*
 * Keeps the airports of sys_airport in a hash by id, inside a function-local optional that is
 * empty until read and after it is freed. FindAirport reads the list on first demand, and
 * AirportIdsToText looks up each piece of an id list through it.
 */
#include "core/records/airport_list.h"

#include "core/records/list_utils.h"
#include "core/records/sql_utils.h"
#include "core/records/text_utils.h"

#include <QHash>

#include <optional>

namespace {

std::optional<QHash<qint64, Airport>> &airportList()
{
    static std::optional<QHash<qint64, Airport>> list;
    return list;
}

}  // namespace

void OpenAirportList()
{
    QHash<qint64, Airport> airports;
    DbQuery query(RequireKoneksi(),
                  QStringLiteral("select id, nama, iata, country_iso2 from sys_airport order by id asc"));
    for (query.open(); !query.eof(); query.next()) {
        Airport airport;
        airport.id = query.value(0).toLongLong();
        airport.nama = query.value(1).toString();
        airport.iata = query.value(2).toString();
        airport.country_iso2 = query.value(3).toString();
        airports.insert(airport.id, airport);
    }
    // The whole result is gathered in a local hash first and only then replaces the kept list, so
    // a query that throws leaves the previous list in place.
    airportList() = std::move(airports);
}

void FreeAirportList()
{
    airportList().reset();
}

bool IsAirportListOpen()
{
    return airportList().has_value();
}

const Airport *FindAirport(qint64 id)
{
    if (!IsAirportListOpen())
        OpenAirportList();
    const auto it = airportList()->constFind(id);
    // The pointer points into the kept hash and stays valid only until OpenAirportList or
    // FreeAirportList replaces or drops it.
    return it == airportList()->cend() ? nullptr : &it.value();
}

QString AirportIdsToText(const QString &ids, const QString &mode)
{
    QStringList parts;
    for (const QString &piece : SplitStr(ids, QStringLiteral(","))) {
        const Airport *airport = FindAirport(StrToIntDefault(piece, 0));
        if (!airport)
            continue;
        // Under any mode other than A, K or N each known airport still adds an empty part, so the
        // ids "3,5", both known, give ",".
        if (mode == QLatin1String("A"))
            parts.append(airport->iata + u'(' + airport->nama + u')');
        else if (mode == QLatin1String("K"))
            parts.append(airport->iata);
        else if (mode == QLatin1String("N"))
            parts.append(airport->nama);
        else
            parts.append(QString());
    }
    return parts.join(u',');
}

QString AirportIdsToIata(const QString &ids)
{
    return AirportIdsToText(ids, QStringLiteral("K"));
}
