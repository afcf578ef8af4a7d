#ifndef NETWORKADDRESS_H
#define NETWORKADDRESS_H

#include <QHostAddress>
#include <QObject>

// One host address for QML; the null address when made by QML.
class NetworkAddress : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(Protocol protocol READ protocol NOTIFY addressChanged)
    Q_PROPERTY(bool isNull READ isNull NOTIFY addressChanged)
    Q_PROPERTY(bool isLoopback READ isLoopback NOTIFY addressChanged)
    Q_PROPERTY(bool isMulticast READ isMulticast NOTIFY addressChanged)
    Q_PROPERTY(QString scopeId READ scopeId WRITE setScopeId NOTIFY addressChanged)

public:
    enum Protocol {
        ProtocolIPv4 = QAbstractSocket::IPv4Protocol,
        ProtocolIPv6 = QAbstractSocket::IPv6Protocol,
        ProtocolAny = QAbstractSocket::AnyIPProtocol,
        ProtocolUnknown = QAbstractSocket::UnknownNetworkLayerProtocol
    };
    Q_ENUM(Protocol)

    explicit NetworkAddress(QObject *parent = nullptr);

    // A new wrapper of `address`; handed to QML without a parent and with JavaScript ownership.
    static NetworkAddress *fromHostAddress(const QHostAddress &address, QObject *parent = nullptr);

    QHostAddress hostAddress() const { return m_address; }

    QString address() const;
    void setAddress(const QString &address);
    Protocol protocol() const;
    bool isNull() const;
    bool isLoopback() const;
    bool isMulticast() const;
    QString scopeId() const;
    void setScopeId(const QString &scopeId);

    // Back to the null address.
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool isInSubnet(NetworkAddress *subnet, int netmask) const;

signals:
    void addressChanged();

private:
    QHostAddress m_address;
};

#endif
