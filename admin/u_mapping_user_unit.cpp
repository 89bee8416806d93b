/*
 * Maps each user to work units: a default unit, a flag for access to consolidated data, and the
 * list of units he may open (ref_unit_user). load reads the unit names and the profiles,
 * optionally narrowed to one profile or one login. showProfileUsers lists the users of the chosen
 * profile, and showUser shows one of them with his access rows. Changes to the default unit or the
 * flag are kept in memory until another user or profile is chosen or OK is pressed;
 * writePendingUser then saves them. Access rows are added and removed in the database at once. The
 * flag filling keeps boxes that code fills from reloading, and each action the user starts runs
 * through RunAction.
 */
#include "admin/u_mapping_user_unit.h"

#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_kode_name.h"
#include "core/messages.h"
#include "core/records/counted_save.h"
#include "core/records/sql_utils.h"
#include "core/records/user_unit_writer.h"
#include "platform/data/data_set.h"
#include "platform/widgets/action_boundary.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shared by the unit box and the "Add" picker, so both list units in kode order.
const QString UnitsSql = QStringLiteral("select kode, nama from sys_unit order by kode asc");

// The profile entry of the users that belong to no profile, and their condition.
constexpr int NoProfile = -1;
// Matches a user whose profile is null, or whose uc_profile is no profile record (uc_type_rec
// 'P'), for example one that was removed. It serves as a filter in the where clauses and as a
// selected value in profileOfLogin.
const QString WithoutProfileCondition =
    QStringLiteral("(uc_profile is null or uc_profile not in (select p.id from sys_user p where p.uc_type_rec = 'P'))");

QComboBox *listBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The label becomes the field's buddy, so the label's mnemonic moves the focus to the field.
void addRow(QFormLayout *form, const QString &caption, QWidget *field)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    form->addRow(label, field);
}

}  // namespace

// One user's columns as last read or last saved. unit and konsAkses also serve writePendingUser as
// the values expected to be in the database still.
struct TFMapingUserUnit::UserRow
{
    int id = 0;
    QString uid;
    QString namaDepan;
    QString unit;
    QString konsAkses;
};

struct TFMapingUserUnit::Private
{
    // 0 lists every profile. Any other value lists only the profile with that id.
    int profileFilter = 0;
    // Empty means every user. A login limits the profiles, the users and the "(Tanpa Profil)"
    // entry to that one login.
    QString loginFilter;
    QList<UserRow> users;               // the users of the chosen profile, as the user box lists them
    int shownUser = -1;                 // index in users of the user whose settings are shown
    bool userChanged = false;           // his unit or consolidated access was changed
    bool filling = false;               // the boxes are being filled by code
    // Used by the grid's name column, which has no name field of its own.
    QHash<QString, QString> unitNames;  // kode -> nama

    QComboBox *profileBox = nullptr;
    QComboBox *userBox = nullptr;
    QComboBox *unitBox = nullptr;
    QComboBox *konsBox = nullptr;
    DataSet *access = nullptr;
    TDBGridEh *grid = nullptr;
    QAction *addAction = nullptr;
    QAction *deleteSelectedAction = nullptr;
    QAction *deleteAllAction = nullptr;
    QPushButton *okButton = nullptr;
};

TFMapingUserUnit::TFMapingUserUnit(QWidget *parent)
    : TagDialog(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FMapingUserUnit"));
    setWindowTitle(QStringLiteral("Mapping Unit Kerja Per User"));
    resize(460, 480);
    buildWidgets();
}

TFMapingUserUnit::~TFMapingUserUnit() = default;

DataSet *TFMapingUserUnit::accessRows() const
{
    return d->access;
}

