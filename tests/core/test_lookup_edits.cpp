// The lookup edit (TButtonedEdit) and the plain edit (TEdit), offscreen: the required
// field check and its "Warning" box, the lookup by button and Up key, the data fields
// through entering and leaving, and completion from the edit's own list.
#include "core/controls/buttoned_edit.h"
#include "core/controls/plain_edit.h"
#include "tests/support/scripted_answerer.h"

#include <QAction>
#include <QCompleter>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A shown, active window holding a lookup edit, a plain edit and a third edit to move to.
struct Form
{
    // Members are built in declaration order, so the window exists before the edits that take it
    // as their parent, and it deletes them when it goes.
    QWidget window;
    TButtonedEdit *lookup = new TButtonedEdit(&window);
    TEdit *plain = new TEdit(&window);
    TEdit *other = new TEdit(&window);

    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(lookup);
        layout->addWidget(plain);
        layout->addWidget(other);
        window.show();
        // Activation lets each test wait for an active window, which the focus checks need.
        window.activateWindow();
    }

    DataLineEdit *edit(const QString &kind)
    {
        // Both kinds are reached through DataLineEdit so one table of rows can test each; any kind
        // other than "lookup" gives the plain edit.
        return kind == QLatin1String("lookup") ? static_cast<DataLineEdit *>(lookup) : plain;
    }
};

// A window's key handling on an edit: it uses the X key and lets every other key pass.
class UsesKeyX : public QObject
{
public:
    int used = 0;
    int passed = 0;

protected:
    // Returning true stops X before the edit sees it. Every other key press is counted and passed
    // on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_X) {
            ++used;
            return true;
        }
        ++passed;
        return false;
    }
};

// How an edit looked while its "Warning" box was open.
struct Flash
{
    // The box answerer fills these fields, so they hold the edit's state while the box is open,
    // not after CheckKosong returns.
    QString text;
    QString selected;
    bool focused = false;
    QColor background;
    QColor foreground;
    bool bold = false;
};

}  // namespace

class TestLookupEdits : public QObject
{
    Q_OBJECT
private slots:
    // The picture the program ships for the lookup button is one Qt can read, and the
    // edits made afterwards show it; an unreadable one leaves the drawn dots.
    void buttonShowsTheShippedPicture()
    {
        // A home folder that does not exist makes the load return false; the source folder then
        // makes it succeed.
        qputenv("KALVENDORA_HOME", QByteArray("/nonexistent"));
        QVERIFY(!TButtonedEdit::LoadButtonPicture());
        qputenv("KALVENDORA_HOME", QByteArray(KV_SOURCE_DIR));
        QVERIFY(TButtonedEdit::LoadButtonPicture());
        // The edit is made after the load, so its button shows the loaded picture. Its 16 by 16
        // pixmap must equal the shipped file once both are in one pixel format.
        TButtonedEdit edit;
        const QImage shown = edit.rightButton()->icon().pixmap(16, 16).toImage();
        const QImage shipped(QStringLiteral(KV_SOURCE_DIR "/imgs/lookup.png"));
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        qunsetenv("KALVENDORA_HOME");
    }

