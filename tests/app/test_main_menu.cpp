// The main window's menus, window bar, Quick Menu, header band and balloons, offscreen
// and without a database: the menu tree against the table of captions, the window bar's
// buttons, clicks and pop-up, "Close All", rights on the items, the administrator check,
// and a picture of the window with two child windows.
#include "admin/admin_menu.h"
#include "app/header_band.h"
#include "app/main_menu.h"
#include "app/umain.h"
#include "core/main_frame.h"
#include "core/menu_registry.h"
#include "core/records/unit_kerja.h"
#include "platform/login/rights.h"
#include "platform/widgets/balloon_hint.h"
#include "platform/widgets/window_bar.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

// A child form that notes when it is asked to close, and can refuse.
class TFCatatan : public QWidget
{
    Q_OBJECT
public:
    TFCatatan(QStringList *log, const QString &caption, bool refuses = false)
        : m_log(log)
        , m_refuses(refuses)
    {
        setWindowTitle(caption);
        resize(320, 180);
        auto *button = new QPushButton(QStringLiteral("Simpan"), this);
        button->setObjectName(QStringLiteral("btnSimpan"));
        button->setToolTip(QStringLiteral("Simpan catatan"));
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_log)
            *m_log << QStringLiteral("close ") + windowTitle();
        m_refuses ? event->ignore() : event->accept();
    }

private:
    QStringList *m_log;
    bool m_refuses;
};

TFCatatan *open(QStringList *log, const QString &caption, bool refuses = false)
{
    auto *form = new TFCatatan(log, caption, refuses);
    RegisterChild(form);
    return form;
}

QStringList buttonCaptions(const WindowBar *bar)
{
    QStringList captions;
    for (int i = 0; i < bar->count(); ++i)
        captions << bar->caption(i);
    return captions;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "depth|caption" for every item of the menu bar, in order, marking the hidden ones.
void walk(const QList<QAction *> &actions, int depth, QStringList &out)
{
    for (const QAction *action : actions) {
        if (action->isSeparator())
            continue;
        QString line = QString(depth * 2, u' ') + action->text();
        if (!action->isVisible())
            line += QStringLiteral(" [hidden]");
        out << line;
        if (action->menu())
            walk(action->menu()->actions(), depth + 1, out);
    }
}

}  // namespace

class TestMainMenu : public QObject
{
    Q_OBJECT
private slots:
    void menuTreeHasTheCaptionsInOrder()
    {
        TFMain window;
        QStringList tree;
        walk(window.menuBar()->actions(), 0, tree);
        const QStringList expected = {
            "System",
            "  Backup Data ",
            "  Restore Data ",
            "  Auto Backup...",
            "  Unit Kerja/Cabang...",
            "  Data User",
            "    Atur Grup User...",
            "    Atur User...",
            "    Akses Unit Kerja...",
            "  Ganti Password",
            "  Setting Koneksi",
            "  Log Off",
            "  Exit",
            "Data Referensi",
            "  Daftar Rekening",
            "  Variabel Sistem",
            "  Jenis Jurnal",
            "  Bank",
            "    Daftar Bank",
            "    Data Rekening Bank",
            "    Daftar Bank Pada Invoice",
            "  Data Supplier",
            "  Data Customer",
            "  Default Jatuh Tempo",
            "Tiket",
            "  Tiket Pesawat",
            "  Cancel && Refund...",
            "  Topup Saldo...",
            "  Web Viewer",
            "  Tiket PELNI",
            "Transaksi",
            "  Operasional",
            "    Biaya Jasa Listrik, PDAM, Telepon",
            "    Biaya Gaji && Tunjangan",
            "    Biaya ATK && Persediaan",
            "  Piutang",
            "  Pajak",
            "  Aset",
            "  Jurnal Umum",
            "  Transaksi Pendapatan Lainnya",
            "  Koreksi Saldo",
            "Konsolidasi",
            "  Sinkronisasi Chart Of Account",
            "  Transfer Saldo",
            "  Transfer Transaksi",
            "Laporan",
            "  Data Hutang",
            "  Data Piutang",
            "  Buku Besar",
            "  Daftar Jurnal",
            "  Neraca Saldo",
            "  Laba (Rugi)",
            "  Neraca",
        };
        QCOMPARE(tree, expected);
        // The hidden item keeps its action, in no menu.
        QAction *hidden = MenuAction(&window, QStringLiteral("JurnalTiket1"));
        QVERIFY(hidden);
        QVERIFY(!hidden->isVisible());
        QVERIFY(hidden->associatedObjects().isEmpty());
    }

