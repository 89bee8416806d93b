/*
 * Lists the work units a login may open and lets the user pick one. ReadAccessibleUnits fetches
 * them from the database. TFPilihCabang keeps that list in m_units and shows it in a three-column
 * table in the same order, so a table row index is also an index into m_units. Moving the current
 * row refreshes the detail fields. Pilih, Tutup and Escape set m_tag, which PilihCabang reads
 * after the modal run to decide whether selectedKode is the choice.
 */
#include "session/u_pilih_cabang.h"

#include "core/messages.h"
#include "core/records/sql_utils.h"
#include "platform/widgets/modal_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit *readOnlyEdit(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

// Calls the stored procedure with the login bound as :login and reads each row's columns by name,
// keeping the database's order.
QList<AccessibleUnit> ReadAccessibleUnits(const QString &login)
{
    DbQuery q(RequireKoneksi(), QStringLiteral("call gen_accessible_unit(:login)"));
    q.bind(QStringLiteral("login"), login);
    QList<AccessibleUnit> units;
    for (q.open(); !q.eof(); q.next()) {
        units.append(
            AccessibleUnit{q.value(QStringLiteral("kode")).toString(), q.value(QStringLiteral("nama")).toString(),
                           q.value(QStringLiteral("kota")).toString(), q.value(QStringLiteral("alamat")).toString(),
                           q.value(QStringLiteral("telepon")).toString(), q.value(QStringLiteral("fax")).toString(),
                           q.value(QStringLiteral("email")).toString()});
    }
    return units;
}

// The list is filled and the detail group hidden before the signals are connected, so fillList
// must show the first row's details itself.
TFPilihCabang::TFPilihCabang(const QString &userName, const QList<AccessibleUnit> &units, QWidget *parent)
    : QDialog(parent)
    , m_units(units)
{
    setObjectName(QStringLiteral("FPilihCabang"));
    setWindowTitle(QStringLiteral("Pilih Kantor/Cabang"));
    setModal(true);
    buildWidgets();
    m_userEdit->setText(userName);
    fillList();
    detailToggled(false);

    connect(m_pilihButton, &QPushButton::clicked, this, &TFPilihCabang::pilihClicked);
    connect(m_tutupButton, &QPushButton::clicked, this, &TFPilihCabang::tutupClicked);
    // pilihClicked takes no arguments, so the clicked cell's row and column are dropped; it acts
    // on the current row.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &TFPilihCabang::pilihClicked);
    connect(m_list, &QTableWidget::currentCellChanged, this, &TFPilihCabang::showDetail);
    connect(m_detailBox, &QCheckBox::toggled, this, &TFPilihCabang::detailToggled);
    m_list->setFocus();
}

void TFPilihCabang::buildWidgets()
{
    m_userEdit = readOnlyEdit(QStringLiteral("edUser"));
    auto *greeting = new QHBoxLayout;
    auto *greetingLabel = new QLabel(QStringLiteral("Selamat Datang, "));
    greetingLabel->setBuddy(m_userEdit);
    greeting->addWidget(greetingLabel);
    greeting->addWidget(m_userEdit, 1);

    m_list = new QTableWidget(0, 3);
    m_list->setObjectName(QStringLiteral("gridUnit"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Kode"), QStringLiteral("Nama"), QStringLiteral("Kota")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false);  // a list of rows, moved by the arrows: Tab leaves it
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 200);
    m_list->setToolTip(QStringLiteral("Pilih unit kerja yang akan di dibuka.\nKlik Pilih untuk melanjutkan."));

    m_detailBox = new QCheckBox(QStringLiteral("Detail \u00BB"));
    m_detailBox->setObjectName(QStringLiteral("cbDetail"));
    m_detailBox->setToolTip(QStringLiteral("Tampilkan/Sembunyikan detail unit kerja."));
    m_pilihButton = new QPushButton(QStringLiteral("Pilih"));
    m_pilihButton->setObjectName(QStringLiteral("btnPilih"));
    // Default button: Enter in the dialog presses Pilih.
    m_pilihButton->setDefault(true);
    m_tutupButton = new QPushButton(QStringLiteral("Tutup"));
    m_tutupButton->setObjectName(QStringLiteral("btnTutup"));
    // Not auto-default, so Enter stays with Pilih even when Tutup has the focus.
    m_tutupButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_detailBox);
    buttons->addStretch(1);
    buttons->addWidget(m_pilihButton);
    buttons->addWidget(m_tutupButton);

    m_detailGroup = new QGroupBox(QStringLiteral("Detail"));
    m_detailGroup->setObjectName(QStringLiteral("gbDetail"));
    m_alamatEdit = readOnlyEdit(QStringLiteral("edAlamat"));
    m_teleponEdit = readOnlyEdit(QStringLiteral("edTelepon"));
    m_faxEdit = readOnlyEdit(QStringLiteral("edFax"));
    m_emailEdit = readOnlyEdit(QStringLiteral("edEmail"));
    auto *details = new QFormLayout(m_detailGroup);
    details->addRow(QStringLiteral("Alamat"), m_alamatEdit);
    details->addRow(QStringLiteral("Telepon"), m_teleponEdit);
    details->addRow(QStringLiteral("Fax."), m_faxEdit);
    details->addRow(QStringLiteral("Email"), m_emailEdit);

    auto *main = new QVBoxLayout(this);
    main->addLayout(greeting);
    main->addWidget(m_list, 1);
    main->addLayout(buttons);
    main->addWidget(m_detailGroup);
    // Only the width is fixed here; detailToggled fixes the height.
    setFixedWidth(420);
}

