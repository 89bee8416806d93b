#pragma once
// What the login session needs from the main window, and the steps of a session that
// other parts of the main window fill (an empty step is skipped).

#include "core/records/unit_kerja.h"

#include <QString>

#include <functional>

class QWidget;

class SessionHost
{
public:
    virtual ~SessionHost() = default;

    // The parent of the session's dialogs.
    virtual QWidget *sessionWindow() = 0;
    // Status bar panels 2 to 4: the user and database, the work unit, its address.
    virtual void showSessionStatus(const QString &user, const QString &unit, const QString &address) = 0;
    // Asks every child window to close; false when one refused and is still open.
    virtual bool closeAllChildren() = 0;
    // Ends the program without the closing question and the end-of-program steps.
    virtual void terminate() = 0;
};

struct SessionSteps
{
    // The report header for the unit (qReportHeader with :kdunit), then the header band:
    // the unit's name, address, telephone and fax, and its logo from the report header.
    std::function<void(const QString &unitCode)> reopenReportHeader;
    std::function<void(const TUnitKerja &unit)> showHeaderBand;
    std::function<void()> autoBackupAtStart;
    // The balance summary: computed with its refresh timer switched on; the timer off.
    std::function<void()> startBalanceRefresh;
    std::function<void()> stopBalanceRefresh;
    std::function<void()> openAirportList;
};
