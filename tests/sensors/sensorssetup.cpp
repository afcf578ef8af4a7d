/*
 * Starts socat before any QML test runs, hands the two pty paths to each QML engine and stops
 * socat at the end. Qt Quick Test calls the slots by name, applicationAvailable() first, so m_ptys
 * is filled before an engine asks for it.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>
#include <QtQuickTest>

// The QML sensor tests get a pty pair from socat as `ptys.a` and `ptys.b`: what one end writes,
// the other reads.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        const QString dir = QDir::tempPath();
        m_ptys.insert(QStringLiteral("a"), dir + QStringLiteral("/a"));
        m_ptys.insert(QStringLiteral("b"), dir + QStringLiteral("/b"));
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + dir + QStringLiteral("/a"),
                                                QStringLiteral("pty,raw,echo=0,link=") + dir + QStringLiteral("/b")});
        if (!m_socat.waitForStarted())
            qFatal("Cannot start socat");
        QElapsedTimer timer;
        timer.start();
        // A started process has not yet made its links, so the tests wait for both, for ten
        // seconds at most.
        while (!(QFileInfo::exists(dir + QStringLiteral("/a")) && QFileInfo::exists(dir + QStringLiteral("/b")))) {
            if (timer.elapsed() > 10000)
                qFatal("socat made no ptys");
            QThread::msleep(10);
        }
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("ptys"), m_ptys);
    }

    void cleanupTestCase()
    {
        // A polite stop comes first, and kill() follows only if socat has not ended within five
        // seconds.
        m_socat.terminate();
        if (!m_socat.waitForFinished(5000))
            m_socat.kill();
        m_socat.waitForFinished(1000);
    }

private:
    QProcess m_socat;
    QVariantMap m_ptys;
};

QUICK_TEST_MAIN_WITH_SETUP(sensors, Setup)
#include "sensorssetup.moc"
