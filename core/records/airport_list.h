#pragma once
// The shared airport list: the rows of sys_airport read once at login and kept for the
// whole session, so that windows can turn lists of airport ids (a route: "3,5") into text
// without asking the database each time.

#include <QString>

struct Airport
{
    qint64 id = 0;
    QString nama;
    QString iata;
    QString country_iso2;
};

// Reads the list (again, on later calls) from sys_airport.
void OpenAirportList();
// Forgets the list (at program end); a later lookup reads it again.
void FreeAirportList();
bool IsAirportListOpen();
// The airport of the id from the list (read when not open yet); nullptr when unknown.
const Airport *FindAirport(qint64 id);

// The airports of a comma-separated id list, joined by ",", in the order of the list:
// mode "A" iata + "(" + nama + ")", "K" iata, "N" nama; any other mode adds nothing.
// Pieces that are not numbers stand for id 0; unknown ids are skipped. An empty list
// gives empty text.
QString AirportIdsToText(const QString &ids, const QString &mode);
// Mode "K": the IATA codes.
QString AirportIdsToIata(const QString &ids);
