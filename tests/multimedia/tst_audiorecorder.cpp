/*
 * Tests AudioRecorder's signals and log lines, and the probe that decides which inputs are usable,
 * without needing sound hardware. The tests build their own surroundings: temporary folders with a
 * socket at pulse/native, and the environment variables that lead to it. HangUpServer stands in
 * for a sound server that drops its clients. Since the environment belongs to the whole process,
 * each test that changes it puts the runtime folder back before the next one runs.
 */
#include "../common/messagecapture.h"
#include "audioinputprobe.h"
#include "audiorecorder.h"

#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// A sound server socket that answers the input probe and hangs up on the recorder at once. It
// accepts on its own thread, since the recorder's start blocks the test's.
class HangUpServer
{
public:
    ~HangUpServer()
    {
        // Without a successful listen() there is no thread to join and no socket to close.
        if (m_listener < 0)
            return;
        ::shutdown(m_listener, SHUT_RDWR);
        // Joined before the close, so the thread cannot call accept() on a descriptor number that
        // has been given to something else.
        m_thread.join();
        ::close(m_listener);
    }

    // Call it once per object: assigning a new thread to m_thread while the old one runs would end
    // the program.
    bool listen(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // The path needs room for its closing zero. On Linux sun_path has 108 bytes, so 107 is the
        // longest name that passes.
        if (name.size() >= int(sizeof address.sun_path))
            return false;
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener, 8) != 0) {
            ::close(listener);
            return false;
        }
        m_listener = listener;
        // The descriptor is captured by value, so the thread never touches the object itself. The
        // loop ends at the first accept() that fails.
        m_thread = std::thread([listener] {
            int peer;
            while ((peer = ::accept(listener, nullptr, nullptr)) >= 0)
                ::close(peer);
        });
        return true;
    }

private:
    int m_listener = -1;
    std::thread m_thread;
};

class TestAudioRecorder : public QObject
{
    Q_OBJECT

private slots:
    void setterLines()
    {
        AudioRecorder recorder;
        QSignalSpy inputSpy(&recorder, &AudioRecorder::inputChanged);
        QSignalSpy containerSpy(&recorder, &AudioRecorder::containerFormatChanged);
        // Created after the recorder, so messages from its constructor are not among the lines
        // compared below.
        MessageCapture capture;
        capture.setForward(false);

        // Setting the current input again must log a line but emit no signal.
        recorder.setInput(recorder.input());
        QCOMPARE(inputSpy.count(), 0);
        recorder.setContainerFormat(QStringLiteral("audio/x-wav"));
        // The repeated call is logged too, so two equal lines are expected below against a single
        // containerFormatChanged.
        recorder.setContainerFormat(QStringLiteral("audio/x-wav"));
        QCOMPARE(containerSpy.count(), 1);
        // The bit rate has no line of its own; it shows up as the updateAudioSettings line.
        recorder.setBitRate(64000);
        QCOMPARE(capture.texts(QStringLiteral("Velmora.Ombrix.Multimedia")),
                 QStringList({"void AudioRecorder::setInput(const QString &) \"" + recorder.input() + "\"",
                              "void AudioRecorder::setContainerFormat(const QString &) \"audio/x-wav\"",
                              "void AudioRecorder::setContainerFormat(const QString &) \"audio/x-wav\"",
                              "void AudioRecorder::updateAudioSettings(const QAudioEncoderSettings &)"}));
        QCOMPARE(capture.texts(QString(), QtWarningMsg), QStringList());
    }

    // Inputs are listed only with a capture source behind them. No ALSA capture device here.
    void usableInputs_data()
    {
        QTest::addColumn<QString>("pulseServer");
        QTest::addColumn<QStringList>("usable");
        const QStringList none;
        QTest::newRow("no server") << QString() << none;
        // "listen:" is a marker of this test, not an address form: it asks usableInputs() to open
        // a socket, and the word after it says how the probe is led there.
        QTest::newRow("runtime folder socket") << "listen:runtime" << QStringList({"pulseaudio:", "default:"});
        QTest::newRow("unix form") << "listen:unix" << QStringList({"pulseaudio:", "default:"});
        QTest::newRow("path form") << "listen:path" << QStringList({"pulseaudio:", "default:"});
        QTest::newRow("unix form, nobody listening") << "unix:/nonexistent/native" << none;
        // No server is opened for this row, yet both inputs are expected: a network address counts
        // as usable without an answer from it.
        QTest::newRow("network form") << "tcp:192.0.2.1" << QStringList({"pulseaudio:", "default:"});
    }

