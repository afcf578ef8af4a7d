#ifndef UDPSOCKET_H
#define UDPSOCKET_H

#include "abstractsocket.h"

#include <QUdpSocket>

class NetworkInterface;

// A UDP socket for QML: datagrams once bound, and multicast groups.
class UdpSocket : public AbstractSocket
{
    Q_OBJECT

    Q_PROPERTY(NetworkInterface *multicastInterface READ multicastInterface WRITE setMulticastInterface
                   NOTIFY multicastInterfaceChanged)

public:
    // A fast sender would otherwise keep one run going and the GUI thread busy; Qt signals
    // readyRead again for the datagrams left.
    static constexpr int MaximumDatagramsPerRun = 256;

    explicit UdpSocket(QObject *parent = nullptr);
    ~UdpSocket() override;

    NetworkInterface *multicastInterface() const;
    void setMulticastInterface(NetworkInterface *networkInterface);

    Q_INVOKABLE void sendDatagram(const QJSValue &datagram, const QString &address, quint16 port);
    Q_INVOKABLE bool joinMulticastGroup(const QJSValue &groupAddress, NetworkInterface *networkInterface = nullptr);
    Q_INVOKABLE bool leaveMulticastGroup(const QJSValue &groupAddress, NetworkInterface *networkInterface = nullptr);

signals:
    void datagramReceived(const QVariant &datagram, const QString &address, quint16 port);
    void multicastInterfaceChanged();

protected slots:
    void onReadyRead() override;

protected:
    QAbstractSocket *socket() override;
    const QAbstractSocket *socket() const override;

private:
    QUdpSocket m_socket;
};

#endif
