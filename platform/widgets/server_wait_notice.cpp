#include "platform/widgets/server_wait_notice.h"

#include "platform/data/statement_waiter.h"
#include "platform/widgets/message_box.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

Q_LOGGING_CATEGORY(lcWait, "kv.wait")

class ServerWaitNotice : public QDialog
{
public:
    ServerWaitNotice()
    {
        setObjectName(QStringLiteral("ServerWaitNotice"));
        setWindowTitle(QStringLiteral("Menunggu Server"));
        setWindowModality(Qt::ApplicationModal);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("lblMenunggu"));
        m_text->setWordWrap(true);
        m_text->setMinimumWidth(360);
        auto *close = new QPushButton(QStringLiteral("Tutup Program"), this);
        close->setObjectName(QStringLiteral("btnTutupProgram"));
        close->setAutoDefault(false);
        connect(close, &QPushButton::clicked, this, &ServerWaitNotice::askToEnd);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(close);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_text);
        layout->addLayout(buttons);
        m_tick.setInterval(1000);
        connect(&m_tick, &QTimer::timeout, this, &ServerWaitNotice::showWaited);
    }

    void begin()
    {
        m_waited.start();
        showWaited();
        m_tick.start();
        show();
        raise();
        activateWindow();
    }
    void end()
    {
        m_tick.stop();
        hide();
    }

protected:
    // The frame's close is the button's question: the notice itself cannot be sent away
    // while the server keeps the program waiting.
    void reject() override { askToEnd(); }

private:
    void showWaited()
    {
        const qint64 seconds = (StatementWaiter::noticeAfterMs + m_waited.elapsed()) / 1000;
        // The server answers another connection: the statement waits for rows another
        // workstation's save holds, not for the server.
        if (StatementWaiter::waitingFor() == StatementWaiter::WaitingFor::OtherSave)
            m_text->setText(QStringLiteral("Menunggu workstation lain selesai menyimpan data (sudah %1 detik).\n"
                                           "Server database menjawab; pekerjaan ini berlanjut sendiri begitu data "
                                           "itu selesai disimpan.")
                                .arg(seconds));
        else
            m_text->setText(QStringLiteral("Server database belum menjawab (sudah %1 detik).\n"
                                           "Program menunggu sampai server menjawab atau batas waktu koneksi habis.")
                                .arg(seconds));
    }

    void askToEnd()
    {
        if (ShowKonfirmasi(QStringLiteral("Tutup program tanpa menunggu server database?\r"
                                          "Data yang sedang disimpan saat ini mungkin tidak tersimpan.\r"
                                          "Periksa kembali setelah program dibuka lagi."))
            != mrYa)
            return;
        qCWarning(lcWait) << "The program was ended by its user while waiting for the database server";
        // At once: the statement's thread is blocked in the client library, so nothing
        // may be torn down around it. The server ends the session and undoes what it held.
        std::quick_exit(EXIT_SUCCESS);
    }

    QLabel *m_text = nullptr;
    QTimer m_tick;
    QElapsedTimer m_waited;
};

QPointer<ServerWaitNotice> g_notice;
int g_waits = 0;  // statements waiting long at once (one nested in another's wait)

void noticeWait(bool shown)
{
    if (shown) {
        if (g_waits++ > 0)
            return;
        if (!g_notice)
            g_notice = new ServerWaitNotice;
        g_notice->begin();
    } else {
        if (g_waits == 0 || --g_waits > 0)
            return;
        if (g_notice)
            g_notice->end();
    }
}

}  // namespace

void InstallServerWaitNotice()
{
    StatementWaiter::setLongWaitNotice(noticeWait);
}
