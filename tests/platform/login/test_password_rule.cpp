// The change-password rule: its checks in their fixed order, each with its message and
// the field it focuses, and what passes.
#include "platform/login/password_hash.h"
#include "platform/login/password_rule.h"

#include <QTest>

// Registers the enum with Qt's meta-type system, so addColumn<PasswordField> and QFETCH can carry
// it in a QVariant; without it the focus column does not compile.
Q_DECLARE_METATYPE(PasswordField)

namespace {

// One shared text for every content refusal, with its lines joined by carriage returns. The rows
// compare it exactly, which shows the check gives the same message for a name, the login, the
// forbidden word or a digit run.
const QString InvalidText = QStringLiteral("Password baru tidak valid!"
                                           "\rPassword tidak boleh sama dengan username/nama Anda."
                                           "\rPassword tidak boleh kata \"test\"."
                                           "\rPassword tidak boleh angka berurutan.");

}  // namespace

class TestPasswordRule : public QObject
{
    Q_OBJECT
private slots:
    // Each row types a current password, a new one and its confirmation against the fixed user
    // built in rule(), and gives the message and focused field expected. Where two checks would
    // fail at once, the row fixes their order, because only the first failing check's message
    // comes back.
    void rule_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");  // empty: passes
        QTest::addColumn<PasswordField>("focus");

        const QString wrongCurrent = QStringLiteral("Password saat ini tidak sesuai!");
        const QString mismatch = QStringLiteral("Kata sandi baru dan konfirmasi harus sama.");
        const QString same = QStringLiteral("Password baru sama dengan yang lama.");
        const QString tooShort = QStringLiteral("Minimum password 5 karakter");
        const auto Current = PasswordField::Current;
        const auto New = PasswordField::New;
        const auto None = PasswordField::None;

