// The connection dialog offscreen: what its buttons do to the profile table, what the
// user is told, and what reaches the file through ShowKoneksi.
#include "session/connect_loop.h"
#include "session/u_koneksi.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_input_box.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Every profile shares uid, password, database and port 3306; only name, server and the enabled
// flag differ. The password "rahasia" has 7 characters, the count of mask characters checked
// later.
TKoneksiProfile profile(const QString &name, const QString &server, const QString &enabled)
{
    TKoneksiProfile p;
    p.profile = name;
    p.server = server;
    p.uid = QStringLiteral("kasir");
    p.pwd = QStringLiteral("rahasia");
    p.db = QStringLiteral("kalvendora");
    p.port = 3306;
    p.enabled = enabled;
    return p;
}

// A missing child aborts the whole run with its name instead of failing later on a null pointer.
template <typename T>
T *child(QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

QLineEdit *edit(QWidget &d, const char *name)
{
    return child<QLineEdit>(d, name);
}
// Looked up as QAbstractButton, so any button class in the dialog matches, push or tool button
// alike.
QAbstractButton *button(QWidget &d, const char *name)
{
    return child<QAbstractButton>(d, name);
}

// Runs ShowKoneksi and drives the dialog once it shows.
bool runShowKoneksi(TKoneksiProfile &result, const QString &file, const std::function<void(TFKoneksi &)> &drive)
{
    // Set only once the dialog was found; stays false when ShowKoneksi returned without showing
    // it.
    bool driven = false;
    // A zero-delay timer fires only once the event loop runs, which here is the dialog's modal
    // loop inside ShowKoneksi, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TFKoneksi *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        driven = true;
        drive(*dialog);
        // If the driving code left the dialog open, rejecting it lets ShowKoneksi return instead
        // of blocking the test.
        if (dialog->isVisible())
            dialog->reject();  // never leave a test waiting on the dialog
    });
    const bool accepted = ShowKoneksi(result, nullptr, file);
    if (!driven)
        qFatal("the dialog was not shown");
    return accepted;
}

// QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test emits
// it itself to reach the dialog as a click on a profile would.
void selectRow(TFKoneksi &dialog, int row)
{
    auto *box = child<QComboBox>(dialog, "cbProfile");
    box->setCurrentIndex(row);
    emit box->activated(row);
}

// Only an exact "Y" counts; a lower-case "y" is not counted here.
int enabledCount(const QList<TKoneksiProfile> &rows)
{
    int n = 0;
    for (const auto &r : rows)
        n += r.enabled == QLatin1String("Y") ? 1 : 0;
    return n;
}

}  // namespace