void TFMapingUserUnit::buildWidgets()
{
    auto *fields = new QWidget(this);
    d->profileBox = listBox(fields, "cbProfil");
    d->userBox = listBox(fields, "cbUser");
    d->unitBox = listBox(fields, "cbUnitDefault");
    d->konsBox = listBox(fields, "cbKonsolidasi");
    d->konsBox->addItem(QStringLiteral("Dibolehkan"), QStringLiteral("Y"));
    d->konsBox->addItem(QStringLiteral("Dilarang"), QStringLiteral("N"));
    // No value is shown until a user is chosen.
    d->konsBox->setCurrentIndex(-1);

    // Each choice reads (and may write) the database: an error ends only that action.
    connect(d->profileBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!d->filling)
            RunAction([this] { showProfileUsers(); });
    });
    connect(d->userBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!d->filling)
            RunAction([this] { showUser(); });
    });
    // Only the user's own choices count as a change, not the boxes filled by code.
    connect(d->unitBox, &QComboBox::activated, this, [this] { d->userChanged = true; });
    connect(d->konsBox, &QComboBox::activated, this, [this] { d->userChanged = true; });

    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    addRow(form, QStringLiteral("Profil User"), d->profileBox);
    addRow(form, QStringLiteral("Nama User"), d->userBox);
    addRow(form, QStringLiteral("Unit Kerja Default"), d->unitBox);
    addRow(form, QStringLiteral("Akses Data Konsolidasi?"), d->konsBox);

    auto *accessGroup = new QGroupBox(QStringLiteral("Unit Kerja yang Dapat Diakses"), fields);
    d->access = new DataSet(this);
    d->grid = new TDBGridEh(accessGroup);
    d->grid->setObjectName(QStringLiteral("gridAkses"));
    d->grid->setSortsDataSet(false);
    // The tick boxes provide the bookmarks that deleteSelectedClicked reads.
    d->grid->setRowCheckBoxes(true);
    // Both columns show the field "unit". The second turns the code into its name through
    // unitNames, so a code missing from sys_unit shows an empty name.
    d->grid->addColumn(
        {.field = QStringLiteral("unit"), .title = QStringLiteral("Kode"), .width = 60, .readOnly = true});
    d->grid->addColumn({.field = QStringLiteral("unit"),
                        .title = QStringLiteral("Unit Kerja"),
                        .width = 260,
                        .readOnly = true,
                        .cellText =
                            [this](const DataSet &rows, int row) {
                                return d->unitNames.value(
                                    rows.valueAt(row, rows.fieldIndex(QStringLiteral("unit"))).toString());
                            },
                        .name = QStringLiteral("nama_unit")});
    d->grid->setDataSet(d->access);
    auto *groupLayout = new QVBoxLayout(accessGroup);
    groupLayout->addWidget(d->grid);

    // The access list's pop-up menu; its keys work wherever the list has the focus.
    const auto gridAction = [this](const char *name, const QString &text, const QKeySequence &key,
                                   void (TFMapingUserUnit::*slot)()) {
        auto *action = new QAction(text, d->grid);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, slot] { RunAction([this, slot] { (this->*slot)(); }); });
        d->grid->addAction(action);
        return action;
    };
    d->deleteSelectedAction =
        gridAction("acDeleteSelected", QStringLiteral("Delete Selected"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   &TFMapingUserUnit::deleteSelectedClicked);
    d->deleteAllAction =
        gridAction("acDeleteAll", QStringLiteral("Delete All"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                   &TFMapingUserUnit::deleteAllClicked);
    d->addAction =
        gridAction("acAdd", QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), &TFMapingUserUnit::addClicked);
    d->grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    d->grid->view()->setContextMenuPolicy(Qt::NoContextMenu);  // the grid's menu shows through

    auto *layout = new QVBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(accessGroup, 1);

    d->okButton = new QPushButton(QStringLiteral("OK"), this);
    d->okButton->setObjectName(QStringLiteral("btnOK"));
    connect(d->okButton, &QPushButton::clicked, this, [this] { RunAction([this] { okClicked(); }); });
    layOut({fields}, {}, {d->okButton});
}

