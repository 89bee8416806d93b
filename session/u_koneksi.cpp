/*
 * Runs the connection profile dialog over a ProfileTable. Each button handler changes the table
 * first, then calls showCurrent, which refills the drop-down and the fields from the table and
 * sets which widgets are enabled. Typing reaches the table's edit buffer through
 * storeFieldsInBuffer, which m_showing guards so that the dialog's own refills are not taken as
 * edits. OK and Cancel only set the result; ShowKoneksi then writes the table's rows to the
 * profiles file and takes the active profile from it. An unreadable profiles file is moved aside
 * and reported before the dialog opens.
 */
#include "session/u_koneksi.h"

#include "core/busy_cursor.h"
#include "core/messages.h"
#include "platform/login/password_edit.h"
#include "platform/widgets/input_box.h"
#include "platform/widgets/modal_dialog.h"
#include "session/connection_test.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString NameBoxCaption = QStringLiteral("Nama Profile");
const QString NameBoxPrompt = QStringLiteral("Masukkan nama profil koneksi.");

// The limit stops typing past maxLength; the table's post() also cuts the texts to their widths.
QLineEdit *makeEdit(const QString &name, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QToolButton *makeSmallButton(const QString &name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAccessibleName(hint);  // the text of some is only a sign
    return button;
}

QPushButton *makeButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Not auto-default, so Enter in a field does not press Add, Edit, Save, OK or Cancel.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The signals are connected only after the widgets exist, and showCurrent runs last so the empty
// table's cleared record shows in browse state until loadProfiles fills it.
TFKoneksi::TFKoneksi(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FKoneksi"));
    setWindowTitle(QStringLiteral("Pengaturan Koneksi"));
    setModal(true);
    buildWidgets();
    connectSignals();
    layout()->setSizeConstraint(QLayout::SetFixedSize);  // fixed dialog border
    showCurrent();
}

void TFKoneksi::buildWidgets()
{
    auto *header = new QLabel(QStringLiteral("Pengaturan Akses Database"));
    QFont headerFont = header->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.3);
    header->setFont(headerFont);
    auto *subLine = new QLabel(QStringLiteral("Silahkan koneksi yang akan digunakan."));

    m_profileBox = new QComboBox;
    m_profileBox->setObjectName(QStringLiteral("cbProfile"));
    m_profileBox->setMinimumWidth(220);
    m_profileBox->setAccessibleName(QStringLiteral("Profile"));  // the caption of its box
    m_deleteButton =
        makeSmallButton(QStringLiteral("btnDelete"), QStringLiteral("\u2716"), QStringLiteral("Hapus Profil Ini"));
    m_copyButton =
        makeSmallButton(QStringLiteral("btnCopy"), QStringLiteral("\u2750"), QStringLiteral("Gandakan Profil Ini"));
    m_testButton = makeSmallButton(QStringLiteral("btnTest"), QStringLiteral("Test..."),
                                   QStringLiteral("Tes Koneksi Menggunakan Profil Ini"));
    auto *profileGroup = new QGroupBox(QStringLiteral("Profile      "));
    auto *profileRow = new QHBoxLayout(profileGroup);
    profileRow->addWidget(m_profileBox, 1);
    profileRow->addWidget(m_deleteButton);
    profileRow->addWidget(m_copyButton);
    profileRow->addWidget(m_testButton);

    m_serverEdit = makeEdit(QStringLiteral("edServer"), ProfileServerWidth);
    m_portEdit = makeEdit(QStringLiteral("edPort"), 10);
    // Digits and "." only; any other key is swallowed. A port with "." is refused at posting.
    m_portEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_portEdit));
    m_userEdit = makeEdit(QStringLiteral("edUsername"), ProfileUidWidth);
    m_passwordEdit = makeEdit(QStringLiteral("edPassword"), ProfilePwdWidth);
    SetPasswordMask(m_passwordEdit);
    m_databaseEdit = makeEdit(QStringLiteral("edDatabase"), ProfileDbWidth);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Server"), m_serverEdit);
    fields->addRow(QStringLiteral("Port"), m_portEdit);
    fields->addRow(QStringLiteral("Username"), m_userEdit);
    fields->addRow(QStringLiteral("Password"), m_passwordEdit);
    fields->addRow(QStringLiteral("Database"), m_databaseEdit);

    m_addButton = makeButton(QStringLiteral("btnAdd"), QStringLiteral("&Add"));
    m_editButton = makeButton(QStringLiteral("btnEdit"), QStringLiteral("&Edit"));
    m_saveButton = makeButton(QStringLiteral("btnSave"), QStringLiteral("&Save"));
    m_okButton = makeButton(QStringLiteral("btnOK"), QStringLiteral("OK"));
    m_cancelButton = makeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_saveButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *main = new QVBoxLayout(this);
    main->addWidget(header);
    main->addWidget(subLine);
    main->addWidget(profileGroup);
    main->addLayout(fields);
    main->addLayout(buttons);
}

