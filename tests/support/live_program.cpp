/*
 * Builds the program for a live test in a set order: prepare() loads the demo rows, writes the
 * profiles file, sets the administrator's password and installs the box answerers and the modal
 * driver. start() then makes and shows the main window, and stop() takes the answerers back,
 * closes the windows and destroys the login and the window. The static helpers answer the login
 * and the unit choice and can drive another window's start-up on their own.
 */
#include "tests/support/live_program.h"

#include "app/program_login.h"
#include "app/umain.h"
#include "platform/login/login_dialog.h"
#include "platform/login/password_hash.h"
#include "platform/widgets/input_box.h"
#include "platform/widgets/message_box.h"
#include "session/koneksi_profile.h"
#include "session/u_pilih_cabang.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_profile.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

// Stored as PasswordHash(AdminPassword) for Admin by prepare() and typed in as plain text by
// LogInAsAdmin().
const QString LiveProgram::AdminPassword = QStringLiteral("Admin#123");

LiveProgram::LiveProgram() = default;

LiveProgram::~LiveProgram()
{
    stop();
}

QMdiArea *LiveProgram::workArea() const
{
    return NamedChild<QMdiArea>(*m_window, "workArea");
}

// Always returns false, so that a failing step can be written as "return fail(...)".
bool LiveProgram::fail(const QString &text)
{
    m_errorText = text;
    return false;
}

bool LiveProgram::prepare(ModalDialogDriver driver)
{
    if (!m_db.loadScript(QStringLiteral(KV_SOURCE_DIR "/db/demo/010_demo_rows.sql")))
        return fail(QStringLiteral("the demo rows did not load: ") + m_db.errorText());
    if (!m_home.isValid())
        return fail(QStringLiteral("no home folder: ") + m_home.errorString());
    qunsetenv("KALVENDORA_ADMIN_PASSWORD");
    if (!SaveProfilesFile(KoneksiFileName(), {TestProfile(m_db)}))
        return fail(QStringLiteral("the profiles file was not written"));
    if (!run(QStringLiteral("update sys_user set pwd = '%1' where uid = 'Admin'").arg(PasswordHash(AdminPassword))))
        return false;
    SetMessageBoxAnswerer([this](BoxKind kind, const QString &, const QString &text) {
        if (kind == BoxKind::Error)
            m_errors.append(text);
        // A confirmation is answered mrYa and every other box 0, and each Error box's text is kept
        // for the test first.
        return kind == BoxKind::Konfirmasi ? mrYa : 0;
    });
    SetModalDriver(std::move(driver));
    SetInputBoxAnswerer([](const QString &, const QString &, const QString &) { return std::optional<QString>(); });
    return true;
}

bool LiveProgram::run(const QString &sql)
{
    QSqlQuery query(m_db.connection());
    if (!query.exec(sql))
        return fail(sql + QStringLiteral(": ") + query.lastError().text());
    return true;
}

bool LiveProgram::start(const QRect &geometry)
{
    m_window = std::make_unique<TFMain>();
    // Made after the window because ProgramLogin is constructed on it; stop() resets it before the
    // window for the same reason.
    m_login = std::make_unique<ProgramLogin>(*m_window);
    if (geometry.isValid())
        m_window->setGeometry(geometry);
    if (!m_window->startUp())
        return fail(QStringLiteral("the program did not start"));
    m_window->show();
    return true;
}

void LiveProgram::stop()
{
    SetModalDriver({});
    SetMessageBoxAnswerer({});
    SetInputBoxAnswerer({});
    if (m_window)
        for (QMdiSubWindow *sub : workArea()->subWindowList())
            sub->close();
    m_login.reset();
    m_window.reset();
}

void LiveProgram::LogInAsAdmin(TFLogin &login)
{
    login.loginEdit()->setText(QStringLiteral("Admin"));
    login.passwordEdit()->setText(AdminPassword);
    login.okClicked();
}

bool LiveProgram::ChooseUnit(TFPilihCabang &picker, const QString &code)
{
    auto *units = NamedChild<QTableWidget>(picker, "gridUnit");
    const QList<QTableWidgetItem *> found = units->findItems(code, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // The first matching row's cell in column 0 is made current, and pilihClicked() then picks
    // that row.
    units->setCurrentCell(found.first()->row(), 0);
    picker.pilihClicked();
    return true;
}

bool LiveProgram::StartUpAsAdmin(TFMain &window, const QString &unitCode)
{
    ScriptedDialogs login;
    login.expect<TFLogin>([](TFLogin *dialog) { LogInAsAdmin(*dialog); });
    login.expect<TFPilihCabang>([unitCode](TFPilihCabang *picker) { QVERIFY(ChooseUnit(*picker, unitCode)); });
    // False as well when a dialog the script expected never appeared during start-up.
    return window.startUp() && login.allDone();
}
