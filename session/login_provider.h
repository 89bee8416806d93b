#pragma once
// The hand-over from the start-up to the login: once the program's connection is open,
// the main window calls the installed login provider. It runs the modal login and
// everything that belongs to a successful one (the work-unit choice, the session set-up,
// the start-of-program backup, the balances) before the main window is shown.
//
// No provider installed: the main window is shown connected, without a login.

class LoginProvider
{
public:
    virtual ~LoginProvider() = default;

    // True when the user is logged in and the main window is to be shown; false when the
    // program ends (the user cancelled the work-unit choice, ...).
    virtual bool login() = 0;
};
