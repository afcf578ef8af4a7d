#include "audiorecorder.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Without the media service the recorder's own record() does nothing at all.
class TestAudioRecorderNoService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_empty.isValid());
        QCoreApplication::setLibraryPaths({m_empty.path()});
    }

    void refused()
    {
        AudioRecorder recorder;
        QVERIFY(!recorder.isAvailable());
        QVERIFY(recorder.availability() != AudioRecorder::Available);
        QVERIFY(recorder.availableInputs().isEmpty());
        QCOMPARE(recorder.defaultInput(), QString());
        qRegisterMetaType<AudioRecorder::Error>();
        QSignalSpy errors(&recorder, &AudioRecorder::errorChanged);
        QSignalSpy states(&recorder, &AudioRecorder::stateChanged);
        recorder.record();
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(0).value<AudioRecorder::Error>(), AudioRecorder::ResourceError);
        QCOMPARE(recorder.errorString(), "Audio input not available: " + recorder.input());
        QCOMPARE(recorder.state(), AudioRecorder::StoppedState);
        QCOMPARE(states.count(), 0);
    }

private:
    QTemporaryDir m_empty;
};

QTEST_GUILESS_MAIN(TestAudioRecorderNoService)
#include "tst_audiorecordernoservice.moc"