// loadUnits must run before the users are shown, because showUser looks each user's unit up in the
// unit box. The boxes are filled while filling is set so that no change signal reloads halfway,
// and showProfileUsers is then called once by hand.
void TFMapingUserUnit::load(int profileId, const QString &login)
{
    d->profileFilter = profileId;
    d->loginFilter = login;
    loadUnits();

    QString sql = QStringLiteral("select id, nama_depan from sys_user where uc_type_rec = 'P'");
    if (profileId != 0)
        sql += QStringLiteral(" and id = :id");
    DbQuery profiles(RequireKoneksi(), sql + QStringLiteral(" order by id asc"));
    if (profileId != 0)
        profiles.bind(QStringLiteral("id"), profileId);
    d->filling = true;
    d->profileBox->clear();
    for (profiles.open(); !profiles.eof(); profiles.next())
        d->profileBox->addItem(profiles.value(QStringLiteral("nama_depan")).toString(),
                               profiles.value(QStringLiteral("id")).toInt());
    // A user that belongs to no profile (added without a group, or whose profile was
    // removed) can be mapped too: such users stand under an entry of their own.
    if (!usersWithoutProfile().isEmpty())
        d->profileBox->addItem(QStringLiteral("(Tanpa Profil)"), NoProfile);
    // With no profile and no user outside a profile, the index is -1, and showProfileUsers then
    // lists nobody.
    d->profileBox->setCurrentIndex(d->profileBox->count() > 0 ? 0 : -1);
    if (!d->loginFilter.isEmpty()) {  // open on the profile the login belongs to
        // When the login's profile is not among the entries, for example when a different
        // profileId narrowed the list, the first entry stays chosen.
        const int index = d->profileBox->findData(profileOfLogin(d->loginFilter));
        if (index >= 0)
            d->profileBox->setCurrentIndex(index);
    }
    d->filling = false;
    showProfileUsers();
}

// Returns the logins of users outside any profile, leaving out Admin, and only the filtered login
// when one is set.
QStringList TFMapingUserUnit::usersWithoutProfile() const
{
    QString sql = QStringLiteral("select uid from sys_user where uc_type_rec = 'U' and uid <> 'Admin' and ")
        + WithoutProfileCondition;
    if (!d->loginFilter.isEmpty())
        sql += QStringLiteral(" and uid = :login");
    DbQuery users(RequireKoneksi(), sql);
    if (!d->loginFilter.isEmpty())
        users.bind(QStringLiteral("login"), d->loginFilter);
    QStringList logins;
    for (users.open(); !users.eof(); users.next())
        logins.append(users.value(QStringLiteral("uid")).toString());
    return logins;
}

// The column orphan is WithoutProfileCondition evaluated for the row, and non-zero means true. For
// example, a user whose uc_profile is 7 while no profile record has id 7 gets NoProfile, which
// matches the "(Tanpa Profil)" entry. An unknown login also gives NoProfile.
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

// The kode is each item's data, so findData(user->unit) chooses a user's unit. The tooltip shows
// "kode - nama".
void TFMapingUserUnit::loadUnits()
{
    d->filling = true;
    d->unitBox->clear();
    d->unitNames.clear();
    DbQuery units(RequireKoneksi(), UnitsSql);
    for (units.open(); !units.eof(); units.next()) {
        const QString kode = units.value(QStringLiteral("kode")).toString();
        const QString nama = units.value(QStringLiteral("nama")).toString();
        d->unitNames.insert(kode, nama);
        d->unitBox->addItem(nama, kode);
        d->unitBox->setItemData(d->unitBox->count() - 1, kode + QStringLiteral(" - ") + nama, Qt::ToolTipRole);
    }
    d->filling = false;
}

void TFMapingUserUnit::showProfileUsers()
{
    // Must run before users is cleared, because writePendingUser writes through users[shownUser].
    // A failed save is reported inside that call, and the list is read again regardless.
    writePendingUser();
    d->users.clear();
    d->shownUser = -1;
    if (d->profileBox->currentIndex() >= 0) {
        const int profile = d->profileBox->currentData().toInt();
        QString sql = QStringLiteral("select id, uc_profile, uid, nama_depan, unit, kons_akses from sys_user "
                                     "where uc_type_rec = 'U' and uid <> 'Admin' and ")
            + (profile == NoProfile ? WithoutProfileCondition : QStringLiteral("uc_profile = :profile"));
        if (!d->loginFilter.isEmpty())
            sql += QStringLiteral(" and uid = :login");
        DbQuery users(RequireKoneksi(), sql + QStringLiteral(" order by uid asc"));
        // The parameters are bound only when the query text contains them.
        if (profile != NoProfile)
            users.bind(QStringLiteral("profile"), profile);
        if (!d->loginFilter.isEmpty())
            users.bind(QStringLiteral("login"), d->loginFilter);
        for (users.open(); !users.eof(); users.next())
            d->users.append({users.value(QStringLiteral("id")).toInt(), users.value(QStringLiteral("uid")).toString(),
                             users.value(QStringLiteral("nama_depan")).toString(),
                             users.value(QStringLiteral("unit")).toString(),
                             users.value(QStringLiteral("kons_akses")).toString()});
    }
    d->filling = true;
    d->userBox->clear();
    for (const UserRow &user : d->users)
        d->userBox->addItem(user.namaDepan.isEmpty() ? user.uid : user.uid + QStringLiteral(" - ") + user.namaDepan);
    // Entry i of the user box is users[i], which showUser relies on when it takes the box index as
    // shownUser.
    d->userBox->setCurrentIndex(d->users.isEmpty() ? -1 : 0);
    d->filling = false;
    // Called by hand because filling kept the box's signal from doing it.
    showUser();
}

