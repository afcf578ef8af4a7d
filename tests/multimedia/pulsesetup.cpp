/*
 * Gives the multimedia QML tests a private sound server and a way to measure recordings. Setup
 * starts pulseaudio and waits until it can be reached, makes the sine source the default, and
 * stops the server after the tests. QML gets a WaveReader as "wave" and the temporary folder as
 * "tempPath". A sound server that cannot be set up ends the whole run, since no test could record.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>
#include <QtQuickTest>

// Reads a WAV file with Python's wave module: the frames of sound data it holds, or -1.
class WaveReader : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE int frames(const QString &path) const
    {
        QProcess python;
        // The path is passed as an argument, not pasted into the script, so quotes or spaces in it
        // do no harm. The script divides the bytes it really read by the size of a frame: 4000
        // bytes of 16-bit stereo are 4000 // (2 * 2) = 1000 frames.
        python.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, wave\n"
                                     "w = wave.open(sys.argv[1])\n"
                                     "data = w.readframes(w.getnframes())\n"
                                     "print(len(data) // (w.getsampwidth() * w.getnchannels()))\n"),
                      path});
        if (!python.waitForFinished(10000) || python.exitCode() != 0)
            return -1;
        bool ok = false;
        // Output that is not a number also gives -1, which keeps it apart from a valid file with 0
        // frames.
        const int frames = python.readAllStandardOutput().trimmed().toInt(&ok);
        return ok ? frames : -1;
    }
};

// A PulseAudio server in the runner's runtime folder with a sine source as the default source.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_pulse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -n only the two modules named here are loaded. Without daemonizing, the server
        // stays the child that m_pulse controls, and the idle time of -1 keeps it alive between
        // tests.
        m_pulse.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--load=module-native-protocol-unix"),
                       QStringLiteral("--load=module-sine-source source_name=sine")});
        if (!m_pulse.waitForStarted())
            qFatal("Cannot start pulseaudio");
        const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/native");
        QElapsedTimer timer;
        timer.start();
        // A started process does not accept clients yet, and pactl below needs the socket.
        while (!QFileInfo::exists(socket)) {
            if (timer.elapsed() > 10000 || m_pulse.state() != QProcess::Running)
                qFatal("pulseaudio made no socket");
            QThread::msleep(20);
        }
        // The name has to match the source_name given to the module above.
        if (QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QStringLiteral("sine")}) != 0)
            qFatal("pactl failed");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("wave"), new WaveReader(engine));
        engine->rootContext()->setContextProperty(QStringLiteral("tempPath"), QDir::tempPath());
    }

    void cleanupTestCase()
    {
        m_pulse.terminate();
        if (!m_pulse.waitForFinished(5000))
            m_pulse.kill();
        // Collects the process after a kill; if it has already finished, this returns at once.
        m_pulse.waitForFinished(1000);
    }

private:
    QProcess m_pulse;
};

QUICK_TEST_MAIN_WITH_SETUP(pulse, Setup)
#include "pulsesetup.moc"
