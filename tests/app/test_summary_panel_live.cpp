// The balance summary on the database: its three figures are those of get_saldo for the
// cash and bank groups and of get_saldo_lr_kini over the calendar year so far, for the
// current unit only; the deposit list follows the unit; and the main window with the
// panel over a picture of the slideshow, as a screenshot.
#include "app/summary_panel.h"
#include "app/umain.h"
#include "core/records/jurnal.h"
#include "core/records/number_format.h"
#include "core/records/sql_utils.h"
#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/slideshow_area.h"
#include "session/session_state.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/window_test.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#ifndef KV_SOURCE_DIR
#error "KV_SOURCE_DIR must name the source tree"
#endif

class TestSummaryPanelLive : public WindowTest
{
    Q_OBJECT
    QDate m_today = QDate::currentDate();

    // One balanced journal of the unit: each line (account, debit, credit).
    void book(const QString &unit, const QDate &day, const QList<std::tuple<QString, double, double>> &lines)
    {
        TJurnal jurnal;
        jurnal.tgl_buku = QDateTime(day, QTime(0, 0));
        jurnal.tgl_bukti = jurnal.tgl_buku;
        jurnal.unit = unit;
        jurnal.jenis = QStringLiteral("JU0");
        const qint64 id = SaveJurnal(jurnal);
        for (const auto &[account, debet, kredit] : lines) {
            TJurnalDetail line;
            line.kode_jurnal = id;
            line.rekening = account;
            line.debet = debet;
            line.kredit = kredit;
            SaveJurnalDetail(line);
        }
    }

    // A figure as the database gives it, for comparison with what the panel shows.
    QString databaseFigure(const QString &expression, const QString &unit)
    {
        QSqlQuery q(m_db.connection());
        q.prepare(QStringLiteral("select %1").arg(expression));
        q.bindValue(0, unit);
        q.bindValue(1, QDate(m_today.year(), 1, 1));
        q.bindValue(2, m_today);
        if (!q.exec() || !q.next())
            return QStringLiteral("query failed");
        return FormatMoney(q.value(0).toDouble());
    }

    QMap<QString, QString> depositRows(const SummaryPanel &panel)
    {
        QMap<QString, QString> rows;  // account name -> balance as shown
        DataGrid *grid = NamedChild<DataGrid>(panel, "GDeposit");
        for (int row = 0; row < panel.depositDataSet()->rowCount(); ++row)
            rows.insert(grid->cellText(row, 0), grid->cellText(row, 1));
        return rows;
    }

private slots:
    void initTestCase()
    {
        KV_OPEN_WINDOW_TEST();
        QSqlQuery q(m_db.connection());
        QVERIFY(q.exec(QStringLiteral("insert into sys_unit (kode, nama, prefix) values ('002', 'Cabang', 'CB')")));
        const QDate yearStart(m_today.year(), 1, 1);
        // Unit 001: cash 1.250.000 - 200.000 - 100.000, bank 500.000 - 2.000.000,
        // profit 1.250.000 + 300.000 - 100.000, a deposit of 2.000.000.
        book("001", m_today, {{"1110101", 1250000, 0}, {"4110101", 0, 1250000}});
        book("001", yearStart, {{"1120101", 500000, 0}, {"1110102", 0, 200000}, {"4110101", 0, 300000}});
        book("001", m_today, {{"6120101", 100000, 0}, {"1110101", 0, 100000}});
        book("001", m_today, {{"1140101", 2000000, 0}, {"1120101", 0, 2000000}});
        // Last year counts for none of the figures, only for the deposit's balance.
        book("001", yearStart.addDays(-1), {{"1110101", 999, 0}, {"4110101", 0, 999}});
        book("001", yearStart.addDays(-1), {{"1140101", 11, 0}, {"1110101", 0, 11}});
        // Unit 002.
        book("002", m_today, {{"1110101", 777, 0}, {"4110101", 0, 777}});
        book("002", m_today, {{"1140102", 300000, 0}, {"1120102", 0, 300000}});

        QVERIFY(m_home.linkSourceFolder(QStringLiteral("imgs")));
    }
    void init() { SetKoneksi(&m_shared.connection()); }

