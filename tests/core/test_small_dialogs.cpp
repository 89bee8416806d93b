// The date, option, text and picture dialogs, and the outcome every dialog reports
// (1 accepted, 2 cancelled by its button or Escape, 0 closed by its frame).
#include "core/dialogs/u_input_date.h"
#include "core/dialogs/u_pilih_opsi.h"
#include "core/dialogs/u_select_image.h"
#include "core/dialogs/u_show_plain_text.h"
#include "tests/support/named_child.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/scripted_dialogs.h"

#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Builds a 40 by 20 RGB32 image in one fill colour with a single red pixel at (3, 4), so a compare
// can tell this picture from a blank or merely same-sized one; every call returns an equal image,
// so it serves as both the input and the expected value.
QImage sampleBitmap()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setPixel(3, 4, qRgb(255, 0, 0));
    return image;
}

}  // namespace

// In each test the handler is queued on ScriptedDialogs before the routine that opens the dialog
// is called, because that routine returns only once its dialog has closed; the handler checks what
// the dialog starts with and then closes it in one chosen way.
class TestSmallDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a way of closing with the tag ScriptedDialogs should record: Escape counts as
    // cancelling, like Batal, and only closing by the frame gives TagClosed.
    void outcomeOfEachWayOfClosing_data()
    {
        QTest::addColumn<int>("how");  // 0 Save, 1 Batal, 2 Escape, 3 frame
        QTest::addColumn<int>("tag");
        QTest::newRow("Save") << 0 << TagAccepted;
        QTest::newRow("Batal") << 1 << TagCancelled;
        QTest::newRow("Escape") << 2 << TagCancelled;
        QTest::newRow("frame") << 3 << TagClosed;
    }
    // Every row moves the date to 1 June before closing, so the last compare shows that only Save
    // writes the edited date back into the caller's variable, while the other three ways leave it
    // at 10 May.
    void outcomeOfEachWayOfClosing()
    {
        QFETCH(int, how);
        QFETCH(int, tag);
        ScriptedDialogs dialogs;
        dialogs.queue<TFInputDate>([how](TFInputDate &d) {
            // The edit shows the date passed in below, in day/month/year order.
            QCOMPARE(NamedChild<QDateEdit>(d, "date")->displayFormat(), QStringLiteral("dd/MM/yyyy"));
            QCOMPARE(NamedChild<QDateEdit>(d, "date")->date(), QDate(2024, 5, 10));
            NamedChild<QDateEdit>(d, "date")->setDate(QDate(2024, 6, 1));
            switch (how) {
            case 0: QTest::mouseClick(NamedChild<QPushButton>(d, "btnSave"), Qt::LeftButton); break;
            case 1: QTest::mouseClick(NamedChild<QPushButton>(d, "btnBatal"), Qt::LeftButton); break;
            case 2: QTest::keyClick(NamedChild<QDateEdit>(d, "date"), Qt::Key_Escape); break;
            default: d.close();
            }
        });
        QDate date(2024, 5, 10);
        // InputDate returns true only when the dialog was accepted, so the expected value is
        // derived from the row's tag.
        QCOMPARE(InputDate(date, QStringLiteral("Tanggal")), tag == TagAccepted);
        QCOMPARE(dialogs.last().tag, tag);
        QCOMPARE(dialogs.last().caption, QStringLiteral("Tanggal"));
        QCOMPARE(date, tag == TagAccepted ? QDate(2024, 6, 1) : QDate(2024, 5, 10));
    }

    // The result is the index PilihOpsi returns: the chosen option, or -1 when the dialog is
    // cancelled or when the default index names neither of the two options and OK or Enter leaves
    // nothing chosen, as in the rows with 5 and -1.
    void pilihOpsi_data()
    {
        QTest::addColumn<int>("defaultIndex");
        QTest::addColumn<int>("how");  // 0 OK, 1 Enter, 2 double click on option 0, 3 Batal, 4 Escape
        QTest::addColumn<int>("result");
        QTest::newRow("default taken") << 1 << 0 << 1;
        QTest::newRow("Enter") << 0 << 1 << 0;
        QTest::newRow("double click") << 1 << 2 << 0;
        QTest::newRow("default out of range") << 5 << 0 << -1;
        QTest::newRow("negative default") << -1 << 1 << -1;
        QTest::newRow("Batal") << 1 << 3 << -1;
        QTest::newRow("Escape") << 1 << 4 << -1;
    }
    void pilihOpsi()
    {
        QFETCH(int, defaultIndex);
        QFETCH(int, how);
        QFETCH(int, result);
        ScriptedDialogs dialogs;
        dialogs.queue<TFPilihOpsi>([how](TFPilihOpsi &d) {
            QListWidget *list = NamedChild<QListWidget>(d, "list");
            // The list holds the two options in the order they are passed, so item 0 is the first
            // text.
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->item(0)->text(), QStringLiteral("NTA Mengikuti NTC."));
            switch (how) {
            case 0: QTest::mouseClick(NamedChild<QPushButton>(d, "btnOK"), Qt::LeftButton); break;
            case 1: QTest::keyClick(list, Qt::Key_Return); break;
            // The single click makes option 0 the current item before the double click; since the
            // row's default is 1, a result of 0 shows that the double-clicked option is the one
            // returned.
            case 2: {
                // visualItemRect gives viewport coordinates, which is why both mouse events go to
                // the viewport rather than to the list itself.
                const QPoint point = list->visualItemRect(list->item(0)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
                break;
            }
            case 3: QTest::mouseClick(NamedChild<QPushButton>(d, "btnBatal"), Qt::LeftButton); break;
            default: QTest::keyClick(list, Qt::Key_Escape);
            }
        });
        QCOMPARE(PilihOpsi(QStringLiteral("Samakan NTC/NTA"),
                           {QStringLiteral("NTA Mengikuti NTC."), QStringLiteral("NTC Mengikuti NTA.")}, defaultIndex),
                 result);
        QCOMPARE(dialogs.last().caption, QStringLiteral("Samakan NTC/NTA"));
    }

    // Each "name=value" line becomes a row with the name in column 0 and the value in column 1; a
    // line without "=" keeps its whole text as the name and gets an empty value.
    void showPlainText()
    {
        ScriptedDialogs dialogs;
        dialogs.queue<TFShowPlainText>([](TFShowPlainText &d) {
            QTreeWidget *list = NamedChild<QTreeWidget>(d, "list");
            QCOMPARE(list->topLevelItemCount(), 3);
            QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Jenis"));
            QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("bank"));
            QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("a=b"));  // split at the first "=" only
            QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("Tanpa nilai"));
            QCOMPARE(list->topLevelItem(2)->text(1), QString());
            // Escape closes the dialog, and the count below shows exactly one dialog was opened.
            QVERIFY(NamedChild<QPushButton>(d, "btnOK")->isDefault());
            QTest::keyClick(list, Qt::Key_Escape);
        });
        ShowPlainText({QStringLiteral("Jenis=bank"), QStringLiteral("Catatan=a=b"), QStringLiteral("Tanpa nilai")},
                      QStringLiteral("Informasi Pembayaran"));
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().caption, QStringLiteral("Informasi Pembayaran"));
    }

    // Clear empties the picture inside the dialog; OK hands the cleared, null picture back to the
    // caller, while Cancel leaves the caller's image as it was.
    void selectImageClearThenOkOrCancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void selectImageClearThenOkOrCancel()
    {
        QFETCH(bool, ok);
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectImage>([ok](TFSelectImage &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Select Image"));
            // The dialog opens showing the image the caller passed in.
            QCOMPARE(d.picture(), sampleBitmap());
            QTest::mouseClick(NamedChild<QPushButton>(d, "btnClear"), Qt::LeftButton);
            QVERIFY(d.picture().isNull());
            QTest::mouseClick(ok ? NamedChild<QPushButton>(d, "btnOK") : NamedChild<QPushButton>(d, "btnCancel"),
                              Qt::LeftButton);
        });
        QImage bitmap = sampleBitmap();
        SelectImage(bitmap);
        if (ok)
            QVERIFY(bitmap.isNull());
        else
            QCOMPARE(bitmap, sampleBitmap());
    }

    // A dialog that is never shown first saves the sample to a BMP; the shown dialog then fails to
    // load a missing file, which raises one error box and leaves no picture, and loads the saved
    // file before okClicked hands it back.
    void selectImageLoadsAndSavesBitmaps()
    {
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("logo.bmp"));
        TFSelectImage dialog;
        dialog.setPicture(sampleBitmap());
        QVERIFY(dialog.saveFile(saved));

        // boxes records the message boxes raised while it exists, so the failed load's error can
        // be counted and its kind checked.
        ScriptedAnswerer boxes;
        ScriptedDialogs dialogs;
        dialogs.queue<TFSelectImage>([&](TFSelectImage &d) {
            QVERIFY(!d.loadFile(folder.filePath(QStringLiteral("missing.bmp"))));
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().kind, BoxKind::Error);
            QVERIFY(d.picture().isNull());
            QVERIFY(d.loadFile(saved));
            d.okClicked();
        });
        QImage bitmap;
        SelectImage(bitmap);
        // The BMP read back may carry another pixel format, so it is converted to RGB32 before it
        // is compared with the sample.
        QCOMPARE(bitmap.convertToFormat(QImage::Format_RGB32), sampleBitmap());
    }
};

QTEST_MAIN(TestSmallDialogs)
#include "test_small_dialogs.moc"
