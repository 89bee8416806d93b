// The start-up's connect loop, driven with a stand-in profile store, settings dialog and
// connection, and scripted answers: the sequence of questions, error boxes, settings
// dialogs and connection attempts, and whether it ends connected.
#include "core/busy_cursor.h"
#include "session/connect_loop.h"
#include "tests/support/scripted_answerer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString GoodPassword = QStringLiteral("benar");

// Builds the profile for a scripted kind. "none" returns the record untouched, so it is not
// enabled and loadActiveProfile reports no profile. Any other kind gives a full enabled profile.
// Only "good" gets GoodPassword; "wrong", or any other word, gets a password that FakeConnector
// refuses.
TKoneksiProfile profileNamed(const QString &kind)
{
    TKoneksiProfile p;
    if (kind == QLatin1String("none"))
        return p;
    p.profile = QStringLiteral("Pusat");
    p.server = QStringLiteral("127.0.0.1");
    p.port = 3306;
    p.uid = QStringLiteral("kasir");
    p.pwd = kind == QLatin1String("good") ? GoodPassword : QStringLiteral("salah");
    p.db = QStringLiteral("kalvendora");
    p.enabled = QStringLiteral("Y");
    return p;
}

// What happened, in order: the stand-ins note their own steps together with the number
// of boxes shown so far, so the boxes can be put in between afterwards.
struct Event
{
    // "S"/"S+" for a settings dialog cancelled or confirmed, "C"/"C+" for a connect that failed or
    // opened.
    QString token;
    // How many boxes the answerer had recorded when this step happened. sequence() uses it to put
    // the boxes back in their place between the steps.
    int boxesBefore;
};

class FakeProfiles : public ProfileSource
{
public:
    FakeProfiles(QList<Event> &events, const ScriptedAnswerer &answers, const QString &initial,
                 const QStringList &settings)
        : m_events(events)
        , m_answers(answers)
        , m_initial(initial)
        , m_settings(settings)
    {
    }
    // Called with no scripted step. It succeeds only when the initial kind is not "none", because
    // only profileNamed's full profiles carry "Y".
    bool loadActiveProfile(TKoneksiProfile &profile) override
    {
        profile = profileNamed(m_initial);
        return profile.enabled == QLatin1String("Y");
    }
    // Each settings dialog takes the next scripted outcome: "cancel", or OK with the
    // profile "good" or "wrong" enabled.
    bool showKoneksi(TKoneksiProfile &profile) override
    {
        ClearProfile(profile);
        // Once the scripted outcomes run out, a dialog counts as cancelled, so a loop that opens
        // more dialogs than were scripted still ends.
        const QString outcome = m_settings.isEmpty() ? QStringLiteral("cancel") : m_settings.takeFirst();
        // The token is stamped with the box count at this moment, so a box shown before this
        // dialog is listed before its "S".
        m_events.append(
            {outcome == QLatin1String("cancel") ? QStringLiteral("S") : QStringLiteral("S+"), m_answers.count()});
        if (outcome == QLatin1String("cancel"))
            return false;
        profile = profileNamed(outcome);
        return true;
    }

private:
    // Both references belong to the test and must outlive this object; FakeConnector writes into
    // the same list, so its steps and the dialogs interleave in call order.
    QList<Event> &m_events;
    const ScriptedAnswerer &m_answers;
    QString m_initial;
    // Taken from the front, one outcome per dialog.
    QStringList m_settings;
};

class FakeConnector : public DatabaseConnector
{
public:
    FakeConnector(QList<Event> &events, const ScriptedAnswerer &answers)
        : m_events(events)
        , m_answers(answers)
    {
    }
    bool tryOpen(const TKoneksiProfile &profile) override
    {
        // Starts true and stays true only while the busy cursor is on at every attempt; once false
        // it stays false. A run that never connects leaves it true.
        busyEveryTime = busyEveryTime && IsBusyCursorOn();
        // Only the password decides; the server, port and other fields are not looked at.
        const bool opens = profile.pwd == GoodPassword;
        m_events.append({opens ? QStringLiteral("C+") : QStringLiteral("C"), m_answers.count()});
        return opens;
    }
    bool busyEveryTime = true;

private:
    QList<Event> &m_events;
    const ScriptedAnswerer &m_answers;
};

// Turns a recorded box back into its token by comparing it with the texts for counts 1 to 5. A
// count above 5, or any other box, becomes "?" followed by its text, so the sequence comparison
// fails and shows that text.
QString boxToken(const RecordedBox &box)
{
    for (int n = 1; n <= 5; ++n) {
        if (box.kind == BoxKind::Konfirmasi && box.text == NoProfileText(n))
            return QStringLiteral("Q%1").arg(n);
        if (box.kind == BoxKind::Error && box.text == ConnectFailedText(n))
            return QStringLiteral("E%1").arg(n);
    }
    return QStringLiteral("?") + box.text;
}

// Merges the steps and the boxes into one line. Before each step, it emits the boxes up to that
// step's count, then any boxes shown after the last step. Example: steps C(0), S+(1), C+(1) with
// one error box at count 1 give "C E1 S+ C+".
QString sequence(const QList<Event> &events, const ScriptedAnswerer &answers)
{
    QStringList tokens;
    int shown = 0;
    for (const Event &e : events) {
        for (; shown < e.boxesBefore; ++shown)
            tokens << boxToken(answers.boxes()[shown]);
        tokens << e.token;
    }
    for (; shown < answers.count(); ++shown)
        tokens << boxToken(answers.boxes()[shown]);
    return tokens.join(QLatin1Char(' '));
}

}  // namespace

