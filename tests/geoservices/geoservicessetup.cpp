#include "testpeers.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQuickTest>

// What QML cannot do itself: read a pixel of a grabbed image.
class Pixels : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // "#rrggbb" of the pixel, empty when the image is null or the point outside it.
    Q_INVOKABLE QString colorAt(const QVariant &image, int x, int y) const
    {
        const QImage picture = image.value<QImage>();
        return picture.valid(x, y) ? picture.pixelColor(x, y).name() : QString();
    }
};

// The QML geo tests get the tile server as `peers` (its address in `peers.http`), pixel reading
// as `pixels`, and their folders in `testEnv`.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_peers = new TestPeers(this);
        m_tileLog = m_peers->folder() + QStringLiteral("/tiles.log");
        if (!m_peers->startScript(QStringLiteral("tests/geoservices/tileserver.py"),
                                  {QStringLiteral("--log"), m_tileLog},
                                  {QStringLiteral("zinTOK"), QStringLiteral("routeTOK")}))
            qFatal("Cannot start the tile server");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QVariantMap env;
        env.insert(QStringLiteral("tempPath"), QDir::tempPath());
        env.insert(QStringLiteral("cacheHome"), QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
        env.insert(QStringLiteral("tileLog"), m_tileLog);
        engine->rootContext()->setContextProperty(QStringLiteral("testEnv"), env);
        engine->rootContext()->setContextProperty(QStringLiteral("peers"), m_peers);
        engine->rootContext()->setContextProperty(QStringLiteral("pixels"), new Pixels(engine));
        m_peers->captureMessages();
    }

    void cleanupTestCase() { m_peers->stop(); }

private:
    TestPeers *m_peers = nullptr;
    QString m_tileLog;
};

QUICK_TEST_MAIN_WITH_SETUP(geoservices, Setup)
#include "geoservicessetup.moc"
