#pragma once
// TFKoneksi, "Pengaturan Koneksi": the user adds, edits, copies, deletes and tests the
// connection profiles of this workstation and chooses the one to use. The dialog works
// on a table in memory; only ShowKoneksi writes the file, after OK.
//
// Results (QDialog::result()): 1 OK, 2 Cancel (also OK on an empty table), 0 closed by
// the frame.

#include "platform/login/password_edit.h"  // PasswordMaskChar of the password field
#include "session/koneksi_profile.h"
#include "session/profile_table.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFKoneksi : public QDialog
{
    Q_OBJECT
public:
    explicit TFKoneksi(QWidget *parent = nullptr);

    // Fills the table, positioned on the enabled row.
    void loadProfiles(const QList<TKoneksiProfile> &rows);
    const ProfileTable &table() const { return m_table; }

    // The handlers of the buttons, in the order they stand on the dialog.
    void deleteClicked();
    void copyClicked();
    void testClicked();
    void addClicked();
    void editClicked();
    void saveClicked();
    void okClicked();
    void cancelClicked();

private:
    void buildWidgets();
    void connectSignals();
    void showCurrent();          // fields and drop-down from the table
    void updateEnabling();       // browse or editing
    void storeFieldsInBuffer();  // what the user typed, into the edit buffer
    bool postWithMessage();
    void focusServer();

    ProfileTable m_table;
    bool m_showing = false;  // filling the fields: their change signals are ours, not the user's

    QComboBox *m_profileBox = nullptr;
    QToolButton *m_deleteButton = nullptr;
    QToolButton *m_copyButton = nullptr;
    QToolButton *m_testButton = nullptr;
    QLineEdit *m_serverEdit = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_databaseEdit = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Clears the record and shows the dialog over the profiles of the file (an empty table
// without a file). After OK writes the file and returns LoadActiveProfile of it; after
// anything else writes nothing and returns false. A file that cannot be written is
// reported in the "Error" box.
// When the profiles file exists but cannot be read (damaged, or written with another
// byte), sets it aside (SetAsideProfilesFile) and tells the user so in a warning box,
// before any profile is chosen. True when a file was found unreadable.
bool SetAsideUnreadableProfilesFile(const QString &fileName = KoneksiFileName());
QString ProfilesFileSetAsideText(const QString &fileName, const QString &aside);
QString ProfilesFileNotSetAsideText(const QString &fileName, const QString &reason);

bool ShowKoneksi(TKoneksiProfile &profile, QWidget *parent = nullptr, const QString &fileName = KoneksiFileName());
