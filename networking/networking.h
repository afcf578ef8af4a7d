#ifndef NETWORKING_H
#define NETWORKING_H

#include <QJSValue>
#include <QObject>
#include <QQmlListProperty>

#include <memory>

class NetworkAddress;
class NetworkConfiguration;
class NetworkInterface;
class QNetworkAccessManager;
// Bearer management is deprecated: its types stay out of the headers.
QT_FORWARD_DECLARE_CLASS(QNetworkConfiguration)
QT_FORWARD_DECLARE_CLASS(QNetworkConfigurationManager)

// The QML singleton of the module: the machine's online state, names, addresses, interfaces and
// configurations, and the special addresses. Nothing is cached.
class Networking : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
    Q_PROPERTY(QString hostName READ hostName NOTIFY networkChanged)
    Q_PROPERTY(QString domainName READ domainName NOTIFY networkChanged)
    Q_PROPERTY(QQmlListProperty<NetworkAddress> addresses READ addresses NOTIFY networkChanged)
    Q_PROPERTY(QQmlListProperty<NetworkInterface> interfaces READ interfaces NOTIFY networkChanged)
    Q_PROPERTY(QQmlListProperty<NetworkConfiguration> configurations READ configurations NOTIFY configurationsChanged)
    Q_PROPERTY(NetworkConfiguration *activeConfiguration READ activeConfiguration NOTIFY networkChanged)
    Q_PROPERTY(QString nullAddress READ nullAddress CONSTANT)
    Q_PROPERTY(QString broadcastAddress READ broadcastAddress CONSTANT)
    Q_PROPERTY(QString localHostAddress READ localHostAddress CONSTANT)
    Q_PROPERTY(QString localHostIPv6Address READ localHostIPv6Address CONSTANT)
    Q_PROPERTY(QString anyAddress READ anyAddress CONSTANT)
    Q_PROPERTY(QString anyIPv4Address READ anyIPv4Address CONSTANT)
    Q_PROPERTY(QString anyIPv6Address READ anyIPv6Address CONSTANT)

public:
    explicit Networking(QObject *parent = nullptr);
    ~Networking() override;

    bool isOnline() const;
    QString hostName() const;
    QString domainName() const;
    QQmlListProperty<NetworkAddress> addresses();
    QQmlListProperty<NetworkInterface> interfaces();
    QQmlListProperty<NetworkConfiguration> configurations();
    NetworkConfiguration *activeConfiguration() const;
    QString nullAddress() const;
    QString broadcastAddress() const;
    QString localHostAddress() const;
    QString localHostIPv6Address() const;
    QString anyAddress() const;
    QString anyIPv4Address() const;
    QString anyIPv6Address() const;

    // True for the null, broadcast, loopback and any-addresses; a value that gives no address is
    // the null address.
    Q_INVOKABLE bool isSpecialAddress(const QJSValue &address) const;

    // The manager of the engine that holds the object; null (with a critical line) without one.
    QNetworkAccessManager *networkAccessManager() const;

signals:
    void isOnlineChanged();
    void networkChanged();
    void configurationsChanged();

private:
    void onOnlineStateChanged(bool online);
    void onConfigurationAdded();
    void onConfigurationChanged(const QNetworkConfiguration &configuration);
    void onConfigurationRemoved();

    static int addressCount(QQmlListProperty<NetworkAddress> *list);
    static NetworkAddress *addressAt(QQmlListProperty<NetworkAddress> *list, int index);
    static int interfaceCount(QQmlListProperty<NetworkInterface> *list);
    static NetworkInterface *interfaceAt(QQmlListProperty<NetworkInterface> *list, int index);
    static int configurationCount(QQmlListProperty<NetworkConfiguration> *list);
    static NetworkConfiguration *configurationAt(QQmlListProperty<NetworkConfiguration> *list, int index);

    std::unique_ptr<QNetworkConfigurationManager> m_manager;
};

#endif
