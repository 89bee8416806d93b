#pragma once
// TFShowPlainText: name=value lines in a two-column list (the columns follow the
// window's width) and one "OK" button, which also takes Enter and Escape.

#include "platform/widgets/modal_dialog.h"

#include <QStringList>

class QPushButton;
class QTreeWidget;

class TFShowPlainText : public TagDialog
{
    Q_OBJECT
public:
    explicit TFShowPlainText(QWidget *parent = nullptr);

    // Each line is split at its first "="; a line without one is a name with no value.
    void prepare(const QStringList &lines, const QString &caption);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidget *m_list = nullptr;
    QPushButton *m_okButton = nullptr;
};

// Shows the lines until "OK" closes the dialog.
void ShowPlainText(const QStringList &lines, const QString &caption, QWidget *parent = nullptr);
