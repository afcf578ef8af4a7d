#ifndef ABSTRACTSOCKET_H
#define ABSTRACTSOCKET_H

#include "linesplitter.h"
#include "stringutility.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QJSValue>
#include <QList>
#include <QObject>

class NetworkAddress;

// Base of the QML sockets: mirrors the socket that the subclass holds, turns what arrives into
// text lines (text mode) or byte arrays, and turns JavaScript values into bytes to send.
class AbstractSocket : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool valid READ isValid NOTIFY stateChanged)
    Q_PROPERTY(SocketState state READ state NOTIFY stateChanged)
    Q_PROPERTY(NetworkAddress *localAddress READ localAddress NOTIFY stateChanged)
    Q_PROPERTY(quint16 localPort READ localPort NOTIFY stateChanged)
    Q_PROPERTY(QString remoteName READ remoteName NOTIFY remoteChanged)
    Q_PROPERTY(NetworkAddress *remoteAddress READ remoteAddress NOTIFY remoteChanged)
    Q_PROPERTY(quint16 remotePort READ remotePort NOTIFY remotePortChanged)
    Q_PROPERTY(SocketError error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorChanged)
    Q_PROPERTY(bool textMode READ textMode WRITE setTextMode NOTIFY textModeChanged)
    Q_PROPERTY(TextEncoding textEncoding READ textEncoding WRITE setTextEncoding NOTIFY textEncodingChanged)

public:
    enum SocketState {
        StateUnconnected = QAbstractSocket::UnconnectedState,
        StateHostLookup = QAbstractSocket::HostLookupState,
        StateConnecting = QAbstractSocket::ConnectingState,
        StateConnected = QAbstractSocket::ConnectedState,
        StateBound = QAbstractSocket::BoundState,
        StateListening = QAbstractSocket::ListeningState,
        StateClosing = QAbstractSocket::ClosingState
    };
    Q_ENUM(SocketState)

    enum OpenModeFlag {
        OpenModeReadOnly = QIODevice::ReadOnly,
        OpenModeWriteOnly = QIODevice::WriteOnly,
        OpenModeReadWrite = QIODevice::ReadWrite,
        OpenModeText = QIODevice::Text
    };
    Q_DECLARE_FLAGS(OpenMode, OpenModeFlag)
    Q_FLAG(OpenMode)

    enum BindModeFlag {
        BindModeDefaultForPlatform = QAbstractSocket::DefaultForPlatform,
        BindModeShareAddress = QAbstractSocket::ShareAddress,
        BindModeDontShareAddress = QAbstractSocket::DontShareAddress,
        BindModeReuseAddressHint = QAbstractSocket::ReuseAddressHint
    };
    Q_DECLARE_FLAGS(BindMode, BindModeFlag)
    Q_FLAG(BindMode)

    enum Protocol {
        ProtocolIPv4 = QAbstractSocket::IPv4Protocol,
        ProtocolIPv6 = QAbstractSocket::IPv6Protocol,
        ProtocolAny = QAbstractSocket::AnyIPProtocol,
        ProtocolUnknown = QAbstractSocket::UnknownNetworkLayerProtocol
    };
    Q_ENUM(Protocol)

    enum SocketError {
        ErrorUnknown = QAbstractSocket::UnknownSocketError,
        ErrorConnectionRefused = QAbstractSocket::ConnectionRefusedError,
        ErrorRemoteHostClosed = QAbstractSocket::RemoteHostClosedError,
        ErrorHostNotFound = QAbstractSocket::HostNotFoundError,
        ErrorSocketAccess = QAbstractSocket::SocketAccessError,
        ErrorSocketResource = QAbstractSocket::SocketResourceError,
        ErrorSocketTimeout = QAbstractSocket::SocketTimeoutError,
        ErrorDatagramTooLarge = QAbstractSocket::DatagramTooLargeError,
        ErrorNetwork = QAbstractSocket::NetworkError,
        ErrorAddressInUse = QAbstractSocket::AddressInUseError,
        ErrorSocketAddressNotAvailable = QAbstractSocket::SocketAddressNotAvailableError,
        ErrorUnsupportedSocketOperation = QAbstractSocket::UnsupportedSocketOperationError,
        ErrorUnfinishedSocketOperation = QAbstractSocket::UnfinishedSocketOperationError,
        ErrorProxyAuthenticationRequired = QAbstractSocket::ProxyAuthenticationRequiredError,
        ErrorSslHandshakeFailed = QAbstractSocket::SslHandshakeFailedError,
        ErrorProxyConnectionRefused = QAbstractSocket::ProxyConnectionRefusedError,
        ErrorProxyConnectionClosed = QAbstractSocket::ProxyConnectionClosedError,
        ErrorProxyConnectionTimeout = QAbstractSocket::ProxyConnectionTimeoutError,
        ErrorProxyNotFound = QAbstractSocket::ProxyNotFoundError,
        ErrorProxyProtocol = QAbstractSocket::ProxyProtocolError,
        ErrorOperation = QAbstractSocket::OperationError,
        ErrorSslInternal = QAbstractSocket::SslInternalError,
        ErrorSslInvalidUserData = QAbstractSocket::SslInvalidUserDataError,
        ErrorTemporary = QAbstractSocket::TemporaryError
    };
    Q_ENUM(SocketError)

    // The shared text encodings without UTF-16.
    enum TextEncoding {
        TextEncodingUnknown = -1,
        TextEncodingUtf8 = 0,
        TextEncodingLatin1 = 1,
        TextEncodingLocal8Bit = 2
    };
    Q_ENUM(TextEncoding)

    explicit AbstractSocket(QObject *parent = nullptr);

    bool isValid() const;
    SocketState state() const;
    NetworkAddress *localAddress() const;
    quint16 localPort() const;
    QString remoteName() const;
    NetworkAddress *remoteAddress() const;
    quint16 remotePort() const;
    SocketError error() const;
    QString errorString() const;
    virtual bool textMode() const;
    virtual void setTextMode(bool textMode);
    TextEncoding textEncoding() const;
    void setTextEncoding(TextEncoding textEncoding);

    Q_INVOKABLE void connectToHost(const QString &hostName, quint16 port, int mode = OpenModeReadWrite | OpenModeText,
                                   Protocol protocol = ProtocolAny);
    Q_INVOKABLE void disconnectFromHost();
    Q_INVOKABLE void close();
    Q_INVOKABLE bool bind(const QJSValue &address = QJSValue(), quint16 port = 0, int mode = BindModeDefaultForPlatform);
    Q_INVOKABLE void sendData(const QJSValue &data);

    // Undefined and null give the null address, a string is parsed (never resolved), a
    // NetworkAddress is copied; anything else is the null address with a warning.
    static QHostAddress toHostAddress(const QJSValue &value);