void TFKoneksi::connectSignals()
{
    // activated comes only from the user's choice, not from showCurrent's setCurrentIndex, so
    // refilling the box does not loop back here.
    connect(m_profileBox, &QComboBox::activated, this, [this](int row) {
        m_table.setCurrentRow(row);
        showCurrent();
    });
    // textChanged also fires on setText, which showCurrent calls; storeFieldsInBuffer ignores
    // those changes through m_showing.
    for (QLineEdit *edit : {m_serverEdit, m_portEdit, m_userEdit, m_passwordEdit, m_databaseEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { storeFieldsInBuffer(); });
    connect(m_deleteButton, &QToolButton::clicked, this, &TFKoneksi::deleteClicked);
    connect(m_copyButton, &QToolButton::clicked, this, &TFKoneksi::copyClicked);
    connect(m_testButton, &QToolButton::clicked, this, &TFKoneksi::testClicked);
    connect(m_addButton, &QPushButton::clicked, this, &TFKoneksi::addClicked);
    connect(m_editButton, &QPushButton::clicked, this, &TFKoneksi::editClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &TFKoneksi::saveClicked);
    connect(m_okButton, &QPushButton::clicked, this, &TFKoneksi::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFKoneksi::cancelClicked);
}

void TFKoneksi::loadProfiles(const QList<TKoneksiProfile> &rows)
{
    m_table.load(rows);
    showCurrent();
}

// The box is cleared and refilled on every call, so a posted name, a new row or a deleted row
// shows without separate updates.
void TFKoneksi::showCurrent()
{
    m_showing = true;
    m_profileBox->clear();
    for (const TKoneksiProfile &row : m_table.rows())
        m_profileBox->addItem(row.profile);
    // In insert state the new row is not in the list yet, so no entry is selected.
    m_profileBox->setCurrentIndex(m_table.state() == ProfileTable::State::Insert ? -1 : m_table.currentRow());
    const TKoneksiProfile &shown = m_table.current();
    m_serverEdit->setText(shown.server);
    // Port 0, meaning none or text that was not a whole number, shows as an empty field.
    m_portEdit->setText(shown.port == 0 ? QString() : QString::number(shown.port));
    m_userEdit->setText(shown.uid);
    m_passwordEdit->setText(shown.pwd);
    m_databaseEdit->setText(shown.db);
    m_showing = false;
    updateEnabling();
}

// OK and Cancel are in neither list, so they stay enabled in both states and the dialog can close
// in the middle of an edit.
void TFKoneksi::updateEnabling()
{
    const bool editing = m_table.isEditing();
    for (QWidget *w : std::initializer_list<QWidget *>{m_addButton, m_editButton, m_deleteButton, m_copyButton,
                                                       m_testButton, m_profileBox})
        w->setEnabled(!editing);
    for (QWidget *w : std::initializer_list<QWidget *>{m_serverEdit, m_portEdit, m_userEdit, m_passwordEdit,
                                                       m_databaseEdit, m_saveButton})
        w->setEnabled(editing);
}

void TFKoneksi::storeFieldsInBuffer()
{
    // Outside edit or insert there is no buffer to write, and during showCurrent the change is the
    // dialog's own.
    if (m_showing || !m_table.isEditing())
        return;
    TKoneksiProfile &buffer = m_table.buffer();
    buffer.server = m_serverEdit->text();
    // Example: "3.306" becomes 0, which post() then refuses.
    buffer.port = ParsePortText(m_portEdit->text());
    buffer.uid = m_userEdit->text();
    buffer.pwd = m_passwordEdit->text();
    buffer.db = m_databaseEdit->text();
}

bool TFKoneksi::postWithMessage()
{
    if (m_table.post())
        return true;
    ShowPeringatan(ProfilePostFailedText());
    return false;
}

void TFKoneksi::focusServer()
{
    m_serverEdit->setFocus(Qt::OtherFocusReason);
}

// An empty table gets a warning and no question; otherwise the row is deleted unless the
// confirmation is answered mrTidak.
void TFKoneksi::deleteClicked()
{
    if (m_table.isEmpty()) {
        ShowPeringatan(QStringLiteral("Maaf. Data koneksi kosong."));
        return;
    }
    if (ShowKonfirmasi(QStringLiteral("Hapus data koneksi yang dipilih?")) == mrTidak)
        return;
    m_table.deleteCurrent();
    showCurrent();
}

void TFKoneksi::copyClicked()
{
    if (m_table.isEmpty())
        return;
    // The suggested name is the current one plus " (Copy)", so "Pusat" gives "Pusat (Copy)". A
    // cancelled name box copies nothing.
    QString name = m_table.current().profile + QStringLiteral(" (Copy)");
    if (!InputQuery(NameBoxCaption, NameBoxPrompt, name))
        return;
    // The name is cut to its width before the table checks it. A blank name is refused with the
    // post warning, and the list is refreshed either way.
    if (!m_table.appendCopy(name.left(ProfileNameWidth)))
        ShowPeringatan(ProfilePostFailedText());
    showCurrent();
}

void TFKoneksi::testClicked()
{
    if (m_table.isEmpty()) {
        ShowPeringatan(QStringLiteral("Maaf. Belum data data profil koneksi."));
        return;
    }
    storeFieldsInBuffer();  // the current row's values, unsaved edits included
    ConnectionTestResult result;
    {
        // The busy cursor lives only in this block, so it is gone before any message box appears.
        BusyCursor busy;
        result = TestProfileConnection(m_table.current());
    }
    if (result.connected)
        ShowInformasi(QStringLiteral("Koneksi sukses!"));
    else if (!result.errorText.isEmpty())
        ShowError(result.errorText);
    else
        ShowError(QStringLiteral("Koneksi gagal!"));
}

void TFKoneksi::addClicked()
{
    m_table.append();
    showCurrent();
    focusServer();
}

void TFKoneksi::editClicked()
{
    m_table.edit();
    showCurrent();
    focusServer();
}

// Save is enabled only while editing, but the handler also starts an edit from browse state, so a
// direct call works on the current row.
void TFKoneksi::saveClicked()
{
    if (!m_table.isEditing())
        m_table.edit();
    storeFieldsInBuffer();
    QString name = m_table.current().profile;
    // A new row's buffer is cleared, so its name box suggests "<Koneksi Baru>".
    if (name.isEmpty())
        name = QStringLiteral("<Koneksi Baru>");
    if (!InputQuery(NameBoxCaption, NameBoxPrompt, name))
        return;  // the row stays in edit state
    m_table.buffer().profile = name;
    // On refusal the warning is shown and the fields are not refreshed, so the typed values stay
    // for correction.
    if (postWithMessage())
        showCurrent();
}

void TFKoneksi::okClicked()
{
    // Unsaved edits are dropped first, so OK never stores a half-done row; only rows already in
    // the table are kept.
    m_table.cancel();
    if (m_table.isEmpty()) {
        // With no rows there is nothing to choose, so OK closes like Cancel.
        done(2);
        return;
    }
    // The row the user has current becomes the enabled one, by position: names may repeat.
    m_table.enableCurrentOnly();
    done(1);
}

void TFKoneksi::cancelClicked()
{
    done(2);
}

// Lines are separated by "\r", as in the other message texts of this file.
QString ProfilesFileSetAsideText(const QString &fileName, const QString &aside)
{
    return QStringLiteral("File profil koneksi tidak dapat dibaca:\r%1\r"
                          "File itu disimpan dengan nama %2.\r"
                          "Pilih atau isi kembali data koneksi database.")
        .arg(fileName, aside);
}

QString ProfilesFileNotSetAsideText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("File profil koneksi tidak dapat dibaca:\r%1\r"
                          "File itu juga tidak dapat dipindahkan: %2")
        .arg(fileName, reason);
}