class TestConnectLoop : public QObject
{
    Q_OBJECT
private slots:
    void messagesCarryThePlainCount()
    {
        // The count is written as a plain number after "Jumlah gagal:", and the lines are split by
        // "\r".
        QCOMPARE(ConnectFailedText(1), QStringLiteral("GAGAL KONEKSI KE DATABASE!!!\rJumlah gagal: 1"));
        QCOMPARE(NoProfileText(2), QStringLiteral("Data Koneksi belum dipilih. \rJumlah gagal: 2\rCoba lagi?"));
    }

    void scenarios_data()
    {
        QTest::addColumn<QString>("initial");       // the enabled profile at start: none, good, wrong
        QTest::addColumn<QStringList>("settings");  // what each settings dialog ends with
        QTest::addColumn<QList<int>>("answers");    // the answers to the no-profile question
        QTest::addColumn<QString>("expected");      // Q question, E error box, S settings, C connect
        QTest::addColumn<bool>("connected");

        // After the third cancelled dialog no fourth question is asked, and the loop ends
        // unconnected.
        QTest::newRow("no file, Ya three times, settings cancelled each time")
            << "none" << QStringList{"cancel", "cancel", "cancel"} << QList<int>{mrYa, mrYa, mrYa} << "Q1 S Q2 S Q3 S"
            << false;
        QTest::newRow("Tidak to the first question") << "none" << QStringList{} << QList<int>{mrTidak} << "Q1" << false;
        QTest::newRow("no file, a profile made in the settings")
            << "none" << QStringList{"good"} << QList<int>{mrYa} << "Q1 S+ C+" << true;
        // A good stored profile connects at once, with no box or dialog.
        QTest::newRow("good profile") << "good" << QStringList{} << QList<int>{} << "C+" << true;
        QTest::newRow("wrong password corrected in the settings")
            << "wrong" << QStringList{"good"} << QList<int>{} << "C E1 S+ C+" << true;
        QTest::newRow("wrong password, settings cancelled, then Tidak")
            << "wrong" << QStringList{"cancel"} << QList<int>{mrTidak} << "C E1 S Q2" << false;
        QTest::newRow("wrong password, settings cancelled, Ya, profile fixed")
            << "wrong" << QStringList{"cancel", "good"} << QList<int>{mrYa} << "C E1 S Q2 S+ C+" << true;
        // Each failed connect shows its error with the next count and opens the settings. The
        // third "wrong" profile is not tried again.
        QTest::newRow("three connect failures")
            << "wrong" << QStringList{"wrong", "wrong", "wrong"} << QList<int>{} << "C E1 S+ C E2 S+ C E3 S+" << false;
        // One count runs across both kinds of failure: the question was failure 1, so the failed
        // connect that follows shows E2, not E1.
        QTest::newRow("both kinds of failure count: a question, then a failed connect")
            << "none" << QStringList{"wrong", "good"} << QList<int>{mrYa} << "Q1 S+ C E2 S+ C+" << true;
    }
    void scenarios()
    {
        QFETCH(QString, initial);
        QFETCH(QStringList, settings);
        QFETCH(QList<int>, answers);
        QFETCH(QString, expected);
        QFETCH(bool, connected);

        ScriptedAnswerer boxes;
        // Each no-profile question takes the next queued answer in order.
        for (int a : answers)
            boxes.queue(a);
        QList<Event> events;
        FakeProfiles profiles(events, boxes, initial, settings);
        FakeConnector connector(events, boxes);

        QCOMPARE(RunConnectLoop(profiles, connector), connected);
        QCOMPARE(sequence(events, boxes), expected);
        // Every scripted answer must have been used; a question the loop did not ask would leave
        // one pending.
        QCOMPARE(boxes.pendingAnswers(), 0);
        QVERIFY(connector.busyEveryTime);
        // The busy cursor must have been on at every connect attempt and be off again once the
        // loop returns.
        QVERIFY(!IsBusyCursorOn());
    }

    // The real profile store: a profile flagged "y" in the file connects like "Y".
    void lowerCaseFlagInTheFileConnects()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Points KoneksiFileName() at the temporary folder, so the real profile store reads the
        // file saved here.
        qputenv("KALVENDORA_HOME", QFile::encodeName(home.path()));
        TKoneksiProfile stored = profileNamed(QStringLiteral("good"));
        stored.enabled = QStringLiteral("y");
        QVERIFY(SaveProfilesFile(KoneksiFileName(), {stored}));

        ScriptedAnswerer boxes;
        QList<Event> events;
        FileProfileSource profiles;
        FakeConnector connector(events, boxes);
        // FileProfileSource reads the file just written; no boxes are scripted, so the connect
        // must come from the lower-case "y" row alone.
        QVERIFY(RunConnectLoop(profiles, connector));
        QCOMPARE(sequence(events, boxes), QStringLiteral("C+"));
        // Cleared so later tests do not look into this folder.
        qunsetenv("KALVENDORA_HOME");
    }
};

QTEST_MAIN(TestConnectLoop)
#include "test_connect_loop.moc"
