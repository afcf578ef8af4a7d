#ifndef GEOSERVERPEER_H
#define GEOSERVERPEER_H

#include "testpeers.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// The local geocoding and routing service (geoserver.py), started through TestPeers, with its
// request log and its control of the next answer.
class GeoServerPeer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString base READ base CONSTANT)
    Q_PROPERTY(QString closedBase READ closedBase CONSTANT)
    Q_PROPERTY(QString token READ token CONSTANT)

public:
    explicit GeoServerPeer(QObject *parent = nullptr);

    bool start();
    void stop();
    TestPeers *peers() { return &m_peers; }

    QString base() const;
    // An address nothing listens on.
    QString closedBase() const;
    // The routing token of the tests; no log line may hold it.
    QString token() const { return QStringLiteral("tok-XYZ"); }

    // Queues the answer of the next service request (the keys of geoserver.py's control).
    Q_INVOKABLE bool next(const QVariantMap &answer);
    // The logged service requests, oldest first.
    Q_INVOKABLE QVariantList requests() const;
    Q_INVOKABLE void clearRequests();

private:
    QString logPath() const;

    TestPeers m_peers;
};

#endif
