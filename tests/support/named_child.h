#pragma once
// A window's widget as a test reaches it: by its object name, the way the user's tools
// (and the accessibility interface) know it, not by a getter the window keeps for tests.
// A window without such a child stops the test at once, naming what was looked for.
//
//     NamedChild<QDateEdit>(form, "dp1")->setDate(day);

#include <QObject>
#include <QString>
#include <QtGlobal>

template <class Child>
Child *NamedChild(const QObject &parent, const char *name)
{
    auto *child = parent.findChild<Child *>(QString::fromLatin1(name));
    if (!child)
        qFatal("%s has no %s named %s", qPrintable(parent.objectName()), Child::staticMetaObject.className(), name);
    return child;
}
