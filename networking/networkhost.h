#ifndef NETWORKHOST_H
#define NETWORKHOST_H

#include <QHostInfo>
#include <QObject>
#include <QQmlListProperty>

class NetworkAddress;

// Looks up the addresses of a host name. The look-up started last wins: a new name or a new
// look-up aborts the pending one, and a late result of an aborted one is ignored.
class NetworkHost : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString hostName READ hostName WRITE setHostName NOTIFY hostNameChanged)
    Q_PROPERTY(bool autoLookup READ autoLookup WRITE setAutoLookup)
    Q_PROPERTY(QQmlListProperty<NetworkAddress> addresses READ addresses NOTIFY addressesChanged)

public:
    explicit NetworkHost(QObject *parent = nullptr);
    ~NetworkHost() override;

    QString hostName() const;
    void setHostName(const QString &hostName);
    bool autoLookup() const;
    void setAutoLookup(bool autoLookup);
    QQmlListProperty<NetworkAddress> addresses();

    // Looks up `hostName`, or the held host name when it is empty.
    Q_INVOKABLE void lookup(const QString &hostName = QString());

signals:
    void hostNameChanged();
    void addressesChanged();

private slots:
    void onLookedUp(const QHostInfo &hostInfo);

private:
    void startLookup(const QString &hostName);
    void abortLookup();

    static int addressCount(QQmlListProperty<NetworkAddress> *list);
    static NetworkAddress *addressAt(QQmlListProperty<NetworkAddress> *list, int index);

    QHostInfo m_hostInfo;
    bool m_autoLookup = true;
    int m_pendingLookupId = -1;
};

#endif
