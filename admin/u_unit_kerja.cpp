/*
 * Builds the work unit list: a grid over sys_unit, read by a fixed query with no parameters, and a
 * hidden setup panel at its right that "Add" empties and shows. The constructor registers the list
 * actions, then the grid's columns and key field, and last moves the grid into a horizontal row
 * beside the panel. The panel's edits are kept in m_panelEdits in the order of PanelRows, and
 * clearPanel and addClicked work through that list. The chosen picture lives in m_panelLogo, and
 * showPanelLogo redraws the preview from it after every change.
 */
#include "admin/u_unit_kerja.h"

#include "core/controls/buttoned_edit.h"
#include "core/controls/u_dbgrideh_dac_helper.h"
#include "core/dialogs/u_select_image.h"
#include "core/main_frame.h"
#include "core/records/unit_kerja.h"
#include "platform/data/data_set.h"

#include <QAction>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The eight selected columns are the ones the grid shows; the panel's "tagline" and "prefix" rows
// have no column here. The order by kode lists the units by their code.
const QString UnitsSql =
    QStringLiteral("select kode, nama, kota, alamat, telepon, telepon2, fax, email from sys_unit order by kode asc");

// The panel's rows: caption, column, width of the column (0: no limit).
struct PanelRow
{
    const char *caption;
    const char *field;
    int size;
};

// The order of these ten rows sets both the order of the form and the order of m_panelEdits, so
// "Kode Unit" is the edit that addClicked focuses. A size of 0 leaves the edit's default length,
// and "Prefix Unit" with size 2 takes at most two characters.
const PanelRow PanelRows[] = {
    {"Kode Unit", "kode", TUnitKerja::KodeSize},
    {"Nama Unit/Cabang", "nama", TUnitKerja::NamaSize},
    {"Kota", "kota", TUnitKerja::KotaSize},
    {"Alamat", "alamat", TUnitKerja::AlamatSize},
    {"Email", "email", TUnitKerja::EmailSize},
    {"Telp. 1", "telepon", TUnitKerja::TeleponSize},
    {"Telp. 2", "telepon2", 45},
    {"Fax.", "fax", 45},
    {"Tagline/Slogan", "tagline", 0},
    {"Prefix Unit", "prefix", 2},
};

}  // namespace

