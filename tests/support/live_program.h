#pragma once
// The program as its administrator starts it, for the live tests that open every window:
// a test database with the demo rows, a home folder whose profiles file connects to it,
// "Admin" with a known password, and the main window started and shown, logged in through
// the test's modal driver (which answers the login and the unit choice with LogInAsAdmin
// and ChooseUnit). A confirmation box is answered "Ya", any other box closed, and the text
// of each "Error" box is kept in errors() for the test to fail on.
//
//     KV_CREATE_TEST_DATABASE(m_program.database());
//     QVERIFY2(m_program.prepare([this](QDialog &d) { drive(d); }), qPrintable(m_program.errorText()));
//     QVERIFY2(m_program.start(), qPrintable(m_program.errorText()));
//     ...
//     m_program.stop();  // in cleanupTestCase

#include "platform/widgets/modal_dialog.h"
#include "tests/support/test_database.h"
#include "tests/support/test_home.h"

#include <QRect>
#include <QStringList>

#include <memory>

class ProgramLogin;
class QMdiArea;
class TFLogin;
class TFMain;
class TFPilihCabang;

class LiveProgram
{
public:
    static const QString AdminPassword;

    LiveProgram();
    ~LiveProgram();
    LiveProgram(const LiveProgram &) = delete;
    LiveProgram &operator=(const LiveProgram &) = delete;

    TestDatabase &database() { return m_db; }
    QString homeFilePath(const QString &name) const { return m_home.filePath(name); }
    TFMain *window() const { return m_window.get(); }
    // The main window's work area, where the child windows open.
    QMdiArea *workArea() const;
    QStringList &errors() { return m_errors; }
    QString errorText() const { return m_errorText; }

    // After the database is made: its demo rows, the home folder and its profiles file,
    // the administrator's password, the box answerers and the modal driver. False, with
    // errorText(), when a step fails.
    bool prepare(ModalDialogDriver driver);
    // A statement on the test database; false, with errorText(), when it fails.
    bool run(const QString &sql);
    // The main window made, placed on geometry when one is given, started and shown.
    bool start(const QRect &geometry = {});
    // Closes the windows, ends the login and takes the answerers and the driver back.
    void stop();

    // The login dialog answered as the administrator.
    static void LogInAsAdmin(TFLogin &login);
    // The unit picked in the unit choice; false when the list does not hold it.
    static bool ChooseUnit(TFPilihCabang &picker, const QString &code);
    // The window's start-up (its connection from the home folder's profiles file), its
    // login answered as the administrator and the unit chosen; false when it did not start
    // so. For a second process of a test standing for another workstation.
    static bool StartUpAsAdmin(TFMain &window, const QString &unitCode);

private:
    bool fail(const QString &text);

    TestDatabase m_db;
    TestHome m_home;
    std::unique_ptr<TFMain> m_window;
    std::unique_ptr<ProgramLogin> m_login;
    QStringList m_errors;
    QString m_errorText;
};
