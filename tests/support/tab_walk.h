#pragma once
// The fields Tab reaches in a shown, active window, from the one focused first: their
// object names in the order met, until `fields` names were met or Tab came back to the
// first, one press a field: a field that keeps the focus for a second press (a date that
// would walk through its day, month and year) leaves the walk short. A date or a number
// box is named by the box (its own line edit stands for it).
//
//     NamedChild<DateEdit>(form, "dtBukti")->setFocus();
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
    for (int press = 0; press < fields && reached.size() < fields; ++press) {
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