void TFMapingUserUnit::showUser()
{
    // The previous user's pending changes are saved before shownUser moves to the new one.
    writePendingUser();
    d->shownUser = d->userBox->currentIndex();
    const UserRow *user = currentUser();
    d->filling = true;
    // A unit that is missing from the box, or an empty one, gives index -1 and a blank box.
    d->unitBox->setCurrentIndex(user ? d->unitBox->findData(user->unit) : -1);
    d->konsBox->setCurrentIndex(user ? d->konsBox->findData(user->konsAkses) : -1);
    d->unitBox->setEnabled(user != nullptr);
    d->konsBox->setEnabled(user != nullptr);
    d->filling = false;
    // Cleared after the boxes are set, so a new user starts with nothing to save.
    d->userChanged = false;
    readAccess();
}

const TFMapingUserUnit::UserRow *TFMapingUserUnit::currentUser() const
{
    // A stale index or -1 gives null, and the callers treat null as no user shown.
    return d->shownUser >= 0 && d->shownUser < d->users.size() ? &d->users.at(d->shownUser) : nullptr;
}

QString TFMapingUserUnit::shownLogin() const
{
    const UserRow *user = currentUser();
    return user ? user->uid : QString();
}

void TFMapingUserUnit::readAccess()
{
    // Clears the ticks so that the ticks of the previous user's rows are not carried over to the
    // next list.
    d->grid->clearSelection();
    d->access->setQuery(RequireKoneksi(),
                        QStringLiteral("select id, uid, unit from ref_unit_user where uid = :uid order by id asc"));
    d->access->bind(QStringLiteral("uid"), shownLogin());
    d->access->open();
}

// Returns true when there is nothing to save. userChanged is cleared before the save, so a failed
// save is not tried again at the next switch.
bool TFMapingUserUnit::writePendingUser()
{
    if (!d->userChanged || !currentUser())
        return true;
    d->userChanged = false;
    UserRow &user = d->users[d->shownUser];
    // A blank box keeps the stored value instead of writing an empty one.
    const QString unit = d->unitBox->currentIndex() >= 0 ? d->unitBox->currentData().toString() : user.unit;
    const QString kons = d->konsBox->currentIndex() >= 0 ? d->konsBox->currentData().toString() : user.konsAkses;
    // Over the settings as this dialog read them: a user another administrator changed
    // or deleted meanwhile keeps what he was given.
    const UserUnitSettingsRecord settings{user.id, user.uid, user.unit, user.konsAkses, unit, kons};
    CountedSave save;
    const bool saved = save.runWhole([&] { WriteUserUnitSettings(save, settings); });
    if (!saved) {
        save.showFailure();
        // Reloads the row from the database so the stored values match what another administrator
        // saved. The dialog stays open and nothing is rolled back in memory.
        readUserAgain(user);
        return false;
    }
    // Memory is updated only after a successful save, so the next save compares with what the
    // database really holds.
    user.unit = unit;
    user.konsAkses = kons;
    return true;
}

