/*
 * The dialog for the current unit's automatic-backup options, with the backup files of its start
 * and end folders listed beside them. ShowBackupSettings reads the three options, and load puts
 * them into the page "Auto Backup" and fills both lists from the program_start and program_end
 * sub-folders. The dialog closes accepted only through saveClicked, and only then does
 * ShowBackupSettings store the options and make both sub-folders. The split button "Pilihan" is
 * visible only on the page "Restore", and its item "Hapus" deletes the selected file of the list
 * on show.
 */
#include "admin/u_backup_settings.h"

#include "admin/backup.h"
#include "core/messages.h"
#include "core/records/options.h"
#include "session/session_state.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Single selection, so deleteClicked deals with exactly one file each time.
QListWidget *fileList(const QString &name)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The list is cleared first, so a reload never keeps the files of the previous folder. A folder
// that does not exist leaves the list empty, and ListBackupFiles is not called for it.
void fillList(QListWidget *list, const QString &folder)
{
    list->clear();
    if (QFileInfo(folder).isDir())
        list->addItems(ListBackupFiles(folder));
}

}  // namespace

TFBackupSettings::TFBackupSettings(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FBackupSettings"));
    setWindowTitle(QStringLiteral("Backup Settings"));

    // Page "Auto Backup": the folder and the two switches.
    m_folder = new QLineEdit;
    m_folder->setObjectName(QStringLiteral("edFolder"));
    auto *folderLabel = new QLabel(QStringLiteral("&Folder Backup"));
    folderLabel->setBuddy(m_folder);
    auto *browse = new QToolButton;
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setText(QStringLiteral("..."));
    browse->setAccessibleName(QStringLiteral("Pilih folder backup"));
    browse->setToolTip(QStringLiteral("Pilih folder backup"));
    m_start = new QCheckBox(QStringLiteral("Backup Otomatis Saat Program Dijalankan"));
    m_start->setObjectName(QStringLiteral("cbStart"));
    m_end = new QCheckBox(QStringLiteral("Backup Otomatis Saat Program Ditutup"));
    m_end->setObjectName(QStringLiteral("cbEnd"));

    auto *autoPage = new QWidget;
    auto *autoLayout = new QGridLayout(autoPage);
    autoLayout->addWidget(folderLabel, 0, 0);
    autoLayout->addWidget(m_folder, 0, 1);
    autoLayout->addWidget(browse, 0, 2);
    autoLayout->addWidget(m_start, 1, 1, 1, 2);
    autoLayout->addWidget(m_end, 2, 1, 1, 2);
    autoLayout->setRowStretch(3, 1);
    autoLayout->setColumnStretch(1, 1);

    // Page "Restore": the files of the start and the end folder.
    m_startList = fileList(QStringLiteral("lbStart"));
    m_endList = fileList(QStringLiteral("lbEnd"));
    m_restorePages = new QTabWidget;
    m_restorePages->setObjectName(QStringLiteral("pcRestore"));
    m_restorePages->addTab(m_startList, QStringLiteral("Saat Program Dijalankan"));
    m_restorePages->addTab(m_endList, QStringLiteral("Saat Program Ditutup"));
    auto *restorePage = new QWidget;
    auto *restoreLayout = new QVBoxLayout(restorePage);
    restoreLayout->addWidget(m_restorePages);

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pcMain"));
    m_pages->addTab(autoPage, QStringLiteral("Auto Backup"));
    m_pages->addTab(restorePage, QStringLiteral("Restore"));

    // The split button of the page "Restore".
    auto *menu = new QMenu(this);
    QAction *hapus = menu->addAction(QStringLiteral("Hapus"));
    hapus->setObjectName(QStringLiteral("Hapus1"));
    menu->addAction(QStringLiteral("Restore"))->setObjectName(QStringLiteral("Restore1"));
    QAction *clear = menu->addAction(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("Clear1"));
    // Disabled from the start and enabled nowhere in this dialog.
    clear->setEnabled(false);
    m_pilihan = new QToolButton;
    m_pilihan->setObjectName(QStringLiteral("btnPilihan"));
    m_pilihan->setText(QStringLiteral("Pilihan"));
    m_pilihan->setMenu(menu);
    m_pilihan->setPopupMode(QToolButton::MenuButtonPopup);

    m_save = new QPushButton(QStringLiteral("Save"));
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setDefault(true);
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    layOut({m_pages}, {m_pilihan}, {m_save, m_cancel});
    setFixedSize(460, 300);  // a fixed dialog border

    connect(browse, &QToolButton::clicked, this, &TFBackupSettings::browseClicked);
    // A click on the main part of the split button opens the same menu as its arrow does.
    connect(m_pilihan, &QToolButton::clicked, m_pilihan, &QToolButton::showMenu);
    connect(hapus, &QAction::triggered, this, &TFBackupSettings::deleteClicked);
    connect(m_pages, &QTabWidget::currentChanged, this, &TFBackupSettings::pageChanged);
    connect(m_save, &QPushButton::clicked, this, &TFBackupSettings::saveClicked);
    connect(m_cancel, &QPushButton::clicked, this, &TagDialog::cancelClicked);
    // Hides the split button before the first page is shown, because the signal fires only on a
    // later change of page.
    pageChanged();
}

