#include "geoserverpeer.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// The QML geocoding and routing tests get the local service as `geoServer` and the message
// record as `peers`.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_server = new GeoServerPeer(this);
        if (!m_server->start())
            qFatal("Cannot start the geo server");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("geoServer"), m_server);
        engine->rootContext()->setContextProperty(QStringLiteral("peers"), m_server->peers());
        m_server->peers()->captureMessages();
    }

    void cleanupTestCase() { m_server->stop(); }

private:
    GeoServerPeer *m_server = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(geocoding, Setup)
#include "geocodingsetup.moc"