    void figuresOfTheUnit()
    {
        ScriptedAnswerer answers;
        CurrentUnit().kode = QStringLiteral("001");
        QWidget host;
        SummaryPanel panel(&host);
        panel.startRefresh();  // as at login
        QVERIFY(panel.refreshTimer().isActive());
        QCOMPARE(answers.count(), 0);

        QCOMPARE(NamedChild<QLineEdit>(panel, "eKas")->text(), QStringLiteral("950.000,00 "));
        QCOMPARE(NamedChild<QLineEdit>(panel, "eBank")->text(), QStringLiteral("(1.500.000,00) "));
        QCOMPARE(NamedChild<QLineEdit>(panel, "eLR")->text(), QStringLiteral("1.450.000,00 "));
        QCOMPARE(NamedChild<QLineEdit>(panel, "eKas")->text(), databaseFigure("get_saldo('1110000', ?, ?, ?)", "001"));
        QCOMPARE(NamedChild<QLineEdit>(panel, "eBank")->text(), databaseFigure("get_saldo('1120000', ?, ?, ?)", "001"));
        QCOMPARE(NamedChild<QLineEdit>(panel, "eLR")->text(), databaseFigure("get_saldo_lr_kini(?, ?, ?)", "001"));

        const QMap<QString, QString> deposits = depositRows(panel);
        QCOMPARE(deposits.size(), 5);  // the level-5 accounts under the deposit prefix
        QCOMPARE(deposits.value("Deposit Garuda Indonesia"), QStringLiteral("2.000.011,00 "));
        QCOMPARE(deposits.value("Deposit Lion Group"), QStringLiteral("-  "));

        panel.stopRefresh();
        QVERIFY(!panel.refreshTimer().isActive());
    }

    // After a log off and a login to another unit, every figure and the deposits are the
    // new unit's.
    void followsTheUnit()
    {
        ScriptedAnswerer answers;
        QWidget host;
        SummaryPanel panel(&host);
        CurrentUnit().kode = QStringLiteral("001");
        panel.refreshSaldo();
        CurrentUnit().kode = QStringLiteral("002");
        panel.refreshSaldo();
        QCOMPARE(NamedChild<QLineEdit>(panel, "eKas")->text(), QStringLiteral("777,00 "));
        QCOMPARE(NamedChild<QLineEdit>(panel, "eBank")->text(), QStringLiteral("(300.000,00) "));
        QCOMPARE(NamedChild<QLineEdit>(panel, "eLR")->text(), QStringLiteral("777,00 "));
        const QMap<QString, QString> deposits = depositRows(panel);
        QCOMPARE(deposits.value("Deposit Garuda Indonesia"), QStringLiteral("-  "));
        QCOMPARE(deposits.value("Deposit Lion Group"), QStringLiteral("300.000,00 "));
        QCOMPARE(answers.count(), 0);
    }

