#pragma once
// The program's login, put together for the main window: the login component over the
// window's connection with the program's settings and boxes, its rights applied to the
// window's actions, the login session with the window as its host, and the end of the
// session's work tables when the program ends.

#include "platform/login/user_control.h"
#include "session/login_session.h"

class TFMain;

class ProgramLogin
{
public:
    explicit ProgramLogin(TFMain &window);
    ~ProgramLogin();
    ProgramLogin(const ProgramLogin &) = delete;
    ProgramLogin &operator=(const ProgramLogin &) = delete;

    UserControl &users() { return m_users; }
    LoginSession &session() { return m_session; }

private:
    TFMain &m_window;
    UserControl m_users;
    LoginSession m_session;
};