class TestUKoneksi : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function; the folder outlives them all, so the file is removed to let
    // each test start without one.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The file sits in a "config" subfolder that may not exist yet.
        m_file = m_dir.filePath(QStringLiteral("config/koneksi.vtd"));
        QFile::remove(m_file);
    }

    void opensOnTheEnabledRowInBrowseState()
    {
        TFKoneksi dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pengaturan Koneksi"));
        // Row B is marked with a lower-case "y", yet the dialog opens on it, so the loader takes
        // "y" as enabled too.
        dialog.loadProfiles({profile("A", "a.example", "N"), profile("B", "b.example", "y")});
        QCOMPARE(dialog.table().currentRow(), 1);
        QCOMPARE(child<QComboBox>(dialog, "cbProfile")->currentText(), QStringLiteral("B"));
        QCOMPARE(edit(dialog, "edServer")->text(), QStringLiteral("b.example"));
        QCOMPARE(edit(dialog, "edPort")->text(), QStringLiteral("3306"));
        // In browse state every action button is usable, Save is not, and the five fields take no
        // input.
        for (const char *name : {"btnAdd", "btnEdit", "btnDelete", "btnCopy", "btnTest", "btnOK", "btnCancel"})
            QVERIFY2(button(dialog, name)->isEnabled(), name);
        QVERIFY(!button(dialog, "btnSave")->isEnabled());
        for (const char *name : {"edServer", "edPort", "edUsername", "edPassword", "edDatabase"})
            QVERIFY2(!edit(dialog, name)->isEnabled(), name);
        QCOMPARE(button(dialog, "btnDelete")->toolTip(), QStringLiteral("Hapus Profil Ini"));
        QCOMPARE(button(dialog, "btnCopy")->toolTip(), QStringLiteral("Gandakan Profil Ini"));
        QCOMPARE(button(dialog, "btnTest")->toolTip(), QStringLiteral("Tes Koneksi Menggunakan Profil Ini"));
    }

    void passwordIsMaskedAndPortTakesDigitsAndPointOnly()
    {
        TFKoneksi dialog;
        dialog.loadProfiles({profile("A", "a.example", "Y")});
        // displayText shows one mask character per password character: 7 for "rahasia".
        QCOMPARE(edit(dialog, "edPassword")->displayText(), QString(7, QChar(PasswordMaskChar)));
        button(dialog, "btnEdit")->click();
        QLineEdit *port = edit(dialog, "edPort");
        port->clear();
        // Only digits and points are kept as typed: from "33a0x.6-" the keys 3, 3, 0, ".", 6 stay,
        // giving "330.6".
        QTest::keyClicks(port, QStringLiteral("33a0x.6-"));
        QCOMPARE(port->text(), QStringLiteral("330.6"));
    }

    void addThenSaveAppendsTheNamedRow()
    {
        ScriptedInputBox input;
        TFKoneksi dialog;
        // Add enters insert state: fields and Save turn on, while Add and Test are off until the
        // row is posted or dropped.
        button(dialog, "btnAdd")->click();
        QVERIFY(edit(dialog, "edServer")->isEnabled());
        QVERIFY(button(dialog, "btnSave")->isEnabled());
        QVERIFY(!button(dialog, "btnAdd")->isEnabled());
        QVERIFY(!button(dialog, "btnTest")->isEnabled());
        QTest::keyClicks(edit(dialog, "edServer"), QStringLiteral("127.0.0.1"));
        QTest::keyClicks(edit(dialog, "edPort"), QStringLiteral("3307"));
        QTest::keyClicks(edit(dialog, "edPassword"), QStringLiteral("pw"));
        // The profile name is asked only when saving, through the input box, here answered
        // "Lokal".
        input.queueOk(QStringLiteral("Lokal"));
        button(dialog, "btnSave")->click();

        QCOMPARE(input.count(), 1);
        QCOMPARE(input.last().caption, QStringLiteral("Nama Profile"));
        QCOMPARE(input.last().prompt, QStringLiteral("Masukkan nama profil koneksi."));
        // A new row proposes "<Koneksi Baru>"; an edited row proposes its current name, as the
        // next test checks.
        QCOMPARE(input.last().proposed, QStringLiteral("<Koneksi Baru>"));
        QCOMPARE(dialog.table().state(), ProfileTable::State::Browse);
        QCOMPARE(dialog.table().count(), 1);
        const TKoneksiProfile row = dialog.table().rows().first();
        QCOMPARE(row.profile, QStringLiteral("Lokal"));
        QCOMPARE(row.server, QStringLiteral("127.0.0.1"));
        QCOMPARE(row.port, 3307);
        QCOMPARE(row.pwd, QStringLiteral("pw"));
        // A newly added row is saved as not enabled.
        QCOMPARE(row.enabled, QStringLiteral("N"));
        QCOMPARE(child<QComboBox>(dialog, "cbProfile")->currentText(), QStringLiteral("Lokal"));
    }

    void cancelInTheNameBoxKeepsTheEdit()
    {
        ScriptedInputBox input;
        ScriptedAnswerer answers;
        TFKoneksi dialog;
        dialog.loadProfiles({profile("A", "a.example", "Y")});
        button(dialog, "btnEdit")->click();
        edit(dialog, "edServer")->setText(QStringLiteral("baru.example"));
        // Cancel in the name box stops the save without a message: the dialog stays in edit state,
        // the typed server stays in the field, and the stored row keeps its old server.
        input.queueCancel();
        button(dialog, "btnSave")->click();
        QCOMPARE(input.last().proposed, QStringLiteral("A"));
        QCOMPARE(answers.count(), 0);  // silently
        QCOMPARE(dialog.table().state(), ProfileTable::State::Edit);
        QVERIFY(edit(dialog, "edServer")->isEnabled());
        QCOMPARE(edit(dialog, "edServer")->text(), QStringLiteral("baru.example"));
        QCOMPARE(dialog.table().rows().first().server, QStringLiteral("a.example"));

        // Saving under the edited row's own name "A" is accepted and posts the pending change.
        input.queueOk(QStringLiteral("A"));
        button(dialog, "btnSave")->click();
        QCOMPARE(dialog.table().rows().first().server, QStringLiteral("baru.example"));
        QCOMPARE(dialog.table().state(), ProfileTable::State::Browse);
    }

    // The point accepted while typing still fails the port check, and 0 and 65536 are both
    // refused, while 3306 and 3307 pass elsewhere.
    void postIsRefusedForABlankNameOrABadPort_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("port");
        QTest::newRow("blank name") << "   "
                                    << "3306";
        QTest::newRow("port with a point") << "Pusat"
                                           << "3.306";
        QTest::newRow("no port") << "Pusat"
                                 << "";
        QTest::newRow("port 0") << "Pusat"
                                << "0";
        QTest::newRow("port too large") << "Pusat"
                                        << "65536";
    }
    void postIsRefusedForABlankNameOrABadPort()
    {
        QFETCH(QString, name);
        QFETCH(QString, port);
        ScriptedInputBox input;
        ScriptedAnswerer answers;
        TFKoneksi dialog;
        button(dialog, "btnAdd")->click();
        edit(dialog, "edServer")->setText(QStringLiteral("db.example"));
        // setText skips the keystroke filter, so a value like "3.306" reaches the save check.
        edit(dialog, "edPort")->setText(port);
        input.queueOk(name);
        button(dialog, "btnSave")->click();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text,
                 QStringLiteral("Kesalahan. Data gagal disimpan. Pastikan : \r"
                                "* Semua data diisi.\r* Tidak ada Nama Profil yang sama."));
        // A refused save keeps the insert state open with the entered values and adds no row.
        QCOMPARE(dialog.table().state(), ProfileTable::State::Insert);
        QCOMPARE(dialog.table().count(), 0);
    }

    void copyAppendsANamedCopyThatIsNotEnabled()
    {
        ScriptedInputBox input;
        TFKoneksi dialog;
        // A 45-character name plus " (Copy)", 7 characters, makes 52; the stored copy keeps the
        // first 50, dropping the final "py", although the proposed name is the full 52.
        const TKoneksiProfile original = profile(QString(45, QLatin1Char('K')), "a.example", "Y");
        dialog.loadProfiles({original});

        // Cancel in the name box makes no copy.
        input.queueCancel();
        button(dialog, "btnCopy")->click();
        QCOMPARE(dialog.table().count(), 1);

        input.queueOk(original.profile + QStringLiteral(" (Copy)"));
        button(dialog, "btnCopy")->click();
        QCOMPARE(input.last().proposed, original.profile + QStringLiteral(" (Copy)"));
        QCOMPARE(dialog.table().count(), 2);
        TKoneksiProfile copy = dialog.table().rows()[1];
        QCOMPARE(copy.profile, (original.profile + QStringLiteral(" (Copy)")).left(50));
        QCOMPARE(copy.enabled, QStringLiteral("N"));
        // With name and flag reset to the original's, the copy must equal the original in every
        // other field.
        copy.profile = original.profile;
        copy.enabled = original.enabled;
        QCOMPARE(copy, original);
        // The copy becomes the current row and is "N", while the original keeps its "Y".
        QCOMPARE(dialog.table().currentRow(), 1);
        QCOMPARE(dialog.table().rows()[0].enabled, QStringLiteral("Y"));
    }

    void copyAndDeleteOnAnEmptyTable()
    {
        ScriptedInputBox input;  // no box expected
        ScriptedAnswerer answers;
        TFKoneksi dialog;
        button(dialog, "btnCopy")->click();
        // With no row, Copy returns without even asking for a name.
        QCOMPARE(input.count(), 0);
        button(dialog, "btnDelete")->click();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, QStringLiteral("Maaf. Data koneksi kosong."));
        button(dialog, "btnTest")->click();
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        QCOMPARE(answers.last().text, QStringLiteral("Maaf. Belum data data profil koneksi."));
    }

    void deleteAsksAndKeepsTheRowOnTidak()
    {
        ScriptedAnswerer answers;
        TFKoneksi dialog;
        dialog.loadProfiles({profile("A", "a.example", "Y"), profile("B", "b.example", "N")});
        // "Tidak" keeps both rows; the question comes as a confirmation box.
        answers.queueTidak();
        button(dialog, "btnDelete")->click();
        QCOMPARE(answers.last().kind, BoxKind::Konfirmasi);
        QCOMPARE(answers.last().text, QStringLiteral("Hapus data koneksi yang dipilih?"));
        QCOMPARE(dialog.table().count(), 2);

        answers.queueYa();
        button(dialog, "btnDelete")->click();
        QCOMPARE(dialog.table().count(), 1);
        QCOMPARE(dialog.table().rows().first().profile, QStringLiteral("B"));
        // After row A is deleted the fields show the row that took its place, B.
        QCOMPARE(edit(dialog, "edServer")->text(), QStringLiteral("b.example"));
    }

    void okOnAnEmptyTableWritesNothing()
    {
        // Preset with stale values to show that a dialog that does not accept resets the result to
        // an empty profile.
        TKoneksiProfile result = profile("stale", "x", "Y");
        const bool accepted = runShowKoneksi(result, m_file, [](TFKoneksi &d) {
            button(d, "btnOK")->click();
            // OK with no rows gives result 2, the same as Cancel, and no file is created.
            QCOMPARE(d.result(), 2);
        });
        QVERIFY(!accepted);
        QVERIFY(!QFile::exists(m_file));
        QCOMPARE(result, TKoneksiProfile{});
    }

    void okDiscardsAnUnsavedEditAndEnablesTheCurrentRow()
    {
        QVERIFY(SaveProfilesFile(m_file, {profile("A", "a.example", "Y"), profile("B", "b.example", "N")}));
        TKoneksiProfile result;
        const bool accepted = runShowKoneksi(result, m_file, [](TFKoneksi &d) {
            selectRow(d, 1);
            button(d, "btnEdit")->click();
            // This edit is never saved; OK drops it and returns row B as stored, now enabled.
            edit(d, "edServer")->setText(QStringLiteral("never.saved"));
            button(d, "btnOK")->click();
            QCOMPARE(d.result(), 1);
        });
        QVERIFY(accepted);
        QCOMPARE(result.profile, QStringLiteral("B"));
        QCOMPARE(result.server, QStringLiteral("b.example"));
        QCOMPARE(result.enabled, QStringLiteral("Y"));
        QList<TKoneksiProfile> saved;
        QCOMPARE(LoadProfilesFile(m_file, saved), ProfilesFileStatus::Loaded);
        QCOMPARE(saved.size(), 2);
        // The file keeps both rows with exactly one enabled: A loses its flag as B gains it.
        QCOMPARE(enabledCount(saved), 1);
        QCOMPARE(saved[1].enabled, QStringLiteral("Y"));
        QCOMPARE(saved[1].server, QStringLiteral("b.example"));
    }

    void okWithDuplicateNamesEnablesTheCurrentRow()
    {
        // Both rows share the name "Kantor", so the enabled flag must follow the row's position,
        // not its name: row 0 is cleared and row 1 set.
        QVERIFY(SaveProfilesFile(m_file,
                                 {profile("Kantor", "first.example", "Y"), profile("Kantor", "second.example", "N")}));
        TKoneksiProfile result;
        QVERIFY(runShowKoneksi(result, m_file, [](TFKoneksi &d) {
            selectRow(d, 1);
            button(d, "btnOK")->click();
        }));
        QCOMPARE(result.server, QStringLiteral("second.example"));
        QList<TKoneksiProfile> saved;
        LoadProfilesFile(m_file, saved);
        QCOMPARE(saved[0].enabled, QStringLiteral("N"));
        QCOMPARE(saved[1].enabled, QStringLiteral("Y"));
    }

    void cancelAndTheFrameWriteNothing()
    {
        const QList<TKoneksiProfile> before{profile("A", "a.example", "Y"), profile("B", "b.example", "N")};
        QVERIFY(SaveProfilesFile(m_file, before));
        ScriptedAnswerer answers;
        // Cancel and the window frame each get one round, with a "Ya" queued for the delete
        // inside.
        for (bool byFrame : {false, true}) {
            TKoneksiProfile result = profile("stale", "x", "Y");
            answers.queueYa();
            QVERIFY(!runShowKoneksi(result, m_file, [byFrame](TFKoneksi &d) {
                selectRow(d, 1);
                button(d, "btnDelete")->click();  // answered "Ya": gone from the table only
                QCOMPARE(d.table().count(), 1);
                if (byFrame) {
                    d.close();
                    // The frame gives result 0 while Cancel gives 2; both leave the file as before
                    // and reset the result.
                    QCOMPARE(d.result(), 0);
                } else {
                    button(d, "btnCancel")->click();
                    QCOMPARE(d.result(), 2);
                }
            }));
            QCOMPARE(result, TKoneksiProfile{});
            QList<TKoneksiProfile> saved;
            LoadProfilesFile(m_file, saved);
            QCOMPARE(saved, before);
        }
    }

    // A damaged file is set aside whole and the user told so in a warning, before the
    // dialog opens (the dialog's OK would otherwise write over it); the start-up's
    // profile source does the same before its first question.
    void aDamagedFileIsSetAsideAndTold_data()
    {
        QTest::addColumn<bool>("atStartUp");
        QTest::newRow("Setting Koneksi") << false;
        QTest::newRow("start-up") << true;
    }
    void aDamagedFileIsSetAsideAndTold()
    {
        QFETCH(bool, atStartUp);
        // The config folder is created here because init only removes the file.
        QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
        QFile damaged(m_file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // Content that is not a profiles file, kept to compare byte for byte after it is set
        // aside.
        damaged.write("rusak");
        damaged.close();

        ScriptedAnswerer answers;
        TKoneksiProfile result = profile("stale", "x", "Y");
        if (atStartUp) {
            // The home variable is saved and put back after, so the other tests resolve paths as
            // before; pointed at the temporary folder, KoneksiFileName resolves to this test's
            // file.
            const QByteArray home = qgetenv("KALVENDORA_HOME");
            qputenv("KALVENDORA_HOME", QFile::encodeName(m_dir.path()));
            QCOMPARE(KoneksiFileName(), m_file);
            FileProfileSource source;
            // The start-up source reports no active profile for the damaged file.
            QVERIFY(!source.loadActiveProfile(result));
            qputenv("KALVENDORA_HOME", home);
        } else {
            QVERIFY(!runShowKoneksi(result, m_file, [&answers](TFKoneksi &d) {
                QCOMPARE(answers.count(), 1);  // told before the dialog showed
                QCOMPARE(d.table().count(), 0);
                button(d, "btnCancel")->click();
            }));
        }
        // The damaged file is renamed to a name starting "koneksi.vtd.rusak-" in the same folder;
        // exactly one such file must exist.
        const QStringList kept =
            QDir(QFileInfo(m_file).absolutePath()).entryList({QStringLiteral("koneksi.vtd.rusak-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QString aside = QFileInfo(m_file).absolutePath() + u'/' + kept.first();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, BoxKind::Peringatan);
        // The warning's text is built by ProfilesFileSetAsideText from the original and the new
        // path, so the user learns where the file went.
        QCOMPARE(answers.last().text, ProfilesFileSetAsideText(m_file, aside));
        QVERIFY(!QFile::exists(m_file));
        QFile keptFile(aside);
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), QByteArray("rusak"));
        keptFile.close();
        // Removed because the folder is shared by both data rows and the later tests; the second
        // row would otherwise find two set-aside files.
        QFile::remove(aside);
    }

private:
    // Lives as long as the test object, so every test function works in the same folder.
    QTemporaryDir m_dir;
    QString m_file;
};

QTEST_MAIN(TestUKoneksi)
#include "test_u_koneksi.moc"
