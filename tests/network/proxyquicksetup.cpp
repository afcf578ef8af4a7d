#include "../common/messagecapture.h"

#include <QDir>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Starts the credential-asking proxy on 127.0.0.1 before the test's engine takes over the system
// proxy, and lets QML read what the proxy received and what was logged.
class ProxyPeer : public QObject
{
    Q_OBJECT

public:
    ~ProxyPeer() override
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    Q_INVOKABLE QStringList requests()
    {
        m_server.waitForReadyRead(200);
        m_received += QString::fromUtf8(m_server.readAllStandardOutput());
        return m_received.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Called by the test once Qt Test's own message handler is in place; forwards to it.
    Q_INVOKABLE void startCapture() { m_capture.reset(new MessageCapture); }

    Q_INVOKABLE bool logged(const QString &text) const { return m_capture && m_capture->contains(text); }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(qEnvironmentVariable("OMBRIX_PYTHON"),
                       {qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QStringLiteral("/tests/network/proxyserver.py")});
        QString port;
        if (m_server.waitForStarted() && m_server.waitForReadyRead(10000))
            port = QString::fromUtf8(m_server.readLine().trimmed());
        qputenv("http_proxy", "http://u%40ser:p%3Ass%25@127.0.0.1:" + port.toUtf8());
        // Would keep the request away from the proxy, were it still consulted after the take-over.
        qputenv("no_proxy", "origin.invalid");
        engine->rootContext()->setContextProperty(QStringLiteral("proxyPeer"), this);
        engine->rootContext()->setContextProperty(QStringLiteral("proxyPort"), port.toInt());
    }

private:
    QProcess m_server;
    QString m_received;
    QScopedPointer<MessageCapture> m_capture;
};

QUICK_TEST_MAIN_WITH_SETUP(ombrix_proxy, ProxyPeer)
#include "proxyquicksetup.moc"
