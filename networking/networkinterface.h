#ifndef NETWORKINTERFACE_H
#define NETWORKINTERFACE_H

#include <QNetworkInterface>
#include <QObject>
#include <QQmlListProperty>

class NetworkAddress;

// A copy of one network interface for QML; its values are those of the moment it was made.
class NetworkInterface : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString hardwareAddress READ hardwareAddress CONSTANT)
    Q_PROPERTY(bool isLoopback READ isLoopback CONSTANT)
    Q_PROPERTY(bool canMulticast READ canMulticast CONSTANT)
    Q_PROPERTY(QQmlListProperty<NetworkAddress> addresses READ addresses CONSTANT)

public:
    explicit NetworkInterface(QObject *parent = nullptr);

    // A new wrapper of `networkInterface`; handed to QML without a parent and with JavaScript
    // ownership.
    static NetworkInterface *fromInterface(const QNetworkInterface &networkInterface, QObject *parent = nullptr);

    QNetworkInterface networkInterface() const { return m_interface; }

    bool isValid() const;
    QString name() const;
    QString displayName() const;
    QString hardwareAddress() const;
    bool isLoopback() const;
    bool canMulticast() const;
    QQmlListProperty<NetworkAddress> addresses();

private:
    static int addressCount(QQmlListProperty<NetworkAddress> *list);
    static NetworkAddress *addressAt(QQmlListProperty<NetworkAddress> *list, int index);

    QNetworkInterface m_interface;
};

#endif