void TFPilihCabang::fillList()
{
    m_list->setRowCount(int(m_units.size()));
    for (int row = 0; row < m_units.size(); ++row) {
        const AccessibleUnit &unit = m_units[row];
        m_list->setItem(row, 0, new QTableWidgetItem(unit.kode));
        m_list->setItem(row, 1, new QTableWidgetItem(unit.nama));
        m_list->setItem(row, 2, new QTableWidgetItem(unit.kota));
    }
    // With units, the first row starts current so Pilih works without a click. With none, no row
    // is current and selectedKode is empty.
    if (!m_units.isEmpty())
        m_list->setCurrentCell(0, 0);
    // Called directly because currentCellChanged is not connected yet when the constructor fills
    // the list.
    showDetail();
}

void TFPilihCabang::showDetail()
{
    const int row = m_list->currentRow();
    // No current row gives an empty unit, which clears the four fields.
    const AccessibleUnit unit = row >= 0 && row < m_units.size() ? m_units[row] : AccessibleUnit();
    m_alamatEdit->setText(unit.alamat);
    m_teleponEdit->setText(unit.telepon);
    m_faxEdit->setText(unit.fax);
    m_emailEdit->setText(unit.email);
}

QString TFPilihCabang::selectedKode() const
{
    const int row = m_list->currentRow();
    return row >= 0 && row < m_units.size() ? m_units[row].kode : QString();
}

void TFPilihCabang::detailToggled(bool shown)
{
    m_detailGroup->setVisible(shown);
    // Fixed rather than minimum, so the window shrinks back when the details are hidden.
    setFixedHeight(shown ? PilihCabangDetailHeight : PilihCabangHeight);
}

void TFPilihCabang::pilihClicked()
{
    // Without units the dialog stays open with tag 2; only Tutup, Escape or the frame can close
    // it.
    if (m_units.isEmpty()) {
        ShowInformasi(QStringLiteral("Anda tidak memiliki akses ke unit manapun.\r"
                                     "Hubungi Admin untuk menentukan unit kerja Anda."));
        m_tag = 2;
        return;
    }
    m_tag = 1;
    done(1);
}

void TFPilihCabang::tutupClicked()
{
    if (ShowKonfirmasi(QStringLiteral("Tutup Aplikasi?")) == mrTidak)
        return;
    m_tag = 2;
    done(2);
}

void TFPilihCabang::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape, with a keypad flag allowed, asks to quit; QDialog's own Escape would
    // reject and close without asking. Other keys, and Escape with other modifiers, go to QDialog.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        tutupClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PilihCabang(QString &code, const QString &userName, const QString &login, QWidget *parent)
{
    TFPilihCabang picker(userName, ReadAccessibleUnits(login), parent);
    // The dialog's own result is not used; m_tag decides. A frame close therefore returns false,
    // with tag 7, or tag 2 after a Pilih with no units.
    ExecModal(picker);
    if (picker.tag() != 1)
        return false;
    // selectedKode is read after the modal run, while the picker still exists.
    code = picker.selectedKode();
    return true;
}
