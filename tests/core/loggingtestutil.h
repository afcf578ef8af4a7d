/*
 * Gives the logging tests what they need to check written output: a pattern for whole syslog
 * lines, the host name to expect in them, a file reader and a UDP receiver. The receiver runs as a
 * child process that reports its port on standard output and writes datagrams to a file. A test
 * constructs it, sends to port(), then calls finish() to stop it and collect the results.
 */
#ifndef LOGGINGTESTUTIL_H
#define LOGGINGTESTUTIL_H

#include "logging.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <QUdpSocket>
#include <QtTest>

namespace LoggingTest {

// A whole RFC 5424 line as the writer makes it; group 1 PRI, 2 version, 3 host, 4 app name,
// 5 structured data, 6 message.
inline const QRegularExpression &rfc5424()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^<(\d{1,3})>(\d+) \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ ([!-~]{1,255}) ([!-~]{1,48}) \d+ - )"
        R"((-|(?:\[(?:[^\]\\"]|\\.|"(?:[^"\\]|\\.)*")*\])+) (.*)$)"));
    return re;
}

// Cuts the machine name at its first dot, so "box.lan" becomes "box". A dot in first place is left
// alone, as cutting there would leave nothing.
inline QString expectedHostName()
{
    QString host = QSysInfo::machineHostName();
    const int dot = host.indexOf(QLatin1Char('.'));
    if (dot > 0)
        host.truncate(dot);
    return host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
}

// Returns an empty list both for a file that cannot be opened and for an empty one.
inline QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

inline void quietHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

// The Python receiver of tests/core/udpreceiver.py: one hex line per datagram.
class UdpReceiver
{
public:
    UdpReceiver()
        : m_output(QDir::tempPath() + QStringLiteral("/udp-%1.txt").arg(++counter()))
    {
        m_process.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
                        {qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QStringLiteral("/tests/core/udpreceiver.py"),
                         m_output});
        // Blocks until the child prints its port, which tells the test where to send. The port
        // stays 0 if the child does not start or prints nothing within ten seconds.
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000))
            m_port = static_cast<quint16>(m_process.readLine().trimmed().toUInt());
    }
    ~UdpReceiver()
    {
        // Reached with a live process when finish() was not called or timed out.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }

    // Ends the receiver and returns every datagram it got.
    QList<QByteArray> finish()
    {
        QUdpSocket socket;
        socket.writeDatagram(QByteArray("__end__"), QHostAddress::LocalHost, m_port);
        // The file is read after waiting for the child to exit, for up to a minute.
        m_process.waitForFinished(60000);
        QList<QByteArray> datagrams;
        QFile file(m_output);
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd())
                datagrams << QByteArray::fromHex(file.readLine().trimmed());
        }
        return datagrams;
    }

private:
    // Numbers the output files, so several receivers in one test process do not share one.
    static int &counter()
    {
        static int value = 0;
        return value;
    }

    QString m_output;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace LoggingTest

#endif
