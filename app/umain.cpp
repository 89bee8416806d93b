#include "app/umain.h"

#include "core/app_paths.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

TFMain::TFMain(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf8(AppTitle));
    m_workArea = new QMdiArea(this);
    m_workArea->setObjectName(QStringLiteral("workArea"));
    setCentralWidget(m_workArea);
    buildStatusBar();
}

void TFMain::buildStatusBar()
{
    m_unitLabel = new QLabel(this);
    m_unitLabel->setObjectName(QStringLiteral("unitLabel"));
    statusBar()->addPermanentWidget(m_unitLabel);
}
