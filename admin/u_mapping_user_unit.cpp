#include "admin/u_mapping_user_unit.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/counted_save.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/messages.h"
#include "core/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/data/row_as_read.h"
#include "platform/data/table_writer.h"
#include "platform/widgets/action_boundary.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString UnitsSql = QStringLiteral("select kode, nama from sys_unit order by kode asc");

// The profile entry of the users that belong to no profile, and their condition.
constexpr int NoProfile = -1;
const QString WithoutProfileCondition =
    QStringLiteral("(uc_profile is null or uc_profile not in (select p.id from sys_user p where p.uc_type_rec = 'P'))");

QComboBox *listBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

void addRow(QFormLayout *form, const QString &caption, QWidget *field)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    form->addRow(label, field);
}

}  // namespace

TFMapingUserUnit::TFMapingUserUnit(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FMapingUserUnit"));
    setWindowTitle(QStringLiteral("Mapping Unit Kerja Per User"));
    resize(460, 480);
    buildWidgets();
}

void TFMapingUserUnit::buildWidgets()
{
    auto *fields = new QWidget(this);
    m_profileBox = listBox(fields, "cbProfil");
    m_userBox = listBox(fields, "cbUser");
    m_unitBox = listBox(fields, "cbUnitDefault");
    m_konsBox = listBox(fields, "cbKonsolidasi");
    m_konsBox->addItem(QStringLiteral("Dibolehkan"), QStringLiteral("Y"));
    m_konsBox->addItem(QStringLiteral("Dilarang"), QStringLiteral("N"));
    m_konsBox->setCurrentIndex(-1);

    // Each choice reads (and may write) the database: an error ends only that action.
    connect(m_profileBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            RunAction([this] { showProfileUsers(); });
    });
    connect(m_userBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            RunAction([this] { showUser(); });
    });
    // Only the user's own choices count as a change, not the boxes filled by code.
    connect(m_unitBox, &QComboBox::activated, this, [this] { m_userChanged = true; });
    connect(m_konsBox, &QComboBox::activated, this, [this] { m_userChanged = true; });

    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    addRow(form, QStringLiteral("Profil User"), m_profileBox);
    addRow(form, QStringLiteral("Nama User"), m_userBox);
    addRow(form, QStringLiteral("Unit Kerja Default"), m_unitBox);
    addRow(form, QStringLiteral("Akses Data Konsolidasi?"), m_konsBox);

    auto *accessGroup = new QGroupBox(QStringLiteral("Unit Kerja yang Dapat Diakses"), fields);
    m_access = new DataSet(this);
    m_grid = new TDBGridEh(accessGroup);
    m_grid->setObjectName(QStringLiteral("gridAkses"));
    m_grid->setSortsDataSet(false);
    m_grid->setRowCheckBoxes(true);
    m_grid->addColumn(
        {.field = QStringLiteral("unit"), .title = QStringLiteral("Kode"), .width = 60, .readOnly = true});
    m_grid->addColumn({.field = QStringLiteral("unit"),
                       .title = QStringLiteral("Unit Kerja"),
                       .width = 260,
                       .readOnly = true,
                       .cellText =
                           [this](const DataSet &rows, int row) {
                               return m_unitNames.value(
                                   rows.valueAt(row, rows.fieldIndex(QStringLiteral("unit"))).toString());
                           },
                       .name = QStringLiteral("nama_unit")});
    m_grid->setDataSet(m_access);
    auto *groupLayout = new QVBoxLayout(accessGroup);
    groupLayout->addWidget(m_grid);

    // The access list's pop-up menu; its keys work wherever the list has the focus.
    const auto gridAction = [this](const char *name, const QString &text, const QKeySequence &key,
                                   void (TFMapingUserUnit::*slot)()) {
        auto *action = new QAction(text, m_grid);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, slot] { RunAction([this, slot] { (this->*slot)(); }); });
        m_grid->addAction(action);
        return action;
    };
    m_deleteSelectedAction =
        gridAction("acDeleteSelected", QStringLiteral("Delete Selected"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   &TFMapingUserUnit::deleteSelectedClicked);
    m_deleteAllAction =
        gridAction("acDeleteAll", QStringLiteral("Delete All"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                   &TFMapingUserUnit::deleteAllClicked);
    m_addAction =
        gridAction("acAdd", QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), &TFMapingUserUnit::addClicked);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->view()->setContextMenuPolicy(Qt::NoContextMenu);  // the grid's menu shows through

    auto *layout = new QVBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(accessGroup, 1);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    connect(m_okButton, &QPushButton::clicked, this, [this] { RunAction([this] { okClicked(); }); });
    layOut({fields}, {}, {m_okButton});
}