    // The main window as the user sees it after "Quick Menu": the panel over the first
    // picture of the slideshow. Saved into KV_SCREENSHOT_DIR when that is set.
    void screenshot()
    {
        ScriptedAnswerer answers;
        CurrentUnit().kode = QStringLiteral("001");
        TFMain window;
        window.resize(1100, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(NamedChild<SlideshowArea>(window, "workArea")->pictures().size() >= 2);
        QVERIFY(QTest::qWaitFor([&] { return !NamedChild<SlideshowArea>(window, "workArea")->isTransitionRunning(); },
                                5000));
        NamedChild<QToolButton>(window, "btnQuickMenu")->click();
        SummaryPanel *panel = window.summaryPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(NamedChild<QLineEdit>(*panel, "eKas")->text(), QStringLiteral("950.000,00 "));
        QCOMPARE(answers.count(), 0);

        const QImage shot = window.grab().toImage();
        const QPoint areaCentre = NamedChild<QMdiArea>(window, "workArea")
                                      ->mapTo(&window, NamedChild<QMdiArea>(window, "workArea")->rect().center());
        QVERIFY(shot.pixelColor(areaCentre) != QColor(Qt::black));  // a picture, not the bare background
        const QPoint inPanel = panel->mapTo(&window, panel->rect().center());
        QCOMPARE(shot.pixelColor(inPanel), panel->grab().toImage().pixelColor(panel->rect().center()));
        const QString folder = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        NamedChild<QTabWidget>(*panel, "pcRingkasan")->setCurrentIndex(1);
        QCOMPARE(NamedChild<DataGrid>(*panel, "GDeposit")->cellText(0, 0), QStringLiteral("Deposit Garuda Indonesia"));
        if (!folder.isEmpty()) {
            QVERIFY(shot.save(QDir(folder).filePath(QStringLiteral("summary_panel.png"))));
            QVERIFY(panel->grab().save(QDir(folder).filePath(QStringLiteral("summary_panel_deposit.png"))));
        }
    }

    // A refresh reads the books again only when something the figures rest on changed
    // since the last read: written from another session, the figures that follow are
    // always those the database gives. (Last: it changes the unit's figures.)
    void refreshReadsTheBooksOnlyWhenTheyChanged()
    {
        ScriptedAnswerer answers;
        CurrentUnit().kode = QStringLiteral("001");
        QWidget host;
        SummaryPanel panel(&host);
        panel.refreshSaldo();
        QCOMPARE(panel.figureReads(), 1);
        panel.refreshSaldo();
        QCOMPARE(panel.figureReads(), 1);

        QSqlQuery other(m_db.connection());  // another session than the panel's
        auto write = [&](const QString &sql) {
            if (!other.exec(sql))
                qWarning("%s", qPrintable(other.lastError().text()));
            return other.lastError().text();
        };
        auto figuresAsTheDatabaseGives = [&] {
            return NamedChild<QLineEdit>(panel, "eKas")->text()
                == databaseFigure("get_saldo('1110000', ?, ?, ?)", "001")
                && NamedChild<QLineEdit>(panel, "eBank")->text()
                == databaseFigure("get_saldo('1120000', ?, ?, ?)", "001")
                && NamedChild<QLineEdit>(panel, "eLR")->text() == databaseFigure("get_saldo_lr_kini(?, ?, ?)", "001");
        };

        // Another unit's journal changes nothing of this unit.
        QCOMPARE(write(QStringLiteral("insert into acc_jurnal (tgl_buku, tgl_bukti, unit) values (current_date, "
                                      "current_date, '002')")),
                 QString());
        const QString journal002 = other.lastInsertId().toString();
        QCOMPARE(write(QStringLiteral("insert into acc_jurnal_detail (kode_jurnal, rekening, debet) values (%1, "
                                      "'1110101', 40)")
                           .arg(journal002)),
                 QString());
        panel.refreshSaldo();
        QCOMPARE(panel.figureReads(), 1);

        struct Change
        {
            const char *what;
            QString sql;
        };
        const Change changes[] = {
            {"an amount of a line of the unit",
             QStringLiteral("update acc_jurnal_detail set debet = debet + 1000 where unit = '001' and rekening = "
                            "'1110101' and debet > 0 order by id limit 1")},
            {"the other unit's journal moved into this unit",
             QStringLiteral("update acc_jurnal set unit = '001' where id = %1").arg(journal002)},
            {"a journal deleted with its lines",
             QStringLiteral("delete from acc_jurnal where id = %1").arg(journal002)},
            {"a deposit account renamed",
             QStringLiteral("update sys_akun set rekening = 'Deposit Garuda' where kode = '1140101'")},
            {"an account's class",
             QStringLiteral("update sys_akun set prefix = if(prefix = 'PY', 'EX', 'PY') where kode = '6120101'")},
        };
        int reads = panel.figureReads();
        for (const Change &change : changes) {
            QVERIFY2(write(change.sql).isEmpty(), change.what);
            panel.refreshSaldo();
            QVERIFY2(panel.figureReads() == ++reads, change.what);
            QVERIFY2(figuresAsTheDatabaseGives(), change.what);
            panel.refreshSaldo();
            QVERIFY2(panel.figureReads() == reads, change.what);
        }
        QVERIFY(depositRows(panel).contains(QStringLiteral("Deposit Garuda")));
        QCOMPARE(answers.count(), 0);
    }
};

QTEST_MAIN(TestSummaryPanelLive)
#include "test_summary_panel_live.moc"