        // The user: display name "Budi Santoso", login "budi", password "Lama#2024".
        QTest::newRow("current wrong") << "lama#2024"
                                       << "Kopi!77x"
                                       << "Kopi!77x" << wrongCurrent << Current;
        // The current password is wrong, the new one has one character and the confirmation
        // differs, yet only the current-password message returns, so that check runs first. The
        // row above shows the check is case-sensitive: lama#2024 differs from the stored password
        // only in its first letter.
        QTest::newRow("current wrong comes first") << "x"
                                                   << "a"
                                                   << "b" << wrongCurrent << Current;
        // The new password equals the old one but its confirmation differs in case. The mismatch
        // message wins, so the confirmation is compared, case-sensitively, before the same-as-old
        // check.
        QTest::newRow("mismatch before same as old") << "Lama#2024"
                                                     << "Lama#2024"
                                                     << "lama#2024" << mismatch << New;
        QTest::newRow("same as old") << "Lama#2024"
                                     << "Lama#2024"
                                     << "Lama#2024" << same << New;
        // With the default settings an empty new password gets only the length message;
        // forcedPasswordRefusesEmpty shows the other message when forcePassword is set.
        QTest::newRow("empty is only too short") << "Lama#2024"
                                                 << ""
                                                 << "" << tooShort << New;
        QTest::newRow("three characters") << "Lama#2024"
                                          << "x9!"
                                          << "x9!" << tooShort << New;
        // 1234 is both four characters long and a digit run, and the length message wins, so
        // length is checked before content. 34567 passes length at five characters, so the default
        // minimum is five, as the message says.
        QTest::newRow("short before invalid") << "Lama#2024"
                                              << "1234"
                                              << "1234" << tooShort << New;
        QTest::newRow("digit run") << "Lama#2024"
                                   << "34567"
                                   << "34567" << InvalidText << New;
        // There is no ascending run here, but the stretches 321 and 654 run downward, so
        // descending digits are refused too.
        QTest::newRow("digits backwards") << "Lama#2024"
                                          << "0321654"
                                          << "0321654" << InvalidText << New;
        // TEST in capitals after the descending 87 is refused, so the forbidden word matches
        // without regard to case.
        QTest::newRow("test in any case") << "Lama#2024"
                                          << "87TEST"
                                          << "87TEST" << InvalidText << New;
        // Santo is only part of the user's surname, and that is enough to refuse it.
        QTest::newRow("part of the name") << "Lama#2024"
                                          << "Santo"
                                          << "Santo" << InvalidText << New;
        // A password made only of such pieces is refused even when the pieces come from different
        // sources, here the forbidden word followed by the login.
        QTest::newRow("across the text and the name") << "Lama#2024"
                                                      << "testbudi"
                                                      << "testbudi" << InvalidText << New;
        // oso is the tail of the surname and bud the start of the login.
        QTest::newRow("name then login") << "Lama#2024"
                                         << "osobud"
                                         << "osobud" << InvalidText << New;
        // 12345 alone would be a digit run, but the x comes from none of the sources, so the
        // password passes with no message and no focus.
        QTest::newRow("a letter outside the texts passes") << "Lama#2024"
                                                           << "12345x"
                                                           << "12345x"
                                                           << "" << None;
        QTest::newRow("good password") << "Lama#2024"
                                       << "Kopi!77x"
                                       << "Kopi!77x"
                                       << "" << None;
    }
    // The user is built with the stored password as its hash, so CheckNewPassword checks the typed
    // current password against the hash, not against plain text.
    void rule()
    {
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(PasswordField, focus);

        const PasswordRuleUser user{PasswordHash(QStringLiteral("Lama#2024")), QStringLiteral("Budi Santoso"),
                                    QStringLiteral("budi")};
        const PasswordCheck check = CheckNewPassword({current, newPassword, confirmation}, user);
        // ok must be true exactly when no message is expected, so every refusing row also checks
        // that the result is marked failed.
        QCOMPARE(check.ok, message.isEmpty());
        QCOMPARE(check.message, message);
        QCOMPARE(check.focus, focus);
    }

    // This test calls the three-argument overload; rule() relies on the defaults, under which an
    // empty new password gets only the length message.
    void forcedPasswordRefusesEmpty()
    {
        const PasswordRuleUser user{PasswordHash(QStringLiteral("Lama#2024")), QStringLiteral("Budi"),
                                    QStringLiteral("budi")};
        PasswordRuleSettings forced;
        forced.forcePassword = true;
        // The empty new password and confirmation are equal and the current password is right, so
        // only the forcePassword rule can produce this message.
        const PasswordCheck check = CheckNewPassword({QStringLiteral("Lama#2024"), {}, {}}, user, forced);
        QCOMPARE(check.message, QStringLiteral("Password harus diisi"));
    }

    void hashIsTheServersMd5OfUtf8()
    {
        // md5('rahasia') and md5('Zoë') as the server computes them on a utf8mb4 connection.
        QCOMPARE(PasswordHash(QStringLiteral("rahasia")), QStringLiteral("aca8bf10e246aab3ebf66f7e3717f379"));
        // The non-ASCII letter is hashed as its two UTF-8 bytes; a single-byte encoding would give
        // a different digest.
        QCOMPARE(PasswordHash(QStringLiteral("Zo\u00EB")), QStringLiteral("fbd3c7b5dac87c9c6dd47b139416cdbe"));
        // A stored hash written in capitals still matches, so the hex comparison ignores case.
        QVERIFY(PasswordMatches(QStringLiteral("rahasia"), QStringLiteral("AC1A11908EFBFCDE864E7DA7F3D005DF")));
        // The password itself stays case-sensitive: Rahasia does not match the hash of rahasia.
        QVERIFY(!PasswordMatches(QStringLiteral("Rahasia"), PasswordHash(QStringLiteral("rahasia"))));
        QVERIFY(!PasswordMatches(QString(), QString()));  // an empty hash matches nothing
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestPasswordRule)
#include "test_password_rule.moc"
