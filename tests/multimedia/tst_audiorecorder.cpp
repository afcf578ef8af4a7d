#include "../common/messagecapture.h"
#include "audioinputprobe.h"
#include "audiorecorder.h"

#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestAudioRecorder : public QObject
{
    Q_OBJECT

private slots:
    void setterLines()
    {
        AudioRecorder recorder;
        QSignalSpy inputSpy(&recorder, &AudioRecorder::inputChanged);
        QSignalSpy containerSpy(&recorder, &AudioRecorder::containerFormatChanged);
        MessageCapture capture;
        capture.setForward(false);

        recorder.setInput(recorder.input());
        QCOMPARE(inputSpy.count(), 0);
        recorder.setContainerFormat(QStringLiteral("audio/x-wav"));
        recorder.setContainerFormat(QStringLiteral("audio/x-wav"));
        QCOMPARE(containerSpy.count(), 1);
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
        QTest::newRow("runtime folder socket") << "listen:runtime" << QStringList({"pulseaudio:", "default:"});
        QTest::newRow("unix form") << "listen:unix" << QStringList({"pulseaudio:", "default:"});
        QTest::newRow("path form") << "listen:path" << QStringList({"pulseaudio:", "default:"});
        QTest::newRow("unix form, nobody listening") << "unix:/nonexistent/native" << none;
        QTest::newRow("network form") << "tcp:192.0.2.1" << QStringList({"pulseaudio:", "default:"});
    }

    void usableInputs()
    {
        if (AudioInputProbe::hasAlsaCapture())
            QSKIP("This machine has an ALSA capture device");
        QFETCH(QString, pulseServer);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        QLocalServer server;
        if (pulseServer.startsWith("listen:")) {
            const QString how = pulseServer.mid(7);
            const QString path = dir.path() + "/pulse/native";
            QVERIFY(QDir().mkpath(dir.path() + "/pulse"));
            QVERIFY(server.listen(path));
            if (how == "runtime") {
                qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
                pulseServer.clear();
            } else {
                pulseServer = how == "unix" ? "unix:" + path : path;
            }
        }
        if (pulseServer.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", pulseServer.toUtf8());
        const QStringList usable = AudioInputProbe::usableInputs({"pulseaudio:", "default:", "alsa:null", "alsa:default"});
        qunsetenv("PULSE_SERVER");
        qputenv("XDG_RUNTIME_DIR", runtime);
        QTEST(usable, "usable");
    }
};

QTEST_GUILESS_MAIN(TestAudioRecorder)
#include "tst_audiorecorder.moc"
