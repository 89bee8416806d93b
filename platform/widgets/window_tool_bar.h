#pragma once
// WindowToolBar: the tool bar of the program's windows. A tool button shows its action's
// text whole: Qt's own tool bar takes the text without its "..." ("Jurnal Baru..." would
// read "Jurnal Baru"), which tells the user that a dialog follows. Its mnemonic stays too
// ("&Refresh" underlines the R, Alt+R presses the button), as does an "&" of the text
// itself ("&&").

#include <QToolBar>

class WindowToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit WindowToolBar(QWidget *parent = nullptr);

    // The text a tool button shows for an action's text.
    static QString ButtonText(const QString &actionText);

protected:
    void actionEvent(QActionEvent *event) override;
};
