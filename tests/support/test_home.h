#pragma once
// The program's home folder for a test: an empty temporary folder named by KALVENDORA_HOME
// from construction until it goes, so that what the program keeps beside itself (grid
// layouts, local options, the profiles file, backups) stays in the test's own folder.
// Folders the program ships (reports, imgs) are linked in when a test needs them.
//
//   TestHome home;                    // KALVENDORA_HOME is set
//   QVERIFY(home.linkSourceFolder(QStringLiteral("reports")));

#include <QString>
#include <QTemporaryDir>

class TestHome
{
public:
    TestHome();
    ~TestHome();  // KALVENDORA_HOME is unset again, unless another home was made since
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString errorString() const { return m_dir.errorString(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Links the folder of that name in the source tree (reports, imgs) into the home
    // folder; false when it cannot.
    bool linkSourceFolder(const QString &name) const;

private:
    QTemporaryDir m_dir;
};
