#include "../common/messagecapture.h"
#include "socketpeer.h"

#include <QBitArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUuid>
#include <QtQuickTest>

#include <memory>

// The log of the process for QML: exact texts at every level, debug included. Qt Test installs
// its message handler when a test case starts, so clear() puts a fresh capture in front of it.
class LogRecorder : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // How often `text` was logged at `type` (QtDebugMsg 0, QtWarningMsg 1, QtCriticalMsg 2).
    Q_INVOKABLE int count(int type, const QString &text) const
    {
        return m_capture ? m_capture->texts(QString(), type).count(text) : 0;
    }
    Q_INVOKABLE QStringList texts() const { return m_capture ? m_capture->texts() : QStringList(); }
    Q_INVOKABLE void clear()
    {
        m_capture.reset();
        m_capture.reset(new MessageCapture);
    }

private:
    std::unique_ptr<MessageCapture> m_capture;
};

// The QML networking tests get the peer's ports as `peer` and the log as `log`.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_peer = new SocketPeer(this);
        if (!m_peer->start())
            qFatal("Cannot start the socket peer");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        delete m_log;
        m_log = new LogRecorder(this);
        engine->rootContext()->setContextProperty(QStringLiteral("peer"), m_peer);
        engine->rootContext()->setContextProperty(QStringLiteral("log"), m_log);
        // Values that reach JavaScript as wrapped variants: one that converts to bytes, one that
        // does not.
        QBitArray bits(3);
        bits.setBit(0);
        bits.setBit(2);
        const QVariantMap variants{{QStringLiteral("uuid"), QVariant::fromValue(QUuid(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10))},
                                   {QStringLiteral("bits"), QVariant(bits)}};
        engine->rootContext()->setContextProperty(QStringLiteral("variants"), variants);
    }

    void cleanupTestCase() { m_peer->stop(); }

private:
    SocketPeer *m_peer = nullptr;
    LogRecorder *m_log = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(networking, Setup)
#include "networkingsetup.moc"