signals:
    void stateChanged();
    void errorChanged();
    void remoteChanged();
    void remotePortChanged();
    void textModeChanged();
    void textEncodingChanged();
    void dataReceived(const QVariant &data);

protected slots:
    // Delivers every whole line already buffered (text mode), or every byte (otherwise).
    virtual void onReadyRead();

protected:
    virtual QAbstractSocket *socket() = 0;
    virtual const QAbstractSocket *socket() const = 0;
    virtual void connectSignals();
    virtual void disconnectSignals();

    QByteArray toData(const QJSValue &value) const;
    StringUtility::TextEncoding stringEncoding() const;
    // Whether the text encoding turns text into bytes (the unknown encoding does not).
    bool convertsText() const;
    // Emits errorChanged when `ok` is false; returns `ok`.
    bool errorCheck(bool ok);

private slots:
    void onHostFound();
    void onConnected();
    void onDisconnected();
    void onStateChanged(QAbstractSocket::SocketState state);
    void onError(QAbstractSocket::SocketError error);

private:
    // At the end of a connection: the whole lines still buffered, then the rest as a last piece.
    void deliverRest();

    int m_textEncoding = TextEncodingUtf8;
    LineSplitter m_splitter;
    QList<QMetaObject::Connection> m_connections;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AbstractSocket::OpenMode)
Q_DECLARE_OPERATORS_FOR_FLAGS(AbstractSocket::BindMode)

#endif