void TFMapingUserUnit::load(int profileId, const QString &login)
{
    m_profileFilter = profileId;
    m_loginFilter = login;
    loadUnits();

    QString sql = QStringLiteral("select id, nama_depan from sys_user where uc_type_rec = 'P'");
    if (profileId != 0)
        sql += QStringLiteral(" and id = :id");
    DbQuery profiles(RequireKoneksi(), sql + QStringLiteral(" order by id asc"));
    if (profileId != 0)
        profiles.bind(QStringLiteral("id"), profileId);
    m_filling = true;
    m_profileBox->clear();
    for (profiles.open(); !profiles.eof(); profiles.next())
        m_profileBox->addItem(profiles.value(QStringLiteral("nama_depan")).toString(),
                              profiles.value(QStringLiteral("id")).toInt());
    // A user that belongs to no profile (added without a group, or whose profile was
    // removed) can be mapped too: such users stand under an entry of their own.
    if (!usersWithoutProfile().isEmpty())
        m_profileBox->addItem(QStringLiteral("(Tanpa Profil)"), NoProfile);
    m_profileBox->setCurrentIndex(m_profileBox->count() > 0 ? 0 : -1);
    if (!m_loginFilter.isEmpty()) {  // open on the profile the login belongs to
        const int index = m_profileBox->findData(profileOfLogin(m_loginFilter));
        if (index >= 0)
            m_profileBox->setCurrentIndex(index);
    }
    m_filling = false;
    showProfileUsers();
}

QStringList TFMapingUserUnit::usersWithoutProfile() const
{
    QString sql = QStringLiteral("select uid from sys_user where uc_type_rec = 'U' and uid <> 'Admin' and ")
        + WithoutProfileCondition;
    if (!m_loginFilter.isEmpty())
        sql += QStringLiteral(" and uid = :login");
    DbQuery users(RequireKoneksi(), sql);
    if (!m_loginFilter.isEmpty())
        users.bind(QStringLiteral("login"), m_loginFilter);
    QStringList logins;
    for (users.open(); !users.eof(); users.next())
        logins.append(users.value(QStringLiteral("uid")).toString());
    return logins;
}

int TFMapingUserUnit::profileOfLogin(const QString &login) const
{
    DbQuery user(RequireKoneksi(),
                 QStringLiteral("select uc_profile, ") + WithoutProfileCondition
                     + QStringLiteral(" as orphan from sys_user where uc_type_rec = 'U' and uid = :login"));
    user.bind(QStringLiteral("login"), login);
    user.open();
    if (user.eof())
        return NoProfile;
    return user.value(QStringLiteral("orphan")).toInt() != 0 ? NoProfile
                                                             : user.value(QStringLiteral("uc_profile")).toInt();
}

void TFMapingUserUnit::loadUnits()
{
    m_filling = true;
    m_unitBox->clear();
    m_unitNames.clear();
    DbQuery units(RequireKoneksi(), UnitsSql);
    for (units.open(); !units.eof(); units.next()) {
        const QString kode = units.value(QStringLiteral("kode")).toString();
        const QString nama = units.value(QStringLiteral("nama")).toString();
        m_unitNames.insert(kode, nama);
        m_unitBox->addItem(nama, kode);
        m_unitBox->setItemData(m_unitBox->count() - 1, kode + QStringLiteral(" - ") + nama, Qt::ToolTipRole);
    }
    m_filling = false;
}

