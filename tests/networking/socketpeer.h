/*
 * A QObject that owns the peer process and offers the ports it reported as constant properties,
 * which send no change signal, so start() has to succeed before QML reads them.
 */
#ifndef SOCKETPEER_H
#define SOCKETPEER_H

#include <QObject>
#include <QProcess>

// Runs socketpeer.py on 127.0.0.1 and offers its ports.
class SocketPeer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int tcpPort READ tcpPort CONSTANT)
    Q_PROPERTY(int udpPort READ udpPort CONSTANT)
    Q_PROPERTY(int closedPort READ closedPort CONSTANT)

public:
    explicit SocketPeer(QObject *parent = nullptr);
    ~SocketPeer() override;

    bool start();
    void stop();

    int tcpPort() const { return m_tcpPort; }
    int udpPort() const { return m_udpPort; }
    int closedPort() const { return m_closedPort; }

private:
    QProcess m_process;
    // The ports stay 0 until start() has parsed the peer's line.
    int m_tcpPort = 0;
    int m_udpPort = 0;
    int m_closedPort = 0;
};

#endif
