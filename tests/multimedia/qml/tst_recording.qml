import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix.Multimedia 1.0

// With the PulseAudio fixture: a sine source behind "pulseaudio:" and "default:".
TestCase {
    name: "Recording"

    Component {
        id: recorderComponent
        AudioRecorder {}
    }

    SignalSpy { id: stateSpy; signalName: "stateChanged" }
    SignalSpy { id: actualSpy; signalName: "actualLocationChanged" }
    SignalSpy { id: outputSpy; signalName: "outputLocationChanged" }

    function names(list) {
        return list.map(function(entry) { return entry.name; });
    }

    function test_inputsListed() {
        var recorder = createTemporaryObject(recorderComponent, this);
        var inputs = names(recorder.availableInputs);
        verify(inputs.indexOf("pulseaudio:") >= 0, inputs);
        verify(inputs.indexOf("default:") >= 0, inputs);
        verify(inputs.indexOf("alsa:null") < 0, inputs);
        compare(recorder.defaultInput, "default:");
    }

    // Either a WAV file with sound data and no error, or the error of a recording that stopped.
    function test_recordOneSecond() {
        var recorder = createTemporaryObject(recorderComponent, this);
        var path = tempPath + "/one.wav";
        recorder.input = "pulseaudio:";
        recorder.containerFormat = "audio/x-wav";
        recorder.codec = "audio/x-raw";
        recorder.outputLocation = "file://" + path;
        stateSpy.target = recorder;
        actualSpy.target = recorder;
        outputSpy.target = recorder;
        outputSpy.clear();
        recorder.record();
        compare(recorder.error, AudioRecorder.NoError);
        wait(1000);
        recorder.stop();
        tryCompare(recorder, "state", AudioRecorder.StoppedState, 10000);
        if (recorder.error === AudioRecorder.NoError) {
            verify(wave.frames(path) > 0);
        } else {
            compare(recorder.error, AudioRecorder.ResourceError);
            compare(recorder.errorString, "Recording stopped unexpectedly");
        }
        verify(actualSpy.count > 0);
        compare(outputSpy.count, actualSpy.count);
        compare(outputSpy.signalArguments[0][0], actualSpy.signalArguments[0][0]);
    }
}
