/*
 * A fixed-size floating panel "Ringkasan" over the main window, showing cash, bank and profit-loss
 * totals and a deposit list for the current unit. startRefresh reads at once and starts the timer,
 * stopRefresh stops it, and the timer reads only while the panel is visible. Every read goes
 * through m_guard in refreshGuarded: the timer passes Errors::Once, while the menu, startRefresh
 * and callBack pass Always. refreshSaldo skips the read when the connection, unit, day and stamp
 * equal those last shown, so a tick with nothing changed costs only the stamp query.
 */
#include "app/summary_panel.h"

#include "core/records/number_format.h"
#include "core/records/saldo_ringkasan.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "session/session_state.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The panel is created at this fixed size and never resizes.
constexpr QSize kPanelSize(290, 160);

QLineEdit *figureEdit(const char *name, QWidget *parent)
{
    // Each figure shows "-" until the first read fills it.
    auto *edit = new QLineEdit(QStringLiteral("-"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

// A bar at the bottom of the button, as on a window's own minimise button.
QIcon minimizeIcon(const QColor &colour)
{
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // An 8 by 2 bar near the bottom of the 12 by 12 icon.
    painter.fillRect(QRect(2, 8, 8, 2), colour);
    return QIcon(picture);
}

}  // namespace

SummaryPanel::SummaryPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("NavRight"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(kPanelSize);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmRefresh"));
    QAction *refresh = m_menu->addAction(QStringLiteral("Refresh"));
    connect(refresh, &QAction::triggered, this, [this] { refreshGuarded(RefreshGuard::Errors::Always); });

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcRingkasan"));
    m_pages->addTab(buildSaldoPage(), QStringLiteral("Saldo Umum"));
    m_pages->addTab(buildDepositPage(), QStringLiteral("Deposit"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(buildCaption());
    layout->addWidget(m_pages, 1);

    m_timer.setObjectName(QStringLiteral("tmrRefreshSaldo"));
    m_timer.setInterval(RefreshMilliseconds);
    // The timer keeps running while the panel is hidden; its ticks do nothing then.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (isVisible())
            refreshGuarded(RefreshGuard::Errors::Once);
    });

    hide();
    // The parent must not be null, because its resizes move the panel through eventFilter.
    parent->installEventFilter(this);
}

// The caption "Ringkasan" with the one minimise button, which hides the panel.
QWidget *SummaryPanel::buildCaption()
{
    auto *caption = new QWidget(this);
    caption->setObjectName(QStringLiteral("captionBar"));
    caption->setAutoFillBackground(true);
    QPalette colours = caption->palette();
    // The caption takes the highlight colours, and the minimise icon is drawn in the highlighted
    // text colour so that it shows against them.
    colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::HighlightedText));
    caption->setPalette(colours);

    auto *title = new QLabel(QStringLiteral("Ringkasan"), caption);
    title->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    m_minimize = new QToolButton(caption);
    m_minimize->setObjectName(QStringLiteral("btnMinimize"));
    m_minimize->setIcon(minimizeIcon(colours.color(QPalette::HighlightedText)));
    m_minimize->setAccessibleName(QStringLiteral("Minimize"));
    m_minimize->setAutoRaise(true);
    m_minimize->setIconSize(QSize(12, 12));
    connect(m_minimize, &QToolButton::clicked, this, &QWidget::hide);

    auto *layout = new QHBoxLayout(caption);
    layout->setContentsMargins(6, 1, 1, 1);
    layout->addWidget(title, 1);
    layout->addWidget(m_minimize);
    return caption;
}

QWidget *SummaryPanel::buildSaldoPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsSaldoUmum"));
    m_kas = figureEdit("eKas", page);
    m_bank = figureEdit("eBank", page);
    m_labaRugi = figureEdit("eLR", page);
    auto *layout = new QFormLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    const std::pair<const char *, QLineEdit *> rows[] = {{"Kas", m_kas}, {"Bank", m_bank}, {"L (R)", m_labaRugi}};
    for (const auto &[text, edit] : rows) {
        auto *label = new QLabel(QString::fromLatin1(text), page);
        label->setBuddy(edit);
        layout->addRow(label, edit);
        // Each figure offers the same "Refresh" menu on a right click.
        attachMenu(edit);
    }
    return page;
}

