// The session token: the text it is made of, and tokens of 32 lower-case hex digits that
// differ from one login to the next.
#include "core/file_utils.h"
#include "session/session_token.h"

#include <QRegularExpression>
#include <QTest>

class TestSessionToken : public QObject
{
    Q_OBJECT
private slots:
    void sourceText()
    {
        const QDateTime now(QDate(2024, 3, 5), QTime(7, 8, 9, 42));
        QCOMPARE(SessionTokenSource(QStringLiteral("000"), QStringLiteral("Budi"), now, 10241023),
                 QStringLiteral("000Budi2024030507080904210241023"));
    }

    void tokensAre32HexDigitsAndDiffer()
    {
        const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString token = NewSessionToken(QStringLiteral("000"), QStringLiteral("Budi"));
            QVERIFY2(hex32.match(token).hasMatch(), qPrintable(token));
            seen.insert(token);
        }
        QCOMPARE(seen.size(), 50);  // same user, same millisecond: the random part differs
    }
};

QTEST_MAIN(TestSessionToken)
#include "test_session_token.moc"