    void isKosong_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kosong");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << "   " << true;
        QTest::newRow("tab and line break") << "\t\r\n" << true;
        // Control characters count as blank like spaces do, while a no-break space counts as text.
        QTest::newRow("control characters") << QStringLiteral("\x01\x1f") << true;
        QTest::newRow("text between blanks") << " a " << false;
        QTest::newRow("no-break space is text") << QStringLiteral("\u00a0") << false;
    }
    void isKosong()
    {
        QFETCH(QString, text);
        QFETCH(bool, kosong);
        QCOMPARE(IsKosong(text), kosong);
    }

    // An empty message falls back to "Data ini masih kosong!"; any other message is shown as
    // given.
    void checkKosongFlagsABlankField_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lookup, no message") << "lookup"
                                            << ""
                                            << "Data ini masih kosong!";
        QTest::newRow("lookup, message") << "lookup"
                                         << "Supplier masih kosong."
                                         << "Supplier masih kosong.";
        QTest::newRow("plain, no message") << "plain"
                                           << ""
                                           << "Data ini masih kosong!";
        QTest::newRow("plain, message") << "plain"
                                        << "Nama masih kosong."
                                        << "Nama masih kosong.";
    }
    void checkKosongFlagsABlankField()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        DataLineEdit *edit = form.edit(kind);
        // The text is only blanks while the data fields are set, showing that the check looks at
        // the text alone and leaves the data fields untouched.
        edit->setText(QStringLiteral("  "));
        edit->setDataText(QStringLiteral("1101001"));
        edit->setDataId(42);
        edit->setDataValue(2.5);
        // Focus is moved away first, so the check must put the focus on the edit itself.
        form.other->setFocus();
        const QPalette paletteBefore = edit->palette();
        const QFont fontBefore = edit->font();
        QSignalSpy textChanges(edit, &QLineEdit::textChanged);

        Flash flash;
        QList<RecordedBox> boxes;
        // This answerer stands in for the box: it records the box and the edit's look at that
        // moment, then answers 0.
        SetMessageBoxAnswerer([&](BoxKind kindOfBox, const QString &caption, const QString &text) {
            boxes.append({kindOfBox, caption, text});
            flash = {edit->text(),
                     edit->selectedText(),
                     edit->hasFocus(),
                     edit->palette().color(QPalette::Base),
                     edit->palette().color(QPalette::Text),
                     edit->font().bold()};
            return 0;
        });
        const bool blank = edit->CheckKosong(message);
        // The answer hook is cleared before the test's locals, which the lambda holds by
        // reference, go out of scope.
        SetMessageBoxAnswerer({});

        QVERIFY(blank);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, BoxKind::Warning);
        QCOMPARE(boxes.first().caption, QStringLiteral("Warning"));
        QCOMPARE(boxes.first().text, shown);
        // While the box is open the field shows "KOSONG!" selected, white bold on red, focused.
        QCOMPARE(flash.text, QStringLiteral("KOSONG!"));
        QCOMPARE(flash.selected, QStringLiteral("KOSONG!"));
        QVERIFY(flash.focused);
        QCOMPARE(flash.background, QColor(Qt::red));
        QCOMPARE(flash.foreground, QColor(Qt::white));
        QVERIFY(flash.bold);
        // Afterwards the blanks are gone, the look is back, the focus stays, the data fields are kept.
        QCOMPARE(edit->text(), QString());
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->palette().color(QPalette::Base), paletteBefore.color(QPalette::Base));
        QCOMPARE(edit->palette().color(QPalette::Text), paletteBefore.color(QPalette::Text));
        QCOMPARE(edit->font(), fontBefore);
        QCOMPARE(edit->dataText(), QStringLiteral("1101001"));
        QCOMPARE(edit->dataId(), 42);
        QCOMPARE(edit->dataValue(), 2.5);
        // Removing the blanks afterwards did not send textChanged either.
        QCOMPARE(textChanges.count(), 0);  // the window's change handlers never saw "KOSONG!"
    }

    void checkKosongLeavesAFilledFieldAlone()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.plain->setText(QStringLiteral(" Garuda "));
        form.other->setFocus();
        ScriptedAnswerer answerer;
        // The text has letters between its blanks, so it is not blank: no box, the blanks stay,
        // and focus stays on the other edit.
        QVERIFY(!form.plain->CheckKosong());
        QCOMPARE(answerer.count(), 0);
        QCOMPARE(form.plain->text(), QStringLiteral(" Garuda "));
        QVERIFY(form.other->hasFocus());
    }

    void checkKosongStopsAtTheFirstBlankFieldInOrder()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.lookup->setText(QStringLiteral("PT Angkasa"));
        form.plain->setText(QString());
        form.other->setText(QString());
        ScriptedAnswerer answerer;
        // The windows' validation: each required field in its order, stopping at the first blank one.
        const bool stopped = form.lookup->CheckKosong(QStringLiteral("Supplier masih kosong."))
            || form.plain->CheckKosong(QStringLiteral("Nama masih kosong."))
            || form.other->CheckKosong(QStringLiteral("Kota masih kosong."));
        // || stops at the first true, so the last edit is never checked, only one box appears, and
        // the blank plain edit takes the focus.
        QVERIFY(stopped);
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(answerer.last().text, QStringLiteral("Nama masih kosong."));
        QVERIFY(form.plain->hasFocus());
    }

    void lookupOpensByButtonAndUpKeyAndKeepsItsData()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        int lookups = 0;
        // The handler stands in for a lookup window, filling the text, dataText and dataId.
        QObject::connect(form.lookup, &TButtonedEdit::rightButtonClicked, form.lookup, [&] {
            ++lookups;
            form.lookup->setText(QStringLiteral("1101001 Kas"));
            form.lookup->setDataText(QStringLiteral("1101001"));
            form.lookup->setDataId(7);
        });
        UsesKeyX window;
        form.lookup->installEventFilter(&window);

        // Triggering the button's action sends rightButtonClicked, as a click on the button would.
        form.lookup->rightButton()->trigger();
        QCOMPARE(lookups, 1);

        form.lookup->setFocus();
        QTest::keyClick(form.lookup, Qt::Key_Up);
        QCOMPARE(lookups, 2);  // the window let Up pass: the edit opens its lookup
        QCOMPARE(window.passed, 1);
        // The filter takes X, so the text is unchanged and no lookup runs.
        QTest::keyClick(form.lookup, Qt::Key_X);
        QCOMPARE(window.used, 1);
        QCOMPARE(form.lookup->text(), QStringLiteral("1101001 Kas"));  // a used key goes no further
        QCOMPARE(lookups, 2);
        form.lookup->removeEventFilter(&window);

        // Leaving and entering the edit with its text keeps the data and selects the text.
        form.other->setFocus();
        form.lookup->setFocus();
        QCOMPARE(form.lookup->dataText(), QStringLiteral("1101001"));
        QCOMPARE(form.lookup->dataId(), 7);
        QCOMPARE(form.lookup->selectedText(), QStringLiteral("1101001 Kas"));

        // Without a handler the button and Up do nothing.
        QObject::disconnect(form.lookup, &TButtonedEdit::rightButtonClicked, nullptr, nullptr);
        form.lookup->rightButton()->trigger();
        QTest::keyClick(form.lookup, Qt::Key_Up);
        QCOMPARE(lookups, 2);
        QCOMPARE(form.lookup->text(), QStringLiteral("1101001 Kas"));
    }

    // Entering an edit with an empty text must not clear data that a window set without a text.
    void enteringAnEmptyLookupEditKeepsItsData()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.other->setFocus();
        form.lookup->setDataText(QStringLiteral("1101001"));  // set by a window without a text
        form.lookup->setDataId(3);
        form.lookup->setDataValue(500000);
        form.lookup->setFocus();
        QVERIFY(form.lookup->hasFocus());
        QCOMPARE(form.lookup->dataText(), QStringLiteral("1101001"));
        QCOMPARE(form.lookup->dataId(), 3);
        QCOMPARE(form.lookup->dataValue(), 500000.0);
    }

    void emptyingTheTextByTypingDropsTheData()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.lookup->setText(QStringLiteral("1.1.0.10.01 Kas"));
        form.lookup->setDataText(QStringLiteral("1101001"));
        form.lookup->setDataId(3);
        form.other->setFocus();
        form.lookup->setFocus();
        // One Backspace empties the selected text, and emptying by typing resets dataText to empty
        // and dataId to 0.
        QTest::keyClick(form.lookup, Qt::Key_Backspace);  // the whole text is selected on entry
        QCOMPARE(form.lookup->text(), QString());
        QCOMPARE(form.lookup->dataText(), QString());
        QCOMPARE(form.lookup->dataId(), 0);
    }

    // The lookup's text colour changes while it has focus and returns to the same colour once
    // focus leaves; the cursor is a pointing hand.
    void lookupTextIsGreyWhileNotFocused()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.other->setFocus();
        const QColor grey = form.lookup->palette().color(QPalette::Text);
        form.lookup->setFocus();
        const QColor focused = form.lookup->palette().color(QPalette::Text);
        QVERIFY(grey != focused);
        form.other->setFocus();
        QCOMPARE(form.lookup->palette().color(QPalette::Text), grey);
        QCOMPARE(form.lookup->cursor().shape(), Qt::PointingHandCursor);
    }

    void plainEditRunsItsDoubleClickHandlerOnUp()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        int runs = 0;
        form.plain->setFocus();
        // Up on the plain edit sends doubleClicked, which runs the same handler as a real double
        // click.
        QTest::keyClick(form.plain, Qt::Key_Up);  // no handler: nothing
        QCOMPARE(runs, 0);
        QObject::connect(form.plain, &TEdit::doubleClicked, form.plain, [&] { ++runs; });
        QTest::keyClick(form.plain, Qt::Key_Up);
        QCOMPARE(runs, 1);
        QTest::mouseDClick(form.plain, Qt::LeftButton);
        QCOMPARE(runs, 2);
        form.plain->setDataId(9);
        form.plain->setDataText(QStringLiteral("x"));
        form.plain->setText(QStringLiteral("y"));
        // Clear empties the text and also resets dataId to 0 and dataText to empty.
        form.plain->Clear();
        QCOMPARE(form.plain->text(), QString());
        QCOMPARE(form.plain->dataId(), 0);
        QCOMPARE(form.plain->dataText(), QString());
    }

    // Suggest gives 1 and append gives 2, added together when both are set; acUseArrowKey adds
    // nothing.
    void autoCompleteFlags_data()
    {
        QTest::addColumn<unsigned>("options");
        QTest::addColumn<int>("flags");
        QTest::newRow("all three") << unsigned(acAutoAppend | acAutoSuggest | acUseArrowKey) << 3;
        QTest::newRow("suggest") << unsigned(acAutoSuggest) << 1;
        QTest::newRow("append") << unsigned(acAutoAppend) << 2;
        QTest::newRow("arrow keys only") << unsigned(acUseArrowKey) << 0;
    }
    void autoCompleteFlags()
    {
        QFETCH(unsigned, options);
        QFETCH(int, flags);
        QCOMPARE(AutoCompleteFlags(options), flags);
    }

    // A new edit starts with popup completion, and "JA" finds Jakarta and Jayapura, so prefixes
    // match without regard to case. Append alone switches to inline completion. Arrow keys alone,
    // or turning completion off, removes the completer while the strings are kept.
    void completionOffersTheEditsOwnList()
    {
        TButtonedEdit edit;
        QVERIFY(edit.completer());
        QCOMPARE(edit.completer()->completionMode(), QCompleter::PopupCompletion);
        edit.SetACStrings({QStringLiteral("Jakarta"), QStringLiteral("Jayapura"), QStringLiteral("Bandung")});
        edit.completer()->setCompletionPrefix(QStringLiteral("JA"));
        QCOMPARE(edit.completer()->completionCount(), 2);
        edit.SetACOptions(acAutoAppend);
        QCOMPARE(edit.completer()->completionMode(), QCompleter::InlineCompletion);
        edit.SetACOptions(acUseArrowKey);
        QVERIFY(!edit.completer());
        edit.SetACOptions(acAutoSuggest);
        edit.SetACEnabled(false);
        QVERIFY(!edit.completer());
        QCOMPARE(edit.ACStrings().size(), 3);
    }
};

// QTEST_MAIN makes a full GUI application, as these tests show windows.
QTEST_MAIN(TestLookupEdits)
#include "test_lookup_edits.moc"
