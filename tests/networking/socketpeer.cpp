/*
 * Runs the peer script as a child process and takes its ports from the first line it prints.
 * start() blocks until that line has come, and stop() returns at once when nothing runs, so the
 * destructor may follow an explicit stop().
 */
#include "socketpeer.h"

#include <QRegularExpression>

SocketPeer::SocketPeer(QObject *parent)
    : QObject(parent)
{
}

SocketPeer::~SocketPeer()
{
    stop();
}

bool SocketPeer::start()
{
    const QString python = qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python, {QStringLiteral(SOCKETPEER_SCRIPT)});
    if (!m_process.waitForStarted(10000))
        return false;
    // A wake-up may bring only part of the line, so the wait repeats until a line end is buffered.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            return false;
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    // For example, "tcp=4001 udp=4002 closed=4003" matches; any other text leaves the ports as
    // they were.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^tcp=(\\d+) udp=(\\d+) closed=(\\d+)$")).match(line);
    if (!match.hasMatch())
        return false;
    m_tcpPort = match.captured(1).toInt();
    m_udpPort = match.captured(2).toInt();
    m_closedPort = match.captured(3).toInt();
    return true;
}

void SocketPeer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The peer serves until its standard input closes.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
