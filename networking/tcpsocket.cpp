/*
 * Supplies AbstractSocket with a QTcpSocket and ties the signal connections to the wrapper's
 * lifetime.
 */
#include "tcpsocket.h"

TcpSocket::TcpSocket(QObject *parent)
    : AbstractSocket(parent)
{
    connectSignals();
}

TcpSocket::~TcpSocket()
{
    // Has to happen here, as m_socket is gone by the time the base destructor runs.
    disconnectSignals();
}

QAbstractSocket *TcpSocket::socket()
{
    return &m_socket;
}

const QAbstractSocket *TcpSocket::socket() const
{
    return &m_socket;
}
