#pragma once
// The fields Tab reaches in a shown, active window, from the one focused first: their
// object names in the order met, until `fields` names were met or Tab came back to the
// first. A date or a number box is named once, though Tab may first walk through its
// parts (the box's own line edit stands for the box).
//
//     NamedChild<QDateEdit>(form, "dtBukti")->setFocus();
//     QCOMPARE(TabWalk(6), (QStringList{"dtBukti", "eBukti", ...}));

#include <QAbstractSpinBox>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

inline QStringList TabWalk(int fields)
{
    QStringList reached;
    const QWidget *first = nullptr;
    // A date box takes up to three presses (day, month, year) before it is left.
    for (int press = 0; press < 4 * fields && reached.size() < fields; ++press) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            break;
        if (qobject_cast<QAbstractSpinBox *>(focused->parentWidget()))
            focused = focused->parentWidget();
        if (!first)
            first = focused;
        else if (focused == first && reached.last() != focused->objectName())
            break;  // round the window and back
        if (reached.isEmpty() || reached.last() != focused->objectName())
            reached << focused->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return reached;
}