void TFMapingUserUnit::readUserAgain(UserRow &user)
{
    DbQuery row(RequireKoneksi(), QStringLiteral("select uid, unit, kons_akses from sys_user where id = :id"));
    row.bind(QStringLiteral("id"), user.id);
    row.open();
    // A row that has been deleted keeps the values already in memory.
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
        d->userBox->setFocus();
        return;
    }
    // Only the first picked code is added, even if the picker returns more.
    QStringList chosen;
    if (!SelectKodeName(UnitsSql, {QStringLiteral("kode"), QStringLiteral("nama")},
                        {QStringLiteral("Kode"), QStringLiteral("Unit Kerja")},
                        {QStringLiteral("kode"), QStringLiteral("nama")}, {QStringLiteral("kode")}, {90, 300}, chosen,
                        440, 300, QStringLiteral("Tambah akses unit kerja ke: ") + user->uid, {}, {}, this)
        || chosen.isEmpty())
        return;
    CountedSave save;
    qint64 newId = 0;
    if (!save.runWhole([&] { newId = WriteUnitAccessAdd(save, user->uid, chosen.first()); })) {
        ShowError(QStringLiteral("Gagal menambah unit kerja."));
        return;
    }
    // The list is read again, and the cursor moves to the row the write created.
    readAccess();
    d->access->locate(QStringLiteral("id"), newId);
}

// rows are indexes into the access data set as it is shown now. Each becomes an id, uid and unit
// for the removal check. The list is read again whether or not the delete went through.
void TFMapingUserUnit::deleteAccessRows(const QList<int> &rows)
{
    // Together, and only rows still as the list shows them: an access another
    // administrator changed or removed meanwhile stops the delete, nothing is removed.
    const int idField = d->access->fieldIndex(QStringLiteral("id"));
    const int uidField = d->access->fieldIndex(QStringLiteral("uid"));
    const int unitField = d->access->fieldIndex(QStringLiteral("unit"));
    QList<UnitAccessRow> removed;
    for (int row : rows)
        removed.append({d->access->valueAt(row, idField).toLongLong(), d->access->valueAt(row, uidField).toString(),
                        d->access->valueAt(row, unitField).toString()});
    CountedSave save;
    const bool saved = save.runWhole([&] { WriteUnitAccessRemoval(save, removed); });
    if (!saved)
        save.showFailure();
    readAccess();
}

void TFMapingUserUnit::deleteSelectedClicked()
{
    if (d->access->isEmpty())
        return;
    const QList<Bookmark> ticked = d->grid->selectedBookmarks();
    if (ticked.isEmpty()) {
        ShowInformasi(
            QStringLiteral("Pilih dulu unit kerja yang akan dihapus dari daftar akses.\rGunakan tanda centang."));
        return;
    }
    if (ShowKonfirmasi(QStringLiteral("Hapus akses ke semua unit kerja yang dipilih?")) != mrYa)
        return;
    QList<int> rows;
    for (const Bookmark &bookmark : ticked) {
        const int row = d->access->rowOf(bookmark);
        // A ticked bookmark whose row is no longer in the data set is skipped.
        if (row >= 0)
            rows.append(row);
    }
    deleteAccessRows(rows);
}

void TFMapingUserUnit::deleteAllClicked()
{
    if (d->access->isEmpty())
        return;
    if (ShowKonfirmasi(QStringLiteral("Hapus akses ke semua unit kerja yang ada di daftar?")) != mrYa)
        return;
    QList<int> rows;
    // Every row that the list shows, which are all access rows of the shown user.
    for (int row = 0; row < d->access->rowCount(); ++row)
        rows.append(row);
    deleteAccessRows(rows);
}

void TFMapingUserUnit::okClicked()
{
    if (!writePendingUser()) {
        // writePendingUser has already read the row again, so this shows the stored settings and
        // leaves nothing pending.
        showUser();  // the settings as they now stand; the dialog stays open
        return;
    }
    done(TagAccepted);
}

void ShowMapingUserUnit(int profileId, const QString &login, QWidget *parent)
{
    TFMapingUserUnit dialog(parent);
    // A DbError from loading or from the modal run is shown in its own message. Errors of other
    // kinds are not caught here.
    try {
        dialog.load(profileId, login);
        ExecModal(dialog);
    } catch (const DbError &error) {
        ShowErrorOf(error);
    }
}