// The two sub-folder paths are kept here because deleteClicked builds the file path from them and
// not from the edit. Typing another folder afterwards therefore does not change which files are
// deleted.
void TFBackupSettings::load(const QString &backupDir, bool atStart, bool atEnd)
{
    m_startDir = BackupStartDir(backupDir);
    m_endDir = BackupEndDir(backupDir);
    // Shown with native separators. ShowBackupSettings converts the text back before storing it.
    m_folder->setText(QDir::toNativeSeparators(backupDir));
    m_start->setChecked(atStart);
    m_end->setChecked(atEnd);
    fillList(m_startList, m_startDir);
    fillList(m_endList, m_endDir);
    m_pages->setCurrentIndex(0);
    m_restorePages->setCurrentIndex(0);
    pageChanged();
}

QString TFBackupSettings::folder() const
{
    return m_folder->text().trimmed();
}
bool TFBackupSettings::backupAtStart() const
{
    return m_start->isChecked();
}
bool TFBackupSettings::backupAtEnd() const
{
    return m_end->isChecked();
}

// Tries to make the typed folder first and ignores the result of mkpath. The isDir check that
// follows catches both a folder that could not be made and a path that names a file.
void TFBackupSettings::saveClicked()
{
    const QString typed = folder();
    if (!typed.isEmpty())
        QDir().mkpath(typed);
    if (typed.isEmpty() || !QFileInfo(typed).isDir()) {
        // Also when the folder could not be made: saving would only fail at the next backup.
        ShowPeringatan(QStringLiteral("Folder backup tidak valid."));
        m_folder->setFocus();
        return;
    }
    done(TagAccepted);
}

void TFBackupSettings::deleteClicked()
{
    // Index 0 is the tab "Saat Program Dijalankan", which holds the start list, as the constructor
    // adds it.
    const bool atStart = m_restorePages->currentIndex() == 0;
    QListWidget *list = atStart ? m_startList : m_endList;
    QListWidgetItem *item = list->currentItem();
    // A current item that is not selected is ignored, so nothing is deleted unless a row is chosen
    // visibly.
    if (!item || !item->isSelected())
        return;
    // A file that cannot be deleted stays listed.
    if (QFile::remove(QDir(atStart ? m_startDir : m_endDir).filePath(item->text())))
        delete item;
}

void TFBackupSettings::browseClicked()
{
    // The folder dialog opens at the typed folder. A cancelled dialog returns no text, and the
    // edit then keeps what it had.
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder Backup"), folder());
    if (!chosen.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(chosen));
}

void TFBackupSettings::pageChanged()
{
    // Index 1 is the page "Restore", the only page where the split button has files to act on.
    m_pilihan->setVisible(m_pages->currentIndex() == 1);
}

void ShowBackupSettings(QWidget *parent)
{
    const QString unit = CurrentUnit().kode;
    TFBackupSettings dialog(parent);
    // Options read through BooleanOptionValue, so an option that is missing or has unknown text
    // shows an unchecked switch.
    dialog.load(BackupDir(), BooleanOptionValue(GetOption(AutoBackupStartOption(unit), true)),
                BooleanOptionValue(GetOption(AutoBackupEndOption(unit), true)));
    if (ExecModal(dialog) != TagAccepted)
        return;

    const auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    // cleanPath drops a trailing separator and any doubled ones. For example "D:\Backup\" becomes
    // "D:/Backup", which keeps the option's rule of no trailing separator.
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(dialog.folder()));  // no trailing separator
    SetOption(AutoBackupStartOption(unit), flag(dialog.backupAtStart()), true);
    SetOption(AutoBackupEndOption(unit), flag(dialog.backupAtEnd()), true);
    SetOption(AutoBackupDirOption(unit), folder, true);
    // Makes the sub-folders now so that the next automatic backups and the page "Restore" find
    // them. A failure here is ignored.
    QDir().mkpath(BackupStartDir(folder));
    QDir().mkpath(BackupEndDir(folder));
}
