/*
 * Runs the local geo service for the tests through TestPeers and talks to it from outside the code
 * under test. The addresses are built from the ports TestPeers reports, so start() has to come
 * first. Answers are queued by a POST to /control, while the requests are read back from the log
 * file whose path start() hands to the script.
 */
#include "geoserverpeer.h"

#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>

GeoServerPeer::GeoServerPeer(QObject *parent)
    : QObject(parent)
{
}

bool GeoServerPeer::start()
{
    return m_peers.startScript(QStringLiteral("tests/geoservices/geoserver.py"),
                               {QStringLiteral("--log"), logPath()}, {token()});
}

void GeoServerPeer::stop()
{
    m_peers.stop();
}

QString GeoServerPeer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_peers.port(QStringLiteral("http")));
}

QString GeoServerPeer::closedBase() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_peers.port(QStringLiteral("closed")));
}

QString GeoServerPeer::logPath() const
{
    return m_peers.folder() + QStringLiteral("/geoserver.log");
}

// A blocking exchange of its own, so that no event of the code under test runs meanwhile.
bool GeoServerPeer::next(const QVariantMap &answer)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_peers.port(QStringLiteral("http"))));
    if (!socket.waitForConnected(5000))
        return false;
    const QByteArray body = QJsonDocument::fromVariant(answer).toJson(QJsonDocument::Compact);
    // "Connection: close" has the server end the exchange, which ends the read loop below at once;
    // otherwise it would wait until 5 seconds pass without data.
    socket.write("POST /control HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray response;
    while (socket.waitForReadyRead(5000))
        response += socket.readAll();
    response += socket.readAll();
    return response.startsWith("HTTP/1.1 200") || response.startsWith("HTTP/1.0 200");
}

// Parses one JSON document per line, skipping blank ones. A log that cannot be opened gives an
// empty list, just like no requests.
QVariantList GeoServerPeer::requests() const
{
    QFile file(logPath());
    QVariantList result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            result << QJsonDocument::fromJson(line).toVariant();
    }
    return result;
}

void GeoServerPeer::clearRequests()
{
    QFile file(logPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
}
