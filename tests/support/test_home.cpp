#include "tests/support/test_home.h"

#include <QFile>

TestHome::TestHome()
{
    qputenv("KALVENDORA_HOME", QFile::encodeName(m_dir.path()));
}

TestHome::~TestHome()
{
    // A home made in its place meanwhile stays named.
    if (qgetenv("KALVENDORA_HOME") == QFile::encodeName(m_dir.path()))
        qunsetenv("KALVENDORA_HOME");
}

bool TestHome::linkSourceFolder(const QString &name) const
{
    return QFile::link(QStringLiteral(KV_SOURCE_DIR "/") + name, m_dir.filePath(name));
}