TFUnitKerja::TFUnitKerja(QWidget *parent)
    : ListWindow(QStringLiteral("DBGridEh1"), parent)
{
    setObjectName(QStringLiteral("FUnitKerja"));
    setWindowTitle(QStringLiteral("Data Unit Kerja"));
    resize(820, 480);

    // Refresh comes first among the actions, and it is the only way the list gets filled.
    addRefreshAction();
    addListAction(QStringLiteral("acAdd"), QStringLiteral("Add"), QKeySequence(Qt::Key_Insert),
                  [this] { addClicked(); });
    // Units are set up with the database: these stand where the other lists have them,
    // switched off.
    struct Unused
    {
        const char *name;
        const char *text;
        QKeySequence key;
    };
    // Each of these four gets an empty handler and is disabled, so its key and its menu entry do
    // nothing.
    for (const Unused &unused : {Unused{"acEdit", "Edit", QKeySequence(Qt::Key_F2)},
                                 Unused{"acDelete", "Delete", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
                                 Unused{"acTopup", "Topup Saldo", QKeySequence(Qt::Key_F7)},
                                 Unused{"acPrint", "Print", QKeySequence(Qt::CTRL | Qt::Key_P)}})
        addListAction(QString::fromLatin1(unused.name), QString::fromLatin1(unused.text), unused.key, {})
            ->setEnabled(false);
    // The pop-up's "Find" opens the grid's search panel, as Ctrl+F does in the grid.
    addListAction(
        QStringLiteral("acFind"), QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { grid()->openSearchPanel(); }, PopupMenu);
    addSeparator();
    addCloseAction();

    // Each column's field must be a column of UnitsSql; the grid shows the columns in the order
    // they are added.
    grid()->addColumn({.field = QStringLiteral("kode"), .title = QStringLiteral("Kode"), .width = 50});
    grid()->addColumn({.field = QStringLiteral("nama"), .title = QStringLiteral("Nama Unit/Cabang"), .width = 200});
    grid()->addColumn({.field = QStringLiteral("kota"), .title = QStringLiteral("Kota"), .width = 110});
    grid()->addColumn({.field = QStringLiteral("alamat"), .title = QStringLiteral("Alamat"), .width = 220});
    grid()->addColumn({.field = QStringLiteral("telepon"), .title = QStringLiteral("Telepon 1"), .width = 100});
    grid()->addColumn({.field = QStringLiteral("telepon2"), .title = QStringLiteral("Telepon 2"), .width = 100});
    grid()->addColumn({.field = QStringLiteral("fax"), .title = QStringLiteral("Fax."), .width = 100});
    grid()->addColumn({.field = QStringLiteral("email"), .title = QStringLiteral("EMail"), .width = 160});
    setKeyFields({QStringLiteral("kode")});

    // The setup panel stands at the right of the list.
    auto *rows = static_cast<QVBoxLayout *>(layout());
    // The grid is taken out of the window's vertical layout before it goes into the new row, so it
    // is not laid out twice. The cast takes the window's layout to be a QVBoxLayout.
    rows->removeWidget(grid());
    auto *body = new QHBoxLayout;
    // A stretch of 1 gives the grid all the extra width, because the panel has a fixed width of
    // 320.
    body->addWidget(grid(), 1);
    body->addWidget(buildPanel());
    rows->addLayout(body, 1);
    // The list stays empty until "Refresh".
}

SqlCondition TFUnitKerja::listQuery() const
{
    // The same query with no bindings is used for every read.
    return {UnitsSql, {}};
}

QWidget *TFUnitKerja::buildPanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("pnlSetup"));
    // m_panel is stored as a QWidget, so it is cast back to the QFrame it was created as to set
    // its frame.
    static_cast<QFrame *>(m_panel)->setFrameShape(QFrame::StyledPanel);

    auto *title = new QLabel(QStringLiteral("<b>Setup Unit Kerja</b>"), m_panel);
    auto *closeButton = new QToolButton(m_panel);
    closeButton->setObjectName(QStringLiteral("btnClosePanel"));
    closeButton->setText(QStringLiteral("×"));
    closeButton->setAutoRaise(true);
    closeButton->setAccessibleName(QStringLiteral("Tutup Setup Unit Kerja"));
    closeButton->setToolTip(QStringLiteral("Tutup"));
    connect(closeButton, &QToolButton::clicked, this, &TFUnitKerja::closePanelClicked);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(title, 1);
    titleRow->addWidget(closeButton);

    auto *form = new QFormLayout;
    for (const PanelRow &row : PanelRows) {
        const QString field = QString::fromLatin1(row.field);
        // The "Kota" row has its lookup button, with no lookup behind it.
        QLineEdit *edit = field == QLatin1String("kota") ? new TButtonedEdit(m_panel) : new QLineEdit(m_panel);
        edit->setObjectName(field);
        if (row.size > 0)
            edit->setMaxLength(row.size);
        auto *label = new QLabel(QString::fromLatin1(row.caption), m_panel);
        label->setBuddy(edit);
        form->addRow(label, edit);
        m_panelEdits.append(edit);
        // The logo button gets its own row directly under the tagline row, and it is not added to
        // m_panelEdits, so clearPanel leaves it alone.
        if (field == QLatin1String("tagline")) {
            auto *logoButton = new QToolButton(m_panel);
            logoButton->setObjectName(QStringLiteral("btnLogo"));
            logoButton->setText(QStringLiteral("..."));
            logoButton->setAccessibleName(QStringLiteral("Pilih logo"));
            connect(logoButton, &QToolButton::clicked, this, &TFUnitKerja::logoClicked);
            auto *logoLabel = new QLabel(QStringLiteral("Logo (Bitmap)"), m_panel);
            logoLabel->setBuddy(logoButton);
            form->addRow(logoLabel, logoButton);
        }
    }

    // The preview is 120 by 120, and showPanelLogo scales the picture to 4 pixels less on each
    // side so that it fits inside the frame.
    m_panelLogoView = new QLabel(m_panel);
    m_panelLogoView->setObjectName(QStringLiteral("imgLogo"));
    m_panelLogoView->setFixedSize(120, 120);
    m_panelLogoView->setAlignment(Qt::AlignCenter);
    m_panelLogoView->setFrameShape(QFrame::StyledPanel);

    auto *layout = new QVBoxLayout(m_panel);
    layout->addLayout(titleRow);
    layout->addLayout(form);
    layout->addWidget(m_panelLogoView, 0, Qt::AlignHCenter);
    layout->addStretch();
    m_panel->setFixedWidth(320);
    // The panel stays hidden until addClicked shows it.
    m_panel->hide();
    return m_panel;
}

void TFUnitKerja::clearPanel()
{
    // Every edit in m_panelEdits is emptied, then the picture is dropped and the preview is
    // cleared through showPanelLogo.
    for (QLineEdit *edit : m_panelEdits)
        edit->clear();
    m_panelLogo = QImage();
    showPanelLogo();
}

void TFUnitKerja::addClicked()
{
    clearPanel();
    m_panel->show();
    // m_panelEdits is never empty here, because buildPanel adds one edit for each of the ten rows.
    m_panelEdits.first()->setFocus();
}

void TFUnitKerja::closePanelClicked()
{
    clearPanel();
    m_panel->hide();
}

void TFUnitKerja::logoClicked()
{
    // The preview is redrawn from m_panelLogo whatever the picture dialog did with it.
    SelectImage(m_panelLogo, this);
    showPanelLogo();
}

void TFUnitKerja::showPanelLogo()
{
    // A null image, after clearPanel or when no picture was taken, leaves an empty preview.
    if (m_panelLogo.isNull()) {
        m_panelLogoView->clear();
        return;
    }
    // For example, a 400 by 200 picture in the 116 by 116 area becomes 116 by 58.
    m_panelLogoView->setPixmap(QPixmap::fromImage(
        m_panelLogo.scaled(m_panelLogoView->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

TFUnitKerja *OpenUnitKerja()
{
    auto *window = OpenChild<TFUnitKerja>();
    // Inside an MDI sub-window the frame is maximised; otherwise the window itself is.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    else
        window->showMaximized();
    return window;
}