    // An item that opens a subsystem's window is enabled exactly when the subsystem
    // registered what it opens; every registered name is an item of the tree.
    void pendingItemsFollowTheRegistry()
    {
        TFMain window;
        for (const MainMenuItem &item : MainMenuItems()) {
            if (item.state == MenuItemState::Hidden)
                continue;  // a hidden action is never enabled
            QAction *action = MenuAction(&window, item.name);
            const bool expected = item.state != MenuItemState::Pending || HasMenuHandler(item.name);
            QVERIFY2(action->isEnabled() == expected, qPrintable(item.name));
        }
        for (const QString &name : RegisteredMenuItems())
            QVERIFY2(MenuAction(&window, name), qPrintable(name));
        QVERIFY(HasMenuHandler(QStringLiteral("UnitKerjaCabang1")));
    }

    void everyItemHasItsOwnNameAndNoShortcut()
    {
        TFMain window;
        QSet<QString> names;
        for (const MainMenuItem &item : MainMenuItems()) {
            QAction *action = MenuAction(&window, item.name);
            QVERIFY2(action, qPrintable(item.name));
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(item.name));
            QVERIFY2(!names.contains(item.name), qPrintable(item.name));
            names.insert(item.name);
        }
        QCOMPARE(MenuAction(&window, QStringLiteral("ransaksi1"))->text(), QStringLiteral("Transaksi"));
    }

    void quickMenu()
    {
        TFMain window;
        QToolButton *button = NamedChild<QToolButton>(window, "btnQuickMenu");
        QCOMPARE(button->text(), QStringLiteral("Quick Menu"));
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        QStringList captions;
        for (const QAction *action : button->menu()->actions())
            captions << action->text();
        QCOMPARE(captions, (QStringList{"Lock Screen", "Log Off", "Shutdown Komputer", "Exit"}));
        // The drop-down shares the menu's items, so one right governs both.
        QCOMPARE(button->menu()->actions()[1], MenuAction(&window, QStringLiteral("LogOff1")));
        QCOMPARE(button->menu()->actions()[3], MenuAction(&window, QStringLiteral("Exit1")));
    }

    void itemWithoutRightIsDisabledButVisible()
    {
        TFMain window;
        // An item whose window the program does not have yet, if one is left.
        QString unbuilt;
        for (const MainMenuItem &item : MainMenuItems())
            if (item.state == MenuItemState::Pending && !HasMenuHandler(item.name)) {
                unbuilt = item.name;
                break;
            }
        ApplyRights(&window, UserRights(QSet<QString>{"System1", "Exit1", unbuilt}));
        QAction *logOff = MenuAction(&window, QStringLiteral("LogOff1"));
        QVERIFY(!logOff->isEnabled());
        QVERIFY(logOff->isVisible());
        QVERIFY(MenuAction(&window, QStringLiteral("Exit1"))->isEnabled());
        QVERIFY(!MenuAction(&window, QStringLiteral("LockScreen1"))->isEnabled());
        // A right does not enable an item whose window the program does not have.
        if (!unbuilt.isEmpty())
            QVERIFY(!MenuAction(&window, unbuilt)->isEnabled());

        ApplyRights(&window, UserRights::everything());
        QVERIFY(logOff->isEnabled());
        if (!unbuilt.isEmpty())
            QVERIFY(!MenuAction(&window, unbuilt)->isEnabled());
        // The window bar's pop-up is not a function: rights do not reach it.
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("CloseAll1")));
    }

    void administratorLogin_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("administrator");
        QTest::newRow("Admin") << "Admin" << true;
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("ADMIN") << "ADMIN" << true;
        QTest::newRow("administrator") << "administrator" << false;
        QTest::newRow("adm") << "adm" << false;
        QTest::newRow("admin with a space") << "admin " << false;
        QTest::newRow("empty") << "" << false;
    }
    void administratorLogin()
    {
        QFETCH(QString, login);
        QFETCH(bool, administrator);
        QCOMPARE(IsAdministratorLogin(login), administrator);
    }

    void unitKerjaForAnotherLoginIsRefused()
    {
        ScriptedAnswerer answers;
        TFMain window;  // nobody logged in: the login is empty
        MenuHandlerFor(QStringLiteral("UnitKerjaCabang1"))(&window);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, QStringLiteral("Hanya Administrator yang memiliki akses ke menu ini."));
        QVERIFY(NamedChild<QMdiArea>(window, "workArea")->subWindowList().isEmpty());
    }

    void twoChildrenGiveTwoButtons()
    {
        TFMain window;
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TFCatatan *first = open(nullptr, QStringLiteral("Pembayaran Gaji & Tunjangan"));
        TFCatatan *second = open(nullptr, QStringLiteral("Pembayaran Gaji & Tunjangan"));
        WindowBar *bar = NamedChild<WindowBar>(window, "windowBar");
        QCOMPARE(buttonCaptions(bar), (QStringList{"Pembayaran Gaji & Tunjangan", "Pembayaran Gaji & Tunjangan"}));
        // A long caption widens its button to read whole; a short one keeps the least width.
        QCOMPARE(bar->tabSizeHint(0).height(), 22);
        QVERIFY(bar->tabSizeHint(0).width() > 100);
        QVERIFY(bar->tabSizeHint(0).width()
                >= bar->fontMetrics().horizontalAdvance(QStringLiteral("Pembayaran Gaji & Tunjangan")));
        QVERIFY(bar->tabRect(0).width() >= bar->tabSizeHint(0).width());
        QCOMPARE(bar->currentIndex(), 1);  // the new button is the selected one
        // Two windows of one class keep names of their own.
        QCOMPARE(first->objectName(), QStringLiteral("FCatatan"));
        QCOMPARE(second->objectName(), QStringLiteral("FCatatan_1"));

        // The caption stays as it was at registration.
        second->setWindowTitle(QStringLiteral("Lain"));
        QCOMPARE(bar->caption(1), QStringLiteral("Pembayaran Gaji & Tunjangan"));
        // The "&" of the caption is shown as it stands, not taken for a mnemonic.
        QCOMPARE(bar->tabText(1), QStringLiteral("Pembayaran Gaji && Tunjangan"));

        // A click on the first button activates its window.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->activeSubWindow(), bar->childAt(0));
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->activeSubWindow()->widget(), first);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->activeSubWindow()->widget(), second);

        // Closing a window takes its button away.
        QVERIFY(first->parentWidget()->close());
        flushDeletes();
        QCOMPARE(bar->count(), 1);
        QCOMPARE(bar->childAt(0)->widget(), second);
    }

    // A new child window opens maximised over a maximised one (never a window without its
    // title bar at its own size), otherwise whole inside the work area, fitted to it when
    // taller or wider; each reports itself shown to a screen reader.
    void childWindowsLieWholeInTheWorkArea()
    {
        TFMain window;
        window.resize(1000, 620);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The work area as it is now (the window bar takes its height with the first button).
        auto area = [&window] { return NamedChild<QMdiArea>(window, "workArea")->viewport()->rect(); };
        auto subOf = [](QWidget *child) { return qobject_cast<QMdiSubWindow *>(child->parentWidget()); };
        auto reportsShown = [](QWidget *widget) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
            return iface && !iface->state().invisible && !iface->state().offscreen;
        };

        // Many windows, one after another: every one lies whole inside.
        QList<QWidget *> opened;
        for (int i = 0; i < 8; ++i) {
            auto *child = new QWidget;
            child->setWindowTitle(QStringLiteral("Jendela %1").arg(i));
            child->resize(600, 400);
            RegisterChild(child);
            opened << child;
            QCoreApplication::processEvents();
            QVERIFY2(area().contains(subOf(child)->geometry()), qPrintable(child->windowTitle()));
            QVERIFY(reportsShown(subOf(child)));
            QVERIFY(!subOf(child)->isMaximized());
        }
        // Taller and wider than the work area: fitted into it.
        auto *tall = new QWidget;
        tall->resize(area().width() + 300, area().height() + 200);
        RegisterChild(tall);
        QCoreApplication::processEvents();
        QVERIFY(area().contains(subOf(tall)->geometry()));
        QVERIFY(reportsShown(subOf(tall)));
        QVERIFY(window.closeAllChildren());
        flushDeletes();

        // Over a maximised window: maximised to the work area, and its own size kept for
        // when it is restored.
        TFCatatan *first = open(nullptr, QStringLiteral("Daftar Bank"));
        subOf(first)->showMaximized();
        TFCatatan *second = open(nullptr, QStringLiteral("Setup Rekening Bank"));
        QCoreApplication::processEvents();
        QVERIFY(subOf(second)->isMaximized());
        QCOMPARE(subOf(second)->geometry(), area());
        QCOMPARE(second->size(), area().size());
        QVERIFY(reportsShown(subOf(second)));
        QVERIFY(subOf(first)->isMaximized());  // the one below keeps its state
        subOf(second)->showNormal();
        QCOMPARE(second->size(), QSize(320, 180));
        QVERIFY(area().contains(subOf(second)->geometry()));

        // A window of a fixed size cannot fill the work area: it opens at its size, whole,
        // with its title bar.
        subOf(second)->close();
        flushDeletes();
        auto *fixed = new QWidget;
        fixed->setFixedSize(300, 200);
        RegisterChild(fixed);
        QCoreApplication::processEvents();
        QVERIFY(!subOf(fixed)->isMaximized());
        QCOMPARE(fixed->size(), QSize(300, 200));
        QVERIFY(area().contains(subOf(fixed)->geometry()));
        QVERIFY(reportsShown(subOf(fixed)));
        QVERIFY(window.closeAllChildren());
        flushDeletes();
    }

    void popupActsOnThePressedButton()
    {
        ScriptedAnswerer answers;
        TFMain window;
        window.resize(900, 600);
        window.show();
        WindowBar *bar = NamedChild<WindowBar>(window, "windowBar");
        QVERIFY(!bar->showPopupAt(QPoint(5, 5)));  // an empty bar has no pop-up
        QVERIFY(!bar->popupMenu());

        TFCatatan *first = open(nullptr, QStringLiteral("Satu"));
        open(nullptr, QStringLiteral("Dua"));
        QVERIFY(bar->showPopupAt(bar->tabRect(0).center()));
        QMenu *popup = bar->popupMenu();
        popup->hide();
        QStringList captions;
        for (const QAction *action : popup->actions())
            captions << action->text();
        QCOMPARE(captions,
                 (QStringList{"Activate", "Restore", "Minimize", "Maximize", "Minimize All", "Close All", "Close"}));
        QCOMPARE(popup->defaultAction()->text(), QStringLiteral("Close"));
        QCOMPARE(bar->pressedChild()->widget(), first);

        popup->actions()[3]->trigger();  // Maximize
        QVERIFY(bar->pressedChild()->isMaximized());
        popup->actions()[1]->trigger();  // Restore
        QVERIFY(!bar->pressedChild()->isMaximized());
        popup->actions()[0]->trigger();  // Activate
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->activeSubWindow()->widget(), first);
        popup->actions()[4]->trigger();  // Minimize All
        for (QMdiSubWindow *child : NamedChild<QMdiArea>(window, "workArea")->subWindowList())
            QVERIFY(child->isMinimized());
        popup->actions()[6]->trigger();  // Close
        flushDeletes();
        QCOMPARE(buttonCaptions(bar), QStringList{"Dua"});
        QCOMPARE(answers.count(), 0);
    }

    void closeAllAsksAndClosesLastToFirst()
    {
        ScriptedAnswerer answers;
        QStringList log;
        TFMain window;
        window.show();
        open(&log, QStringLiteral("A"));
        open(&log, QStringLiteral("B"), true);  // refuses, and stays
        open(&log, QStringLiteral("C"));
        WindowBar *bar = NamedChild<WindowBar>(window, "windowBar");

        answers.queueTidak();
        bar->closeAll();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Konfirmasi);
        QCOMPARE(answers.last().text, QStringLiteral("Tutup Semua Form?"));
        QVERIFY(log.isEmpty());
        QCOMPARE(bar->count(), 3);

        answers.queueYa();
        bar->closeAll();
        flushDeletes();
        QCOMPARE(log, (QStringList{"close C", "close B", "close A"}));
        QCOMPARE(buttonCaptions(bar), QStringList{"B"});
    }

    void aRefusingChildKeepsCloseAllChildrenFromSucceeding()
    {
        QStringList log;
        TFMain window;
        window.show();
        open(&log, QStringLiteral("A"));
        TFCatatan *refusing = open(&log, QStringLiteral("B"), true);
        open(&log, QStringLiteral("C"));
        QVERIFY(!window.closeAllChildren());
        flushDeletes();
        // Every child is asked, first to last; the one that refused is still open.
        QCOMPARE(log, (QStringList{"close A", "close B", "close C"}));
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->subWindowList().size(), 1);
        QCOMPARE(NamedChild<QMdiArea>(window, "workArea")->subWindowList().first()->widget(), refusing);
        QCOMPARE(buttonCaptions(NamedChild<WindowBar>(window, "windowBar")), QStringList{"B"});
        // A short caption's button keeps the least width.
        QCOMPARE(NamedChild<WindowBar>(window, "windowBar")->tabSizeHint(0), QSize(100, 22));
    }

    // A balloon at the screen's right or bottom edge opens to the left of the point or above
    // it: whole on the screen.
    void balloonStaysOnTheScreen()
    {
        BalloonHint balloon;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        balloon.showAt(screen.bottomRight() - QPoint(3, 3), 5000, QStringLiteral("Keterangan"),
                       QStringLiteral("Sisa pembayaran: 1.550.000,00"));
        QVERIFY(balloon.isVisible());
        QVERIFY2(screen.contains(balloon.geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(balloon.x())
                                .arg(balloon.y())
                                .arg(balloon.width())
                                .arg(balloon.height())));
        balloon.showAt(screen.topLeft() + QPoint(10, 10), 5000, {}, QStringLiteral("Di kiri atas"));
        QCOMPARE(balloon.pos(), screen.topLeft() + QPoint(12, 12));  // below and right, as ever
    }

    void hintsShowAsBalloons()
    {
        TFMain window;
        window.show();
        TFCatatan *form = open(nullptr, QStringLiteral("Catatan Harian"));
        auto *button = form->findChild<QPushButton *>(QStringLiteral("btnSimpan"));
        BalloonHint *balloon = NamedChild<BalloonHint>(window, "JvBalloonHint1");

        QHelpEvent hint(QEvent::ToolTip, QPoint(3, 3), button->mapToGlobal(QPoint(3, 3)));
        QVERIFY(QCoreApplication::sendEvent(button, &hint));  // the ordinary hint is suppressed
        QVERIFY(balloon->isVisible());
        QCOMPARE(balloon->header(), QStringLiteral("Catatan Harian"));
        QCOMPARE(balloon->text(), QStringLiteral("Simpan catatan"));
        QCOMPARE(balloon->target(), button->mapToGlobal(QPoint(3, 3)));

        // A change of the hint hides it.
        button->setToolTip(QString());
        QVERIFY(!balloon->isVisible());
        QHelpEvent empty(QEvent::ToolTip, QPoint(3, 3), button->mapToGlobal(QPoint(3, 3)));
        QCoreApplication::sendEvent(button, &empty);
        QVERIFY(!balloon->isVisible());

        // A control that is a window of its own is headed "Keterangan".
        QLabel lonely(QStringLiteral("x"));
        lonely.setToolTip(QStringLiteral("Sendiri"));
        QHelpEvent own(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QCoreApplication::sendEvent(&lonely, &own);
        QCOMPARE(balloon->header(), QStringLiteral("Keterangan"));
        QCOMPARE(balloon->text(), QStringLiteral("Sendiri"));

        ShowBalloon(40, 50, 5000, QStringLiteral("Tiket"), QStringLiteral("Sudah dibatalkan"));
        QVERIFY(balloon->isVisible());
        QCOMPARE(balloon->target(), QPoint(40, 50));
        QCOMPARE(balloon->header(), QStringLiteral("Tiket"));
        QCOMPARE(balloon->text(), QStringLiteral("Sudah dibatalkan"));
        // Gone after its time.
        ShowBalloon(40, 50, 20, QStringLiteral("Tiket"), QStringLiteral("Singkat"));
        QTRY_VERIFY_WITH_TIMEOUT(!balloon->isVisible(), 2000);
    }

    void headerBandShowsTheUnit()
    {
        TFMain window;
        TUnitKerja unit;
        unit.kode = QStringLiteral("001");
        unit.nama = QStringLiteral("Kantor Pusat");
        unit.alamat = QStringLiteral("Jl. Merdeka 1");
        unit.telepon = QStringLiteral("021-555");
        unit.fax = QStringLiteral("021-556");
        NamedChild<HeaderBand>(window, "headerBand")->showUnit(unit, {});
        auto text = [&window](const char *name) {
            return NamedChild<HeaderBand>(window, "headerBand")->findChild<QLabel *>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("lblNamaUnit"), QStringLiteral("Kantor Pusat"));
        QCOMPARE(text("lblAlamat"), QStringLiteral("Jl. Merdeka 1"));
        QCOMPARE(text("lblTelepon"), QStringLiteral("Telepon 021-555"));
        QCOMPARE(text("lblFax"), QStringLiteral("Fax.021-556"));
        unit.telepon.clear();
        unit.fax = QStringLiteral("  ");
        NamedChild<HeaderBand>(window, "headerBand")->showUnit(unit, {});
        QCOMPARE(text("lblTelepon"), QStringLiteral("Telepon -"));
        QCOMPARE(text("lblFax"), QStringLiteral("Fax.-"));
        QCOMPARE(NamedChild<HeaderBand>(window, "headerBand")
                     ->findChild<QToolButton *>(QStringLiteral("btnInvKosong"))
                     ->text(),
                 QStringLiteral("Inv. Kosong"));
        QCOMPARE(NamedChild<HeaderBand>(window, "headerBand")
                     ->findChild<QToolButton *>(QStringLiteral("btnGantiUser"))
                     ->text(),
                 QStringLiteral("Ganti User"));
    }

    // For review: the window with two child windows, in the build folder.
    void screenshotWithTwoChildren()
    {
        TFMain window;
        window.resize(1100, 700);
        TUnitKerja unit;
        unit.nama = QStringLiteral("Kantor Pusat");
        unit.alamat = QStringLiteral("Jl. Merdeka 1, Jakarta");
        unit.telepon = QStringLiteral("021-555");
        unit.fax = QStringLiteral("021-556");
        NamedChild<HeaderBand>(window, "headerBand")->showUnit(unit, {});
        window.showSessionStatus(QStringLiteral("User: Admin, Database: kalvendora@127.0.0.1"),
                                 QStringLiteral("Unit Kerja: 001-Kantor Pusat"),
                                 QStringLiteral("Alamat: Jl. Merdeka 1"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        open(nullptr, QStringLiteral("Pembayaran Gaji & Tunjangan"))->parentWidget()->move(10, 10);
        open(nullptr, QStringLiteral("Jurnal Pajak"))->parentWidget()->move(200, 120);
        QCoreApplication::processEvents();
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/main_window.png");
        QVERIFY(window.grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }
};

QTEST_MAIN(TestMainMenu)
#include "test_main_menu.moc"