// The file is read once here only to learn its status. Any status other than Unreadable leaves it
// in place.
bool SetAsideUnreadableProfilesFile(const QString &fileName)
{
    QList<TKoneksiProfile> rows;
    if (LoadProfilesFile(fileName, rows) != ProfilesFileStatus::Unreadable)
        return false;
    QString reason;
    const QString aside = SetAsideProfilesFile(fileName, &reason);
    // An empty name from SetAsideProfilesFile means the move failed; the reason it filled in is
    // shown instead.
    if (aside.isEmpty())
        ShowPeringatan(ProfilesFileNotSetAsideText(fileName, reason));
    else
        ShowPeringatan(ProfilesFileSetAsideText(fileName, aside));
    // True even when the move failed: the return tells only that the file was unreadable.
    return true;
}

bool ShowKoneksi(TKoneksiProfile &profile, QWidget *parent, const QString &fileName)
{
    // Runs before the load and the save below, so an unreadable file is moved away and reported
    // before the dialog's rows can replace it.
    SetAsideUnreadableProfilesFile(fileName);  // never written over unseen
    ClearProfile(profile);
    QList<TKoneksiProfile> rows;
    LoadProfilesFile(fileName, rows);
    TFKoneksi dialog(parent);
    dialog.loadProfiles(rows);
    if (ExecModal(dialog) != TagAccepted)
        return false;
    QString error;
    // The dialog's rows replace the whole file. A failed write leaves `profile` cleared and
    // returns false.
    if (!SaveProfilesFile(fileName, dialog.table().rows(), &error)) {
        ShowError(QStringLiteral("Data koneksi gagal disimpan ke %1:\r%2").arg(fileName, error));
        return false;
    }
    // The chosen profile is read from the file just written, where okClicked marked the current
    // row as the only enabled one.
    return LoadActiveProfile(profile, fileName);
}
