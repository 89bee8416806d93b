// Reading SQL text without a server: the script splitter, named parameters, identifier
// checks and LIKE matching for local filters.
#include "platform/data/like_match.h"
#include "platform/data/sql_text.h"

#include <QTest>

class TestSqlText : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a script, whether a backslash escapes inside quotes, and the statements
    // expected back. The rows show that each statement comes back trimmed and without its
    // delimiter, that a comment between statements stays at the front of the statement after it,
    // and that pieces that are empty or only comments are dropped.
    void splitsScripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("backslashEscapes");
        QTest::addColumn<QStringList>("statements");

        QTest::newRow("two statements") << "select 1; select 2;" << false << QStringList{"select 1", "select 2"};
        QTest::newRow("last without delimiter")
            << "select 1;\nselect 2" << false << QStringList{"select 1", "select 2"};
        QTest::newRow("; in single quotes") << "insert into t values ('a;b'); select 2" << false
                                            << QStringList{"insert into t values ('a;b')", "select 2"};
        QTest::newRow("; in double quotes")
            << "select \"a;b\"; select 2" << false << QStringList{"select \"a;b\"", "select 2"};
        QTest::newRow("; in backticks") << "select `a;b` from t; select 2" << false
                                        << QStringList{"select `a;b` from t", "select 2"};
        QTest::newRow("doubled quote") << "select 'it''s; fine'; select 2" << false
                                       << QStringList{"select 'it''s; fine'", "select 2"};
        // In C++ the script holds 'a\' so, with backslashEscapes false, the backslash is an
        // ordinary character, the quote closes the string, and the following ; splits.
        QTest::newRow("backslash is ordinary in our sessions")
            << "insert into t values ('a\\'); select 2" << false
            << QStringList{"insert into t values ('a\\')", "select 2"};
        // With backslashEscapes true, \' stays inside the string, so the ; after b is quoted text;
        // the string ends at c' and only the next ; splits.
        QTest::newRow("backslash escapes when asked")
            << "select 'a\\'b;c'; select 2" << true << QStringList{"select 'a\\'b;c'", "select 2"};
        // The comment comes after the first delimiter, so it starts the second statement, and its
        // ; is not a split point.
        QTest::newRow("-- comment") << "select 1; -- a; b\nselect 2;" << false
                                    << QStringList{"select 1", "-- a; b\nselect 2"};
        // A "--" with no blank after it does not start a comment, so the following ; still splits.
        QTest::newRow("-- without blank is two minus signs")
            << "select 1--1; select 2" << false << QStringList{"select 1--1", "select 2"};
        QTest::newRow("# comment") << "select 1; # x;y\nselect 2" << false
                                   << QStringList{"select 1", "# x;y\nselect 2"};
        QTest::newRow("block comment") << "select /* ; */ 1; select 2" << false
                                       << QStringList{"select /* ; */ 1", "select 2"};
        // Whatever follows the last delimiter is only comments, so no second statement is
        // produced.
        QTest::newRow("comment-only tail dropped")
            << "select 1; -- end\n/* done */" << false << QStringList{"select 1"};
        QTest::newRow("empty statements dropped") << ";; select 1;;\n;" << false << QStringList{"select 1"};
        // "DELIMITER $$" makes $$ the delimiter, so the ; inside the body stay in the statement.
        // "DELIMITER ;" then restores ; and neither command line is returned as a statement.
        QTest::newRow("DELIMITER block")
            << "DELIMITER $$\nCREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\n  SELECT 2;\nEND$$\nDELIMITER ;\nCALL p();"
            << false << QStringList{"CREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\n  SELECT 2;\nEND", "CALL p()"};
        // The command is recognised in any letter case and with any delimiter text, here //.
        QTest::newRow("delimiter in lower case") << "delimiter //\nselect 1; select 2//\ndelimiter ;\nselect 3;"
                                                 << false << QStringList{"select 1; select 2", "select 3"};
        // "delimiter" is only a command at the start of a statement; here it follows "set" on a
        // new line and stays column text.
        QTest::newRow("the word inside a statement is no command")
            << "update t set\ndelimiter = 1;" << false << QStringList{"update t set\ndelimiter = 1"};
        // A quote that never closes runs to the end of the script rather than giving an error, so
        // everything after it is one statement.
        QTest::newRow("unclosed quote runs to the end")
            << "select 'a; select 2" << false << QStringList{"select 'a; select 2"};
        // Whitespace alone gives an empty list, not one empty statement.
        QTest::newRow("blank script") << "  \n\t" << false << QStringList{};
    }
    void splitsScripts()
    {
        QFETCH(QString, script);
        QFETCH(bool, backslashEscapes);
        QFETCH(QStringList, statements);
        QCOMPARE(SplitSqlScript(script, SqlSyntax{backslashEscapes}), statements);
    }

    // A parameter is a colon followed by a name of letters, digits and underscores. Names come
    // back in text order, and repeats are kept. The rows show that a colon inside quotes or
    // comments, in :=, after a label, or before a digit is not a parameter.
    void findsNamedParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one") << "select * from sys_unit where kode = :kdunit" << QStringList{"kdunit"};
        QTest::newRow("same name twice") << "select :a, :a" << QStringList{"a", "a"};
        QTest::newRow("underscores and digits") << "values (:d_, :k_, :jurid2)" << QStringList{"d_", "k_", "jurid2"};
        QTest::newRow("inside quotes") << "select ':x', \":y\", `:z`" << QStringList{};
        QTest::newRow("inside comments") << "select 1 -- :x\n/* :y */ # :z" << QStringList{};
        QTest::newRow("assignment") << "select @v := 1, @w:=2" << QStringList{};
        // The colon comes right after the word lbl, so LOOP is a label's keyword, not a parameter
        // name.
        QTest::newRow("label") << "lbl:LOOP leave lbl; end loop lbl" << QStringList{};
        // '10:30' is quoted text, and ":1" starts with a digit, so neither is a parameter.
        QTest::newRow("time text and digits") << "select '10:30', 1 :1" << QStringList{};
    }
    void findsNamedParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QStringList found;
        for (const SqlPlaceholder &p : FindSqlPlaceholders(sql))
            found << p.name;
        QCOMPARE(found, names);
    }

    // Each occurrence becomes ?, the repeated :a included, and the quoted ':b' is left alone. The
    // placeholder list passed in must come from the same text, since its entries say what to
    // replace.
    void rewritesToPositional()
    {
        const QString sql = QStringLiteral("select :a, ':b', :c from t where x = :a");
        QCOMPARE(ToPositionalPlaceholders(sql, FindSqlPlaceholders(sql)),
                 QStringLiteral("select ?, ':b', ? from t where x = ?"));
    }

    // The rows show the rules. A name may start with a letter, underscore or $, and may have one
    // dot qualifier at most. Digits first, blanks, quotes, brackets, semicolons, a second dot and
    // the empty string are all rejected.
    void checksIdentifiers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("table") << "acc_jurnal" << true;
        QTest::newRow("qualified") << "t.id" << true;
        QTest::newRow("dollar") << "$x" << true;
        QTest::newRow("digit first") << "1abc" << false;
        QTest::newRow("blank inside") << "a b" << false;
        QTest::newRow("statement") << "t; drop table x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("quoted") << "`t`" << false;
        QTest::newRow("twice qualified") << "a.b.c" << false;
        QTest::newRow("bracket") << "nama)" << false;
    }
    void checksIdentifiers()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(IsSqlIdentifier(name), valid);
    }

    // Whitespace and comments are skipped and the first word comes back in upper case. The result
    // is empty when the text is blank or starts with something other than a word, such as "(".
    void readsLeadingKeyword_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("plain") << "call p()"
                               << "CALL";
        QTest::newRow("after comments") << "  /* c */ -- x\n call p()"
                                        << "CALL";
        QTest::newRow("bracket") << "(select 1)"
                                 << "";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void readsLeadingKeyword()
    {
        QFETCH(QString, sql);
        QFETCH(QString, keyword);
        QCOMPARE(LeadingSqlKeyword(sql), keyword);
    }

    // The rows show how matching works. Case is ignored. % matches any run of characters, the
    // empty run included, and _ matches exactly one character. A backslash makes the next
    // character literal, and a backslash at the very end stands for itself. An empty pattern
    // matches only empty text.
    void matchesLike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("inside, any case") << "Kas Besar"
                                          << "%KAS%" << true;
        QTest::newRow("whole, any case") << "kas"
                                         << "KAS" << true;
        QTest::newRow("_ is one character") << "abc"
                                            << "a_c" << true;
        QTest::newRow("_ is not two") << "abbc"
                                      << "a_c" << false;
        QTest::newRow("% alone") << "abc"
                                 << "%" << true;
        QTest::newRow("% on empty text") << ""
                                         << "%" << true;
        QTest::newRow("empty pattern, empty text") << ""
                                                   << "" << true;
        QTest::newRow("empty pattern, some text") << "a"
                                                  << "" << false;
        QTest::newRow("suffix") << "abc"
                                << "%c" << true;
        QTest::newRow("suffix missing") << "abcd"
                                        << "%c" << false;
        // The first "iss" (index 1) is followed later by "ip" at index 7, and the final % takes
        // the remaining "pi"; each % must let the search go on past its first chance.
        QTest::newRow("backtracking") << "mississippi"
                                      << "%iss%ip%" << true;
        QTest::newRow("no match") << "Bank"
                                  << "%KAS%" << false;
        QTest::newRow("backslash takes _ as it is") << "a_b"
                                                    << "a\\_b" << true;
        QTest::newRow("escaped _ is no wildcard") << "axb"
                                                  << "a\\_b" << false;
        QTest::newRow("escaped %") << "100%"
                                   << "100\\%" << true;
        QTest::newRow("escaped % is no wildcard") << "1000"
                                                  << "100\\%" << false;
        QTest::newRow("escaped letter") << "ab"
                                        << "a\\b" << true;
        QTest::newRow("escaped letter ignores case") << "A"
                                                     << "\\a" << true;
        QTest::newRow("trailing backslash stands for itself") << "a\\"
                                                              << "a\\" << true;
        QTest::newRow("trailing backslash is not a wildcard") << "ab"
                                                              << "a\\" << false;
        // Case is folded beyond ASCII, so ë matches Ë.
        QTest::newRow("letters beyond ASCII") << "Zoë"
                                              << "%OË%" << true;
        // The emoji is a surrogate pair, two UTF-16 units in QString, yet _ still matches it as
        // one character.
        QTest::newRow("_ is one code point") << "a😀b"
                                             << "a_b" << true;
    }
    void matchesLike()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(SqlLikeMatch(text, pattern), matches);
    }

    // A search text is found as it is: its pattern, and what that pattern finds locally.
    void searchTextTakenLiterally_data()
    {
        // LikeContainsPattern wraps the search in % and puts '!' before each %, _ and ! in it;
        // every other character, quotes and backslashes included, passes through unchanged.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain") << "bca"
                               << "%bca%"
                               << "Bank BCA" << true;
        // "50%" becomes "%50!%%": the middle % is escaped by !, and the outer two are wildcards.
        QTest::newRow("percent finds a percent sign") << "50%"
                                                      << "%50!%%"
                                                      << "Diskon 50%" << true;
        QTest::newRow("percent is no wildcard") << "50%"
                                                << "%50!%%"
                                                << "50 kg" << false;
        // "%" becomes "%!%%", which matches only text that contains a percent sign.
        QTest::newRow("lone percent finds no other row") << "%"
                                                         << "%!%%"
                                                         << "Kas Besar" << false;
        QTest::newRow("underscore finds an underscore") << "a_b"
                                                        << "%a!_b%"
                                                        << "Piutang a_b" << true;
        QTest::newRow("underscore is no wildcard") << "a_b"
                                                   << "%a!_b%"
                                                   << "axb" << false;
        // The escape character itself is doubled, "!" becoming "!!".
        QTest::newRow("escape character") << "hi!"
                                          << "%hi!!%"
                                          << "say hi!" << true;
        // With '!' as the escape, the backslash is literal and needs no escape; case is ignored,
        // so "o'b\x" matches.
        QTest::newRow("quote and backslash") << "O'B\\"
                                             << "%O'B\\%"
                                             << "o'b\\x" << true;
    }
    void searchTextTakenLiterally()
    {
        QFETCH(QString, search);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // The built pattern, the direct local test and a pattern object compiled with the same
        // escape character must all agree.
        QCOMPARE(LikeContainsPattern(search), pattern);
        QCOMPARE(LikeContains(text, search), found);
        QCOMPARE(SqlLikePattern(pattern, LikeEscapeChar).matches(text), found);
    }
};

// QCoreApplication only; nothing here needs widgets.
QTEST_GUILESS_MAIN(TestSqlText)
#include "test_sql_text.moc"
