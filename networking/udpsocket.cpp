#include "udpsocket.h"

#include "networkinterface.h"

#include <QDebug>
#include <QPointer>

UdpSocket::UdpSocket(QObject *parent)
    : AbstractSocket(parent)
{
    connectSignals();
}

UdpSocket::~UdpSocket()
{
    disconnectSignals();
}

NetworkInterface *UdpSocket::multicastInterface() const
{
    // Qt warns on an unbound socket and has no interface to give.
    if (m_socket.state() != QAbstractSocket::BoundState)
        return NetworkInterface::fromInterface(QNetworkInterface());
    return NetworkInterface::fromInterface(m_socket.multicastInterface());
}

void UdpSocket::setMulticastInterface(NetworkInterface *networkInterface)
{
    if (!networkInterface)
        return;
    const QNetworkInterface wanted = networkInterface->networkInterface();
    if (wanted.index() == m_socket.multicastInterface().index())
        return;
    m_socket.setMulticastInterface(wanted);
    emit multicastInterfaceChanged();
}

void UdpSocket::sendDatagram(const QJSValue &datagram, const QString &address, quint16 port)
{
    if (datagram.isNull() || datagram.isUndefined())
        return;
    QByteArray bytes = toData(datagram);
    if (bytes.isNull()) {
        // JavaScript's empty string converts to null bytes; it still is an empty datagram, while a
        // failed conversion sends nothing.
        if (!datagram.isString() || !datagram.toString().isEmpty() || !convertsText())
            return;
        bytes = QByteArray("");
    }
    m_socket.writeDatagram(bytes, QHostAddress(address), port);
}

bool UdpSocket::joinMulticastGroup(const QJSValue &groupAddress, NetworkInterface *networkInterface)
{
    const QHostAddress group = toHostAddress(groupAddress);
    if (group.isNull()) {
        qWarning() << Q_FUNC_INFO << "Null address:" << groupAddress.toVariant();
        return false;
    }
    const bool ok = networkInterface ? m_socket.joinMulticastGroup(group, networkInterface->networkInterface())
                                     : m_socket.joinMulticastGroup(group);
    if (!errorCheck(ok))
        return false;
    emit multicastInterfaceChanged();
    return true;
}

bool UdpSocket::leaveMulticastGroup(const QJSValue &groupAddress, NetworkInterface *networkInterface)
{
    const QHostAddress group = toHostAddress(groupAddress);
    if (group.isNull()) {
        qWarning() << Q_FUNC_INFO << "Null address:" << groupAddress.toVariant();
        return false;
    }
    const bool ok = networkInterface ? m_socket.leaveMulticastGroup(group, networkInterface->networkInterface())
                                     : m_socket.leaveMulticastGroup(group);
    if (!errorCheck(ok))
        return false;
    emit multicastInterfaceChanged();
    return true;
}

void UdpSocket::onReadyRead()
{
    // Used through connectToHost, the socket reads like a stream in binary mode. An unbuffered UDP
    // socket never holds a whole line, so in text mode each datagram comes as one piece of text.
    const QAbstractSocket::SocketState state = m_socket.state();
    const bool connected = state != QAbstractSocket::BoundState;
    if (connected && !textMode()) {
        AbstractSocket::onReadyRead();
        return;
    }

    QPointer<UdpSocket> self(this);
    for (int delivered = 0; delivered < MaximumDatagramsPerRun; ++delivered) {
        // A handler may close the socket, switch its mode or destroy the wrapper.
        if (!self || m_socket.state() != state || !m_socket.hasPendingDatagrams() || (connected && !textMode()))
            return;
        // Below 0 there is nothing to read after all: stop rather than deliver an empty payload.
        const qint64 size = m_socket.pendingDatagramSize();
        if (size < 0)
            return;
        QByteArray bytes(int(size), Qt::Uninitialized);
        QHostAddress sender;
        quint16 senderPort = 0;
        const qint64 read = m_socket.readDatagram(bytes.data(), size, &sender, &senderPort);
        if (read < 0)
            return;
        bytes.truncate(int(read));
        if (connected) {
            emit dataReceived(StringUtility::toString(bytes, stringEncoding()));
            continue;
        }
        const QVariant payload = textEncoding() < 0 ? QVariant(bytes)
                                                    : QVariant(StringUtility::toString(bytes, stringEncoding()));
        emit datagramReceived(payload, sender.toString(), senderPort);
    }
}

QAbstractSocket *UdpSocket::socket()
{
    return &m_socket;
}

const QAbstractSocket *UdpSocket::socket() const
{
    return &m_socket;
}
