// The default due days: read within 1-30 (3 when missing or not a number), written as
// decimal text by "Save" and not at all by "Batal".
#include "admin/u_set_default_jatuh_tempo.h"

#include "core/records/options.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/window_test.h"

#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

class TestDefaultJatuhTempo : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase() { KV_OPEN_WINDOW_TEST(); }

    // Each row pairs stored option text with the days expected from it: "45" is cut to the top of
    // 30, and "0" or "-2" are raised to the floor of 1. Empty or non-numeric text gets 3 rather
    // than a clamped value.
    void daysOfAnOption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("days");
        QTest::newRow("missing") << "" << 3;
        QTest::newRow("not a number") << "abc" << 3;
        QTest::newRow("within") << "14" << 14;
        QTest::newRow("above 30") << "45" << 30;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("negative") << "-2" << 1;
    }
    void daysOfAnOption()
    {
        QFETCH(QString, text);
        QFETCH(int, days);
        // DueDays is the same reading the dialog uses to fill its spin boxes, so these rows also
        // fix what the boxes show.
        QCOMPARE(DueDays(text), days);
    }

    // Both options start out invalid: "abc" must show as 3 and "45" as 30. Only the purchase box
    // is changed, yet the sales option comes back as "30", so Save writes the clamped values of
    // both boxes.
    void showsTheOptionsAndSavesBoth()
    {
        SetOption(QStringLiteral("default_due_date_b"), QStringLiteral("abc"), false);
        SetOption(QStringLiteral("default_due_date_j"), QStringLiteral("45"), false);
        ScriptedDialogs dialogs;
        // The queued step runs once the modal dialog opens; ShowDefaultJatuhTempo blocks until the
        // step's click closes it.
        dialogs.queue<TFDefaultJatuhTempo>([](TFDefaultJatuhTempo &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Default Jatuh Tempo"));
            QCOMPARE(NamedChild<QSpinBox>(d, "ePembelian")->value(), 3);
            QCOMPARE(NamedChild<QSpinBox>(d, "ePenjualan")->value(), 30);
            QVERIFY(NamedChild<QPushButton>(d, "btnSave")->isDefault());
            // The screenshot goes to the temp directory, and a failed write fails the test.
            QVERIFY(d.grab().save(QDir::temp().filePath(QStringLiteral("kv_default_jatuh_tempo.png"))));
            NamedChild<QSpinBox>(d, "ePembelian")->setValue(7);
            NamedChild<QPushButton>(d, "btnSave")->click();
        });
        ShowDefaultJatuhTempo();
        // Zero pending steps proves the dialog really opened and the script ran, so the checks
        // below are not passing on untouched data.
        QCOMPARE(dialogs.pendingSteps(), 0);
        QCOMPARE(GetOption(QStringLiteral("default_due_date_b"), false), QStringLiteral("7"));
        QCOMPARE(GetOption(QStringLiteral("default_due_date_j"), false), QStringLiteral("30"));
    }

    // The stored "abc" survives unchanged, so "Batal" neither saves the edited box nor rewrites an
    // invalid value to its clamped form.
    void batalWritesNothing()
    {
        SetOption(QStringLiteral("default_due_date_b"), QStringLiteral("abc"), false);
        SetOption(QStringLiteral("default_due_date_j"), QStringLiteral("9"), false);
        ScriptedDialogs dialogs;
        dialogs.queue<TFDefaultJatuhTempo>([](TFDefaultJatuhTempo &d) {
            NamedChild<QSpinBox>(d, "ePembelian")->setValue(20);
            NamedChild<QPushButton>(d, "btnBatal")->click();
        });
        ShowDefaultJatuhTempo();
        QCOMPARE(GetOption(QStringLiteral("default_due_date_b"), false), QStringLiteral("abc"));
        QCOMPARE(GetOption(QStringLiteral("default_due_date_j"), false), QStringLiteral("9"));
    }
};

QTEST_MAIN(TestDefaultJatuhTempo)
#include "test_default_jatuh_tempo.moc"
