#pragma once
// Qt's own texts that reach the user, in the program's language: the file dialog of the
// exports and backups ("Lihat di:", "Nama berkas:", "Simpan"), its list of files, the
// buttons of Qt's standard button boxes, the edit menus of the fields, the spin boxes
// and scroll bars, the menu and title buttons of the child windows. Qt brings no
// Indonesian translation of its own texts; the translator answers Qt's contexts only, so
// a text of the program is never changed by it.
//
// Installed once at program start (InitUtils); a text Qt asks for that it does not know
// keeps Qt's English and is noted, so that a test can find the ones shown.

#include <QMutex>
#include <QSet>
#include <QTranslator>

class QtTextsTranslator : public QTranslator
{
    Q_OBJECT
public:
    explicit QtTextsTranslator(QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // The texts of Qt's contexts asked for that have no translation here, as "context|text".
    QSet<QString> untranslated() const;

private:
    // Qt asks from other threads too (the file list reads the files' types in its own).
    mutable QMutex m_lock;
    mutable QSet<QString> m_untranslated;
};

// The application's translator of Qt's texts (made and installed at the first call).
QtTextsTranslator &InstallQtTexts();