    void usableInputs()
    {
        // With a real capture device the alsa inputs could be usable as well, and the expected
        // lists would not hold.
        if (AudioInputProbe::hasAlsaCapture())
            QSKIP("This machine has an ALSA capture device");
        QFETCH(QString, pulseServer);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        QLocalServer server;
        if (pulseServer.startsWith("listen:")) {
            // "listen:" has 7 characters, so "listen:unix" leaves "unix".
            const QString how = pulseServer.mid(7);
            const QString path = dir.path() + "/pulse/native";
            QVERIFY(QDir().mkpath(dir.path() + "/pulse"));
            QVERIFY(server.listen(path));
            if (how == "runtime") {
                // Here the socket is to be found through the runtime folder alone, so the server
                // name is cleared and PULSE_SERVER gets unset below.
                qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
                pulseServer.clear();
            } else {
                // The unix row gets "unix:" in front of the socket's path, the path row the bare
                // path.
                pulseServer = how == "unix" ? "unix:" + path : path;
            }
        }
        if (pulseServer.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", pulseServer.toUtf8());
        const QStringList usable = AudioInputProbe::usableInputs({"pulseaudio:", "default:", "alsa:null", "alsa:default"});
        // The environment is put back before the comparison, because a failing QTEST returns from
        // the function at once.
        qunsetenv("PULSE_SERVER");
        qputenv("XDG_RUNTIME_DIR", runtime);
        QTEST(usable, "usable");
    }

    // A stateChanged handler that records again must not be followed by the error of the
    // recording it replaced: every errorChanged matches what error reads at that moment.
    void recordAgainAfterAnUnexpectedStop()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        // The guard restores the variable on every way out, including a failed check or the skip
        // below.
        auto restore = qScopeGuard([&runtime] { qputenv("XDG_RUNTIME_DIR", runtime); });
        QVERIFY(QDir().mkpath(dir.path() + "/pulse"));
        HangUpServer server;
        QVERIFY(server.listen(dir.path() + "/pulse/native"));
        qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
        {
            AudioRecorder recorder;
            if (!recorder.isAvailable())
                QSKIP("No media service");
            recorder.setInput(QStringLiteral("pulseaudio:"));
            recorder.setOutputLocation(QUrl::fromLocalFile(dir.path() + "/a.wav"));
            // Mismatches are collected and compared at the end, since a failing check inside the
            // handler would return only from the handler. An entry such as "signal 2, reads 0"
            // means that the signal carried an error the recorder no longer had.
            QStringList mismatches;
            QObject::connect(&recorder, &AudioRecorder::errorChanged, &recorder, [&](AudioRecorder::Error error) {
                if (error != recorder.error())
                    mismatches << QString("signal %1, reads %2").arg(error).arg(recorder.error());
            });
            // Allows one restart only. The new recording meets the same server and may stop too,
            // and without the flag each stop could start another.
            bool again = true;
            QObject::connect(&recorder, &AudioRecorder::stateChanged, &recorder, [&](AudioRecorder::State state) {
                if (state == AudioRecorder::StoppedState && again) {
                    again = false;
                    recorder.record();
                }
            });
            // The recorder goes Recording -> Stopped without a stop() or an error of its own.
            QVERIFY(QMetaObject::invokeMethod(&recorder, "onStateChanged",
                                              Q_ARG(QMediaRecorder::State, QMediaRecorder::RecordingState)));
            QVERIFY(QMetaObject::invokeMethod(&recorder, "onStateChanged",
                                              Q_ARG(QMediaRecorder::State, QMediaRecorder::StoppedState)));
            // Shows that the handler really recorded again; otherwise an empty mismatch list would
            // prove nothing.
            QVERIFY(!again);
            QCOMPARE(mismatches, QStringList());
            recorder.stop();
        }
    }
};

QTEST_GUILESS_MAIN(TestAudioRecorder)
#include "tst_audiorecorder.moc"
