#include "tests/support/test_home.h"

#include <QFile>

TestHome::TestHome()
{
    qputenv("KALVENDORA_HOME", QFile::encodeName(m_dir.path()));
}

TestHome::~TestHome()
{
    qunsetenv("KALVENDORA_HOME");
}

bool TestHome::linkSourceFolder(const QString &name) const
{
    return QFile::link(QStringLiteral(KV_SOURCE_DIR "/") + name, m_dir.filePath(name));
}
