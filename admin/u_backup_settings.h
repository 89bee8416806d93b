#pragma once
// "Backup Settings": the automatic-backup options of the current work unit (start and end
// switches, the backup folder) and, on the page "Restore", the backup files of the start
// and end folders, which may be deleted there.

#include "platform/widgets/modal_dialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

class TFBackupSettings : public TagDialog
{
    Q_OBJECT
public:
    explicit TFBackupSettings(QWidget *parent = nullptr);

    // The folder in the edit, the switches, and the files of its two sub-folders (a list
    // stays empty when its folder does not exist). Shows the first page and sub-page.
    void load(const QString &backupDir, bool atStart, bool atEnd);

    QString folder() const;  // as typed, trimmed
    bool backupAtStart() const;
    bool backupAtEnd() const;

public slots:
    void saveClicked();
    void deleteClicked();  // "Pilihan" > "Hapus"

private:
    void browseClicked();
    void pageChanged();

    QTabWidget *m_pages = nullptr;
    QTabWidget *m_restorePages = nullptr;
    QLineEdit *m_folder = nullptr;
    QCheckBox *m_start = nullptr;
    QCheckBox *m_end = nullptr;
    QListWidget *m_startList = nullptr;
    QListWidget *m_endList = nullptr;
    QToolButton *m_pilihan = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_startDir;
    QString m_endDir;
};

// The dialog for the current unit; on "Save" stores the three options and makes both
// sub-folders of the backup folder.
void ShowBackupSettings(QWidget *parent = nullptr);
