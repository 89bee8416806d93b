// Qt's own texts reach the user in Indonesian: Qt's file dialog (as the exports and the
// backups open it, saving and opening) shows no text of Qt left in English, in its
// labels, buttons, tool tips, menus, list titles and window title; nor does the print
// dialog of the report preview, nor do the edit menus of a line edit, a text edit and a
// spin box, nor the standard buttons of a button box.
// A text of the program that happens to read as one of Qt's is never changed.
#include "platform/widgets/qt_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Every text the window shows or gives a screen reader: captions of labels, buttons and
// actions, tool tips, accessible names, the items of its combo boxes and the titles of
// its lists.
QStringList shownTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        texts << widget->toolTip() << widget->accessibleName();
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            for (int item = 0; item < combo->count(); ++item)
                texts << combo->itemText(item);
        if (auto *header = qobject_cast<QHeaderView *>(widget); header && header->model())
            for (int section = 0; section < header->count(); ++section)
                texts << header->model()->headerData(section, header->orientation()).toString();
    }
    for (QAction *action : window->findChildren<QAction *>())
        texts << action->text() << action->toolTip();
    texts.removeAll(QString());
    for (QString &text : texts)
        text = withoutMnemonic(text);
    return texts;
}

}  // namespace

class TestQtTexts : public QObject
{
    Q_OBJECT
    QtTextsTranslator *m_translator = nullptr;

    // The texts shown that Qt asked for and kept in English.
    QStringList leftInEnglish(const QStringList &shown) const
    {
        QStringList english;
        const QSet<QString> untranslated = m_translator->untranslated();
        for (const QString &asked : untranslated) {
            const QString text = withoutMnemonic(asked.section(u'|', 1));
            if (shown.contains(text) && !english.contains(asked))
                english << asked;
        }
        return english;
    }

private slots:
    void initTestCase() { m_translator = &InstallQtTexts(); }

    void theFileDialogSpeaksIndonesian_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("accept");  // the accept button's text
        QTest::newRow("save") << int(QFileDialog::AcceptSave) << "Simpan";
        QTest::newRow("open") << int(QFileDialog::AcceptOpen) << "Buka";
    }
    void theFileDialogSpeaksIndonesian()
    {
        QFETCH(int, mode);
        QFETCH(QString, accept);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("arsip")));
        QFile file(folder.filePath(QStringLiteral("laporan.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileDialog dialog(nullptr, QStringLiteral("Ekspor PDF"), folder.path(), QStringLiteral("PDF (*.pdf)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptMode(mode));
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(list);
        QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) == 2);  // the folder read
        QApplication::processEvents();

        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("Lihat di:"));
        QCOMPARE(withoutMnemonic(dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text()),
                 QStringLiteral("Nama berkas:"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fileTypeLabel"))->text(), QStringLiteral("Jenis berkas:"));
        auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QStringList buttonTexts;
        for (QAbstractButton *button : buttons->buttons())
            buttonTexts << withoutMnemonic(button->text());
        buttonTexts.sort();
        QCOMPARE(buttonTexts, QStringList({QStringLiteral("Batal"), accept}));
        QStringList titles;
        for (int section = 0; section < list->header()->count(); ++section)
            titles << list->model()->headerData(section, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({"Nama", "Ukuran", "Jenis", "Tanggal Diubah"}));

        const QStringList english = leftInEnglish(shownTexts(&dialog));
        QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("left in English: ") + english.join(u'\n')));
        dialog.close();
    }

    // The print dialog of the report preview, with its pages of options and paper.
    void thePrintDialogSpeaksIndonesian()
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QApplication::processEvents();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Cetak"));
        QStringList buttons;
        for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
            if (button->isVisible())
                buttons << withoutMnemonic(button->text());
        QVERIFY2(buttons.contains(QStringLiteral("Cetak")) && buttons.contains(QStringLiteral("Batal")),
                 qPrintable(buttons.join(u',')));
        const QStringList english = leftInEnglish(shownTexts(&dialog));
        QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("left in English: ") + english.join(u'\n')));
        dialog.close();
    }

    // The edit menus Qt makes for the fields.
    void theFieldsMenusSpeakIndonesian()
    {
        QWidget window;
        auto *line = new QLineEdit(QStringLiteral("teks"), &window);
        auto *text = new QPlainTextEdit(QStringLiteral("teks"), &window);
        auto *spin = new QSpinBox(&window);
        spin->setRange(0, 10);
        spin->setValue(5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList shown;
        std::unique_ptr<QMenu> lineMenu(line->createStandardContextMenu());
        std::unique_ptr<QMenu> textMenu(text->createStandardContextMenu());
        for (QMenu *menu : {lineMenu.get(), textMenu.get()}) {
            QStringList captions;
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    captions << withoutMnemonic(action->text().section(u'\t', 0, 0));
            QCOMPARE(captions.mid(0, 7),
                     QStringList({"Batalkan", "Ulangi", "Potong", "Salin", "Tempel", "Hapus", "Pilih Semua"}));
            shown += captions;
        }
        // A spin box makes its menu when it is asked for and shows it at once: read, then
        // closed.
        QStringList spinCaptions;
        QTimer::singleShot(0, [&spinCaptions] {
            if (QWidget *menu = QApplication::activePopupWidget()) {
                for (QAction *action : menu->actions())
                    if (!action->isSeparator())
                        spinCaptions << withoutMnemonic(action->text().section(u'\t', 0, 0));
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), spin->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(spin, &event);
        QVERIFY(spinCaptions.contains(QStringLiteral("Naik")));
        QVERIFY(spinCaptions.contains(QStringLiteral("Turun")));
        QVERIFY(spinCaptions.contains(QStringLiteral("Pilih Semua")));
        shown += spinCaptions;
        const QStringList english = leftInEnglish(shown);
        QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("left in English: ") + english.join(u'\n')));
    }

    void theStandardButtonsSpeakIndonesian()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                             | QDialogButtonBox::No | QDialogButtonBox::Save | QDialogButtonBox::Close);
        QStringList texts;
        for (QAbstractButton *button : box.buttons())
            texts << withoutMnemonic(button->text());
        texts.sort();
        QCOMPARE(texts, QStringList({"Batal", "OK", "Simpan", "Tidak", "Tutup", "Ya"}));
    }

    // Only Qt's contexts are answered: the program's own classes keep their texts.
    void theProgramsTextsStand()
    {
        QCOMPARE(m_translator->translate("TFInvBanks", "Save"), QString());
        QCOMPARE(m_translator->translate("JournalEntryWindow", "&Close"), QString());
        QCOMPARE(m_translator->translate("QMdiSubWindow", "&Close"), QStringLiteral("&Tutup"));
        QCOMPARE(QCoreApplication::translate("TFMain", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Batal"));
    }
};

QTEST_MAIN(TestQtTexts)
#include "test_qt_texts.moc"
