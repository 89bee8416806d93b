/*
 * A journal entry window that adds a counterparty name edit under the voucher row and limits its
 * journal types by a filter. The constructor builds the edit and starts a blank entry; newEntry
 * empties the name before the shared reset, and addChecks adds the name check to the shared ones.
 * OpenJurnalNonRutin creates the window, sets its filter and captions, and registers it.
 */
#include "accounting/u_jurnal_non_rutin.h"

#include "core/controls/buttoned_edit.h"
#include "core/forms/validation_list.h"
#include "core/main_frame.h"
#include "platform/widgets/action_boundary.h"

#include <QLabel>

TFJurnalNonRutin::TFJurnalNonRutin(QWidget *parent)
    : JournalEntryWindow(parent)
{
    setObjectName(QStringLiteral("FJurnalNonRutin"));
    setWindowTitle(QStringLiteral("Jasa Listrik/Air/Telepon"));  // the opener gives the caption

    m_target = new TButtonedEdit(this);
    m_target->setObjectName(QStringLiteral("eTarget"));
    m_target->setMaxLength(100);
    m_target->SetACEnabled(false);
    m_targetLabel = insertHeaderRow(VoucherRow, QStringLiteral("&Penerima"), m_target);
    m_targetLabel->setObjectName(QStringLiteral("LbTarget"));
    setUnbalancedMessage(QStringLiteral("Jumlah Debet/Kredit belum balance."));

    RunAction([this] { newEntry(); });
}

void TFJurnalNonRutin::setTargetCaption(const QString &caption)
{
    m_targetLabel->setText(caption);
}

void TFJurnalNonRutin::newEntry()
{
    // Emptied first, so each new entry starts without a name.
    m_target->Clear();
    JournalEntryWindow::newEntry();
}

void TFJurnalNonRutin::addChecks(ValidationList &checks)
{
    checks.addRequired(m_target, QStringLiteral("Nama pemesan masih kosong."));
    addVoucherCheck(checks);
    addTypeChosenCheck(checks);
    addBalanceCheck(checks);
    addLinesCheck(checks);
    addEntryChecks(checks);
}

TFJurnalNonRutin *OpenJurnalNonRutin(const QString &filterJenis, const QString &caption, const QString &targetCaption)
{
    auto *window = new TFJurnalNonRutin;
    window->setTypeFilter(filterJenis);
    window->setWindowTitle(caption);
    // An empty caption leaves the constructor's "&Penerima".
    if (!targetCaption.isEmpty())
        window->setTargetCaption(targetCaption);
    RegisterChild(window);
    return window;
}