// A plain list of the deposit accounts and their balances: no titles, no row marks, no
// lines, no searching or sorting.
QWidget *SummaryPanel::buildDepositPage()
{
    m_deposit = new DataSet(this);
    m_deposit->setObjectName(QStringLiteral("QSaldoDeposit"));
    m_depositGrid = new DataGrid(this);
    m_depositGrid->setObjectName(QStringLiteral("GDeposit"));
    m_depositGrid->setSearchPanelEnabled(false);
    m_depositGrid->setSortMarkersEnabled(false);
    m_depositGrid->addColumn({.field = QStringLiteral("rekening"), .title = QStringLiteral("Rekening"), .width = 170});
    m_depositGrid->addColumn({.field = QStringLiteral("saldo"),
                              .title = QStringLiteral("Saldo"),
                              .format = ColumnFormat::Money,
                              .width = 90,
                              .cellText = [](const DataSet &data, int row) {
                                  // The money text is built here for each cell, looking up the
                                  // "saldo" field by its name.
                                  return FormatMoney(
                                      data.valueAt(row, data.requireField(QStringLiteral("saldo"))).toDouble());
                              }});
    m_depositGrid->setDataSet(m_deposit);
    QTableView *view = m_depositGrid->view();
    view->horizontalHeader()->hide();
    // With the header hidden, the last column still stretches, so the balances fill the panel's
    // width.
    view->horizontalHeader()->setStretchLastSection(true);
    view->setShowGrid(false);
    // The grid shares m_menu, so a right click on the list offers the same "Refresh".
    m_depositGrid->setPopupMenu(m_menu);
    return m_depositGrid;
}

// The pop-up menu with "Refresh" on a field, in place of its own edit menu (the grid
// offers it as its pop-up menu).
void SummaryPanel::attachMenu(QWidget *widget)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint &at) { m_menu->popup(widget->mapToGlobal(at)); });
}

void SummaryPanel::refreshSaldo()
{
    DbConnection &connection = RequireKoneksi();
    const QString unit = CurrentUnit().kode;
    const QDate today = QDate::currentDate();
    // The stamp is read before the figures: a change that comes in between shows in the
    // figures now and in the stamp at the next refresh, which then reads them again.
    ReadFor readFor{&connection, unit, today, ReadSaldoRingkasanStamp(connection, unit)};
    // For example, a timer tick on the same day with an unchanged stamp returns here without
    // reading. After midnight the date differs, so the figures are read again.
    if (m_shown == readFor && m_deposit->isActive())
        return;
    // m_shown is cleared before reading, so if a read fails the next refresh reads again instead
    // of skipping.
    m_shown.reset();
    ++m_figureReads;
    // The figures cover the start of the year given by CalendarYearStart up to today.
    const SaldoRingkasan figures = ReadSaldoRingkasan(connection, unit, CalendarYearStart(today), today);
    m_kas->setText(FormatMoney(figures.kas));
    m_bank->setText(FormatMoney(figures.bank));
    m_labaRugi->setText(FormatMoney(figures.labaRugi));
    refreshDeposit(connection, unit);
    // The key is stored only after every read has succeeded.
    m_shown = std::move(readFor);
}

// Always for the current unit: after a log off and a login to another unit the list
// shows the new unit's deposits.
void SummaryPanel::refreshDeposit(DbConnection &connection, const QString &unit)
{
    // The query is set up again only when the connection changes; for the same connection only the
    // unit is bound again.
    if (m_depositConnection != &connection) {
        m_deposit->close();
        m_deposit->setQuery(connection, SaldoDepositSql());
        m_depositConnection = &connection;
    }
    m_deposit->bind(QStringLiteral("kdunit"), unit);
    // An open list is refreshed with the new binding; a closed one, the first time or after a new
    // connection, is opened.
    if (m_deposit->isActive())
        m_deposit->refresh();
    else
        m_deposit->open();
}

bool SummaryPanel::refreshGuarded(RefreshGuard::Errors errors)
{
    return m_guard.run([this] { refreshSaldo(); }, errors);
}

void SummaryPanel::startRefresh()
{
    // The first read happens at once, not one interval later.
    refreshGuarded(RefreshGuard::Errors::Always);
    m_timer.start();
}

void SummaryPanel::stopRefresh()
{
    m_timer.stop();
}

void SummaryPanel::callBack(const QPoint &topLeft)
{
    refreshGuarded(RefreshGuard::Errors::Always);
    move(topLeft);
    // Whatever page was shown before, the panel comes back on "Saldo Umum".
    m_pages->setCurrentIndex(0);
    show();
    // The panel is lowered in the parent's stacking order, so sibling widgets are drawn over it.
    lower();
}

// Anchored to the bottom edge: the main window's change of height moves the panel along.
bool SummaryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // The first resize has no valid old size and is skipped. For example, a window that grows
        // from 600 to 700 pixels high moves the panel 100 pixels down.
        if (resize->oldSize().isValid())
            move(x(), y() + resize->size().height() - resize->oldSize().height());
    }
    // The event is passed on in every case, so the parent still handles its own resize.
    return QFrame::eventFilter(watched, event);
}