void TFMapingUserUnit::showProfileUsers()
{
    writePendingUser();
    m_users.clear();
    m_shownUser = -1;
    if (m_profileBox->currentIndex() >= 0) {
        const int profile = m_profileBox->currentData().toInt();
        QString sql = QStringLiteral("select id, uc_profile, uid, nama_depan, unit, kons_akses from sys_user "
                                     "where uc_type_rec = 'U' and uid <> 'Admin' and ")
            + (profile == NoProfile ? WithoutProfileCondition : QStringLiteral("uc_profile = :profile"));
        if (!m_loginFilter.isEmpty())
            sql += QStringLiteral(" and uid = :login");
        DbQuery users(RequireKoneksi(), sql + QStringLiteral(" order by uid asc"));
        if (profile != NoProfile)
            users.bind(QStringLiteral("profile"), profile);
        if (!m_loginFilter.isEmpty())
            users.bind(QStringLiteral("login"), m_loginFilter);
        for (users.open(); !users.eof(); users.next())
            m_users.append({users.value(QStringLiteral("id")).toInt(), users.value(QStringLiteral("uid")).toString(),
                            users.value(QStringLiteral("nama_depan")).toString(),
                            users.value(QStringLiteral("unit")).toString(),
                            users.value(QStringLiteral("kons_akses")).toString()});
    }
    m_filling = true;
    m_userBox->clear();
    for (const UserRow &user : m_users)
        m_userBox->addItem(user.namaDepan.isEmpty() ? user.uid : user.uid + QStringLiteral(" - ") + user.namaDepan);
    m_userBox->setCurrentIndex(m_users.isEmpty() ? -1 : 0);
    m_filling = false;
    showUser();
}

void TFMapingUserUnit::showUser()
{
    writePendingUser();
    m_shownUser = m_userBox->currentIndex();
    const UserRow *user = currentUser();
    m_filling = true;
    m_unitBox->setCurrentIndex(user ? m_unitBox->findData(user->unit) : -1);
    m_konsBox->setCurrentIndex(user ? m_konsBox->findData(user->konsAkses) : -1);
    m_unitBox->setEnabled(user != nullptr);
    m_konsBox->setEnabled(user != nullptr);
    m_filling = false;
    m_userChanged = false;
    readAccess();
}

const TFMapingUserUnit::UserRow *TFMapingUserUnit::currentUser() const
{
    return m_shownUser >= 0 && m_shownUser < m_users.size() ? &m_users.at(m_shownUser) : nullptr;
}

QString TFMapingUserUnit::shownLogin() const
{
    const UserRow *user = currentUser();
    return user ? user->uid : QString();
}

void TFMapingUserUnit::readAccess()
{
    m_grid->clearSelection();
    m_access->setQuery(RequireKoneksi(),
                       QStringLiteral("select id, uid, unit from ref_unit_user where uid = :uid order by id asc"));
    m_access->bind(QStringLiteral("uid"), shownLogin());
    m_access->open();
}

bool TFMapingUserUnit::writePendingUser()
{
    if (!m_userChanged || !currentUser())
        return true;
    m_userChanged = false;
    UserRow &user = m_users[m_shownUser];
    const QString unit = m_unitBox->currentIndex() >= 0 ? m_unitBox->currentData().toString() : user.unit;
    const QString kons = m_konsBox->currentIndex() >= 0 ? m_konsBox->currentData().toString() : user.konsAkses;
    // Over the settings as this dialog read them: a user another administrator changed
    // or deleted meanwhile keeps what he was given.
    CountedSave save;
    const bool saved = save.runWhole([&] {
        save.run([&] {
            WriteRowAsRead(RequireKoneksi(), QStringLiteral("sys_user"), {{QStringLiteral("id"), user.id}},
                           {{QStringLiteral("uid"), user.uid},
                            {QStringLiteral("unit"), user.unit},
                            {QStringLiteral("kons_akses"), user.konsAkses}},
                           {{QStringLiteral("unit"), unit}, {QStringLiteral("kons_akses"), kons}});
        });
    });
    if (!saved) {
        save.showFailure();
        readUserAgain(user);
        return false;
    }
    user.unit = unit;
    user.konsAkses = kons;
    return true;
}

