/*
 * Declares a socket wrapper that holds its QTcpSocket by value and lends it to AbstractSocket
 * through the socket() overrides.
 */
#ifndef TCPSOCKET_H
#define TCPSOCKET_H

#include "abstractsocket.h"

#include <QTcpSocket>

// A TCP client socket for QML.
class TcpSocket : public AbstractSocket
{
    Q_OBJECT

public:
    explicit TcpSocket(QObject *parent = nullptr);
    ~TcpSocket() override;

protected:
    QAbstractSocket *socket() override;
    const QAbstractSocket *socket() const override;

private:
    QTcpSocket m_socket;
};

#endif
