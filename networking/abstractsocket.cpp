#include "abstractsocket.h"

#include "networkaddress.h"

#include <QDebug>
#include <QPointer>

AbstractSocket::AbstractSocket(QObject *parent)
    : QObject(parent)
{
}

bool AbstractSocket::isValid() const
{
    return socket()->isValid();
}

AbstractSocket::SocketState AbstractSocket::state() const
{
    return SocketState(socket()->state());
}

NetworkAddress *AbstractSocket::localAddress() const
{
    return NetworkAddress::fromHostAddress(socket()->localAddress());
}

quint16 AbstractSocket::localPort() const
{
    return socket()->localPort();
}

QString AbstractSocket::remoteName() const
{
    return socket()->peerName();
}

NetworkAddress *AbstractSocket::remoteAddress() const
{
    return NetworkAddress::fromHostAddress(socket()->peerAddress());
}

quint16 AbstractSocket::remotePort() const
{
    return socket()->peerPort();
}

AbstractSocket::SocketError AbstractSocket::error() const
{
    return SocketError(socket()->error());
}

QString AbstractSocket::errorString() const
{
    return socket()->errorString();
}

bool AbstractSocket::textMode() const
{
    return socket()->isTextModeEnabled();
}

void AbstractSocket::setTextMode(bool textMode)
{
    if (textMode == this->textMode())
        return;
    // A closed device keeps its flag (with a warning): the next connectToHost sets it from its mode.
    if (socket()->isOpen())
        socket()->setTextModeEnabled(textMode);
    emit textModeChanged();
}

AbstractSocket::TextEncoding AbstractSocket::textEncoding() const
{
    return TextEncoding(m_textEncoding);
}

void AbstractSocket::setTextEncoding(TextEncoding textEncoding)
{
    if (textEncoding == m_textEncoding)
        return;
    m_textEncoding = textEncoding;
    emit textEncodingChanged();
}

void AbstractSocket::connectToHost(const QString &hostName, quint16 port, int mode, Protocol protocol)
{
    socket()->connectToHost(hostName, port, QIODevice::OpenMode(mode), QAbstractSocket::NetworkLayerProtocol(protocol));
}

void AbstractSocket::disconnectFromHost()
{
    socket()->disconnectFromHost();
}

void AbstractSocket::close()
{
    socket()->close();
}

bool AbstractSocket::bind(const QJSValue &address, quint16 port, int mode)
{
    QHostAddress hostAddress(QHostAddress::Any);
    if (!address.isUndefined() && !address.isNull()) {
        hostAddress = toHostAddress(address);
        if (hostAddress.isNull()) {
            qDebug() << Q_FUNC_INFO << "Invalid address:" << address.toVariant();
            return false;
        }
    }
    qDebug() << Q_FUNC_INFO << hostAddress.toString() << port;
    return errorCheck(socket()->bind(hostAddress, port, QAbstractSocket::BindMode(mode)));
}

void AbstractSocket::sendData(const QJSValue &data)
{
    if (textMode()) {
        if (!data.isString()) {
            qDebug() << Q_FUNC_INFO << "Unsupported data type:" << data.toVariant();
            return;
        }
        // Text the encoding cannot convert still ends the line.
        socket()->write(toData(data) + '\n');
        return;
    }
    const QByteArray bytes = toData(data);
    if (!bytes.isEmpty())
        socket()->write(bytes);
}

QHostAddress AbstractSocket::toHostAddress(const QJSValue &value)
{
    if (value.isUndefined() || value.isNull())
        return QHostAddress();
    if (value.isString())
        return QHostAddress(value.toString());
    if (value.isQObject()) {
        if (auto *address = qobject_cast<NetworkAddress *>(value.toQObject()))
            return address->hostAddress();
        qWarning() << Q_FUNC_INFO << "Not an NetworkAddress:" << value.toVariant();
        return QHostAddress();
    }
    qWarning() << Q_FUNC_INFO << "Not a storing or QObject:" << value.toVariant();
    return QHostAddress();
}

void AbstractSocket::onReadyRead()
{
    QPointer<AbstractSocket> self(this);
    // A handler may close the socket, switch its mode or destroy the wrapper: each line is read
    // only after checking all three again.
    while (socket()->isOpen() && textMode()) {
        // Every encoding but these two decodes as UTF-8, whose characters a piece keeps whole.
        const StringUtility::TextEncoding encoding = stringEncoding();
        const bool utf8 = encoding != StringUtility::TextEncodingLatin1 && encoding != StringUtility::TextEncodingUtf16;
        const QByteArray line = m_splitter.next(socket(), utf8);
        if (line.isNull())
            return;
        emit dataReceived(StringUtility::toString(line, encoding));
        if (!self)
            return;
    }
    if (!socket()->isOpen())
        return;
    const QByteArray bytes = socket()->readAll();
    if (!bytes.isEmpty())
        emit dataReceived(bytes);
}

void AbstractSocket::deliverRest()
{
    QPointer<AbstractSocket> self(this);
    onReadyRead();
    if (!self || !socket()->isOpen() || !textMode() || socket()->bytesAvailable() <= 0)
        return;
    // What is left is less than the cap and has no line feed: readLine takes it whole and raw.
    const QByteArray rest = socket()->readLine(qint64(m_splitter.cap()) + 1);
    if (!rest.isEmpty())
        emit dataReceived(StringUtility::toString(rest, stringEncoding()));
}

void AbstractSocket::connectSignals()
{
    QAbstractSocket *s = socket();
    m_connections << connect(s, &QAbstractSocket::hostFound, this, &AbstractSocket::onHostFound)
                  << connect(s, &QAbstractSocket::connected, this, &AbstractSocket::onConnected)
                  << connect(s, &QAbstractSocket::disconnected, this, &AbstractSocket::onDisconnected)
                  << connect(s, &QAbstractSocket::stateChanged, this, &AbstractSocket::onStateChanged)
                  << connect(s, &QIODevice::readyRead, this, &AbstractSocket::onReadyRead)
                  << connect(s, &QAbstractSocket::errorOccurred, this, &AbstractSocket::onError);
}

void AbstractSocket::disconnectSignals()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

QByteArray AbstractSocket::toData(const QJSValue &value) const
{
    return StringUtility::toValueData(value, stringEncoding());
}

StringUtility::TextEncoding AbstractSocket::stringEncoding() const
{
    return StringUtility::TextEncoding(m_textEncoding);
}

bool AbstractSocket::convertsText() const
{
    return m_textEncoding >= StringUtility::TextEncodingUtf8 && m_textEncoding <= StringUtility::TextEncodingUtf16;
}

bool AbstractSocket::errorCheck(bool ok)
{
    if (!ok)
        emit errorChanged();
    return ok;
}

void AbstractSocket::onHostFound()
{
    emit remoteChanged();
}

void AbstractSocket::onConnected()
{
    emit remoteChanged();
    emit remotePortChanged();
}

void AbstractSocket::onDisconnected()
{
    // The peer's last bytes may hold no line end and be less than the cap: the device still holds
    // them, and they would be lost with the next connect or close.
    QPointer<AbstractSocket> self(this);
    deliverRest();
    if (!self)
        return;
    emit remoteChanged();
    emit remotePortChanged();
}

void AbstractSocket::onStateChanged(QAbstractSocket::SocketState)
{
    emit stateChanged();
}

void AbstractSocket::onError(QAbstractSocket::SocketError)
{
    emit errorChanged();
}
