import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix.Multimedia 1.0

// No sound card and no sound server: the runner's runtime folder is fresh.
TestCase {
    name: "AudioRecorder"

    Component {
        id: recorderComponent
        AudioRecorder {}
    }

    SignalSpy { id: errorSpy; signalName: "errorChanged" }
    SignalSpy { id: stateSpy; signalName: "stateChanged" }
    SignalSpy { id: settingsSpy; signalName: "audioSettingsChanged" }

    function test_noInputs() {
        var recorder = createTemporaryObject(recorderComponent, this);
        compare(recorder.availableInputs, []);
        compare(recorder.defaultInput, "");
    }

    function test_recordRefused_data() {
        return [{tag: "default input", input: ""}, {tag: "null device", input: "alsa:null"}];
    }

    function test_recordRefused(data) {
        var recorder = createTemporaryObject(recorderComponent, this);
        if (data.input !== "")
            recorder.input = data.input;
        errorSpy.target = recorder;
        stateSpy.target = recorder;
        errorSpy.clear();
        stateSpy.clear();
        recorder.record();
        compare(errorSpy.count, 1);
        compare(errorSpy.signalArguments[0][0], AudioRecorder.ResourceError);
        compare(recorder.error, AudioRecorder.ResourceError);
        compare(recorder.errorString, "Audio input not available: " + recorder.input);
        if (data.input !== "")
            compare(recorder.input, data.input);
        wait(100);
        compare(stateSpy.count, 0);
        compare(recorder.state, AudioRecorder.StoppedState);
    }

    function test_listsHoldNameAndDescription() {
        var recorder = createTemporaryObject(recorderComponent, this);
        var lists = [recorder.availableCodecs, recorder.availableContainerFormats];
        for (var l = 0; l < lists.length; ++l) {
            verify(lists[l].length > 0);
            for (var i = 0; i < lists[l].length; ++i)
                compare(Object.keys(lists[l][i]).sort(), ["description", "name"]);
        }
        verify(recorder.availableCodecs.some(function(c) { return c.name === "audio/x-raw"; }));
        verify(recorder.availableContainerFormats.some(function(c) { return c.name === "audio/x-wav"; }));
    }

    function test_encoderSetters_data() {
        return [
            {tag: "codec", property: "codec", value: "audio/x-raw"},
            {tag: "bitRate", property: "bitRate", value: 128000},
            {tag: "sampleRate", property: "sampleRate", value: 22050},
            {tag: "channelCount", property: "channelCount", value: 1},
            {tag: "encodingMode", property: "encodingMode", value: AudioRecorder.ConstantBitRateEncoding},
            {tag: "quality", property: "quality", value: AudioRecorder.HighQuality}
        ];
    }

    function test_encoderSetters(data) {
        var recorder = createTemporaryObject(recorderComponent, this);
        settingsSpy.target = recorder;
        settingsSpy.clear();
        recorder[data.property] = recorder[data.property];
        compare(settingsSpy.count, 0);
        recorder[data.property] = data.value;
        compare(settingsSpy.count, 1);
        compare(recorder[data.property], data.value);
        recorder[data.property] = data.value;
        compare(settingsSpy.count, 1);
    }
}
