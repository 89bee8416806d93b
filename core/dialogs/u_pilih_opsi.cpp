/*
 * Shows a modal list of options and reports the index picked. PilihOpsi builds the dialog, prepare
 * fills the list and selects the default, and after acceptance selectedIndex reads the selection,
 * not the current row.
 */
#include "core/dialogs/u_pilih_opsi.h"

#include <QListWidget>
#include <QPushButton>

TFPilihOpsi::TFPilihOpsi(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FPilihOpsi"));
    setWindowTitle(QStringLiteral("Pilih Opsi"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFPilihOpsi::okClicked);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);  // Enter
    m_batalButton = new QPushButton(QStringLiteral("Batal"), this);
    m_batalButton->setObjectName(QStringLiteral("btnBatal"));
    connect(m_okButton, &QPushButton::clicked, this, &TFPilihOpsi::okClicked);
    connect(m_batalButton, &QPushButton::clicked, this, &TFPilihOpsi::cancelClicked);

    layOut({m_list}, {}, {m_okButton, m_batalButton});
}

void TFPilihOpsi::prepare(const QString &caption, const QStringList &options, int defaultIndex)
{
    setWindowTitle(caption);
    // Cleared first, so a second prepare on the same dialog replaces the options instead of adding
    // to them.
    m_list->clear();
    m_list->addItems(options);
    // With three options, a default of 3 or -1 leaves no row selected, so OK then yields -1.
    if (defaultIndex >= 0 && defaultIndex < m_list->count())
        m_list->setCurrentRow(defaultIndex);
    else
        m_list->setCurrentRow(-1);
    m_list->setFocus();
}

int TFPilihOpsi::selectedIndex() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

int PilihOpsi(const QString &caption, const QStringList &options, int defaultIndex, QWidget *parent)
{
    TFPilihOpsi dialog(parent);
    dialog.prepare(caption, options, defaultIndex);
    // Cancel, Escape or any result other than TagAccepted gives -1 without reading the list.
    if (ExecModal(dialog) != TagAccepted)
        return -1;
    return dialog.selectedIndex();
}
