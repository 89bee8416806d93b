/*
 * Shows name=value lines as a two-column list in a modal box that only OK closes; ShowPlainText
 * fills it through prepare and ignores the result.
 */
#include "core/dialogs/u_show_plain_text.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

TFShowPlainText::TFShowPlainText(QWidget *parent)
    : TagDialog(parent)
{
    setObjectName(QStringLiteral("FShowPlainText"));
    resize(420, 300);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    // Stretch splits the width evenly between the name and value columns and follows resizing.
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(TagAccepted); });

    layOut({m_list}, {}, {m_okButton});
}

void TFShowPlainText::prepare(const QStringList &lines, const QString &caption)
{
    setWindowTitle(caption);
    // Cleared so that a second prepare replaces the lines.
    m_list->clear();
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Example: "path=a=b" gives the name "path" and the value "a=b"; "title" alone gives the
        // name "title" and an empty value.
        const QString name = equals < 0 ? line : line.left(equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        new QTreeWidgetItem(m_list, {name, value});
    }
}

void TFShowPlainText::showEvent(QShowEvent *event)
{
    // The base show runs first, so the button already has its place when the pointer is moved onto
    // its centre.
    TagDialog::showEvent(event);
    // The pointer goes onto "OK"; only X11 and Windows let a program move it.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCursor::setPos(m_okButton->mapToGlobal(m_okButton->rect().center()));
}

void ShowPlainText(const QStringList &lines, const QString &caption, QWidget *parent)
{
    TFShowPlainText dialog(parent);
    dialog.prepare(lines, caption);
    ExecModal(dialog);
}
