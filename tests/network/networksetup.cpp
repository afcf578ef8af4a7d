#include "testpeers.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// The QML network tests get the local peers as `peers` and the temporary folder in `testEnv`.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_peers = new TestPeers(this);
        if (!m_peers->start(true))
            qFatal("Cannot start the test peers");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QVariantMap env;
        env.insert(QStringLiteral("tempPath"), QDir::tempPath());
        engine->rootContext()->setContextProperty(QStringLiteral("testEnv"), env);
        engine->rootContext()->setContextProperty(QStringLiteral("peers"), m_peers);
        m_peers->captureMessages();
    }

    void cleanupTestCase() { m_peers->stop(); }

private:
    TestPeers *m_peers = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(network, Setup)
#include "networksetup.moc"