void TFMapingUserUnit::readUserAgain(UserRow &user)
{
    DbQuery row(RequireKoneksi(), QStringLiteral("select uid, unit, kons_akses from sys_user where id = :id"));
    row.bind(QStringLiteral("id"), user.id);
    row.open();
    if (row.eof())
        return;
    user.uid = row.value(QStringLiteral("uid")).toString();
    user.unit = row.value(QStringLiteral("unit")).toString();
    user.konsAkses = row.value(QStringLiteral("kons_akses")).toString();
}

void TFMapingUserUnit::addClicked()
{
    const UserRow *user = currentUser();
    if (!user) {
        ShowPeringatan(QStringLiteral("Pilih user..."));
        m_userBox->setFocus();
        return;
    }
    QStringList chosen;
    if (!SelectKodeName(UnitsSql, {QStringLiteral("kode"), QStringLiteral("nama")},
                        {QStringLiteral("Kode"), QStringLiteral("Unit Kerja")},
                        {QStringLiteral("kode"), QStringLiteral("nama")}, {QStringLiteral("kode")}, {90, 300}, chosen,
                        440, 300, QStringLiteral("Tambah akses unit kerja ke: ") + user->uid, {}, {}, this)
        || chosen.isEmpty())
        return;
    qint64 newId = 0;
    try {
        DbQuery insert(RequireKoneksi(), QStringLiteral("insert into ref_unit_user (uid, unit) values (:uid, :unit)"));
        insert.bind(QStringLiteral("uid"), user->uid);
        insert.bind(QStringLiteral("unit"), chosen.first());
        insert.execute();
        newId = insert.lastInsertId();
    } catch (const DbError &) {
        ShowError(QStringLiteral("Gagal menambah unit kerja."));
        return;
    }
    readAccess();
    m_access->locate(QStringLiteral("id"), newId);
}

void TFMapingUserUnit::deleteAccessRows(const QList<int> &rows)
{
    // Together, and only rows still as the list shows them: an access another
    // administrator changed or removed meanwhile stops the delete, nothing is removed.
    const int idField = m_access->fieldIndex(QStringLiteral("id"));
    const int uidField = m_access->fieldIndex(QStringLiteral("uid"));
    const int unitField = m_access->fieldIndex(QStringLiteral("unit"));
    CountedSave save;
    const bool saved = save.runWhole([&] {
        for (int row : rows)
            save.run([&] {
                TableWriter(RequireKoneksi(), QStringLiteral("ref_unit_user"))
                    .removeAsRead({{QStringLiteral("id"), m_access->valueAt(row, idField)}},
                                  {{QStringLiteral("uid"), m_access->valueAt(row, uidField)},
                                   {QStringLiteral("unit"), m_access->valueAt(row, unitField)}});
            });
    });
    if (!saved)
        save.showFailure();
    readAccess();
}

void TFMapingUserUnit::deleteSelectedClicked()
{
    if (m_access->isEmpty())
        return;
    const QList<Bookmark> ticked = m_grid->selectedBookmarks();
    if (ticked.isEmpty()) {
        ShowInformasi(
            QStringLiteral("Pilih dulu unit kerja yang akan dihapus dari daftar akses.\rGunakan tanda centang."));
        return;
    }
    if (ShowKonfirmasi(QStringLiteral("Hapus akses ke semua unit kerja yang dipilih?")) != mrYa)
        return;
    QList<int> rows;
    for (const Bookmark &bookmark : ticked) {
        const int row = m_access->rowOf(bookmark);
        if (row >= 0)
            rows.append(row);
    }
    deleteAccessRows(rows);
}

void TFMapingUserUnit::deleteAllClicked()
{
    if (m_access->isEmpty())
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus akses ke semua unit kerja yang ada di daftar?")) != mrYa)
        return;
    QList<int> rows;
    for (int row = 0; row < m_access->rowCount(); ++row)
        rows.append(row);
    deleteAccessRows(rows);
}

void TFMapingUserUnit::okClicked()
{
    if (!writePendingUser()) {
        showUser();  // the settings as they now stand; the dialog stays open
        return;
    }
    done(TagAccepted);
}

void ShowMapingUserUnit(int profileId, const QString &login, QWidget *parent)
{
    TFMapingUserUnit dialog(parent);
    try {
        dialog.load(profileId, login);
        ExecModal(dialog);
    } catch (const DbError &error) {
        ShowErrorOf(error);
    }
}
