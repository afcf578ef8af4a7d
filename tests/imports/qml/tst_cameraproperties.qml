import QtQuick 2.3
import QtMultimedia 5.5
import QtTest 1.1
import Velmora.Ombrix 1.0

// The settings column (internal to the Dialogs module, so loaded by its URL) against the
// test-only camera module.
TestCase {
    id: testCase
    name: "CameraProperties"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true
    width: 300
    height: 800

    property Component propertiesComponent: Qt.createComponent("qrc:/imports/Velmora/Ombrix/Dialogs/CameraProperties.qml")

    Component {
        id: cameraComponent

        Camera {}
    }

    Component {
        id: outputComponent

        VideoOutput {}
    }

    Component {
        id: spyComponent

        SignalSpy { signalName: "selected" }
    }

    function init() {
        Ombrix.displayScaleFactor = 1;
        testMessages.clear();
        QtMultimedia.availableCameras = [];
    }

    function make() {
        compare(propertiesComponent.status, Component.Ready, propertiesComponent.errorString());
        var camera = createTemporaryObject(cameraComponent, testCase);
        var output = createTemporaryObject(outputComponent, testCase);
        var column = createTemporaryObject(propertiesComponent, testCase,
                                           { camera: camera, videoOutput: output, width: 300 });
        waitForRendering(column);
        return { column: column, camera: camera, output: output,
                 flash: findChild(column, "flashChooser"), balance: findChild(column, "whiteBalanceChooser") };
    }

    function summary(chooser) {
        return findChild(chooser, "summaryText").text;
    }

    function grid(chooser) {
        return findChild(chooser, "view");
    }

    function test_chooserFollowsCamera_data() {
        return [
            { tag: "off", mode: Camera.FlashOff, index: 1, label: "Off" },
            { tag: "red eye", mode: Camera.FlashRedEyeReduction, index: 2, label: "Red Eye" },
            { tag: "not in the list", mode: Camera.FlashOn, index: 0, label: "Auto" },
        ];
    }

    function test_chooserFollowsCamera(data) {
        var t = make();
        t.camera.flash.mode = data.mode;
        compare(grid(t.flash).currentIndex, data.index);
        compare(summary(t.flash), data.label);
        compare(t.flash.indexForValue(data.mode), data.index);
        compare(t.flash.indexForValue("8"), 2);
        compare(summary(t.balance), "Auto");
    }

    function test_gridSizes() {
        var t = make();
        compare(t.flash.itemWidth, 150);
        compare(t.flash.itemHeight, 75);
        compare(findChild(t.flash, "summary").height, 30);
        verify(!grid(t.flash).visible);
        compare(grid(t.flash).height, 0);
        mouseClick(t.flash.children[0]);
        verify(t.flash.expanded);
        verify(!findChild(t.flash, "summary").visible);
        tryCompare(grid(t.flash), "height", 150, 1000);
        t.balance.expanded = true;
        tryCompare(grid(t.balance), "height", 225, 1000);
        mouseClick(t.flash.children[0]);
        verify(!t.flash.expanded);
        Ombrix.displayScaleFactor = 2;
        compare(findChild(t.flash, "summary").height, 60);
    }

    function cell(chooser, index) {
        return grid(chooser).itemAtIndex(index);
    }

    function test_picking_data() {
        return [
            { tag: "accepted", supported: [], mode: Camera.FlashRedEyeReduction, index: 2, label: "Red Eye" },
            { tag: "refused", supported: [Camera.FlashAuto, Camera.FlashOff], mode: Camera.FlashOff, index: 1, label: "Off" },
        ];
    }

    function test_picking(data) {
        var t = make();
        t.camera.flash.supportedModes = data.supported;
        var spy = createTemporaryObject(spyComponent, testCase, { target: t.flash });
        t.flash.expanded = true;
        tryCompare(grid(t.flash), "height", 150, 1000);
        var redEye = cell(t.flash, 2);
        mouseClick(redEye);
        compare(spy.count, 1);
        compare(spy.signalArguments[0][0], Camera.FlashRedEyeReduction);
        verify(t.flash.expanded);
        compare(t.camera.flash.mode, data.mode);
        compare(grid(t.flash).currentIndex, data.index);
        mouseDoubleClickSequence(redEye);
        verify(!t.flash.expanded);
        compare(summary(t.flash), data.label);
    }

    function test_sliders() {
        var t = make();
        var names = ["contrastSlider", "saturationSlider", "sharpeningSlider"];
        var properties = ["contrast", "saturation", "sharpeningLevel"];
        for (var n = 0; n < names.length; n++) {
            var slider = findChild(t.column, names[n]);
            t.camera.imageProcessing[properties[n]] = 0.4;
            fuzzyCompare(slider.value, 0.4, 1e-9);
            var positions = [];
            for (var i = 0; i <= 10; i++) {
                slider.value = -1 + i * 0.2 + 0.07;
                positions.push(Math.round(slider.value * 10) / 10);
                fuzzyCompare(t.camera.imageProcessing[properties[n]], slider.value, 1e-9);
            }
            compare(positions, [-1, -0.8, -0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6, 0.8, 1]);
        }
    }

    function test_orientation() {
        var t = make();
        var text = findChild(t.column, "orientationText");
        var toggle = findChild(t.column, "orientationSwitch");
        compare(text.text, "Orientation:0 false");
        t.output.orientation = 90;
        t.output.autoOrientation = true;
        compare(text.text, "Orientation:90 true");
        compare(toggle.checked, true);
        toggle.checked = false;
        compare(t.output.autoOrientation, false);
        compare(text.text, "Orientation:90 false");
    }

    function test_cameraList() {
        QtMultimedia.availableCameras = [{ deviceId: "front", displayName: "Front" },
                                         { deviceId: "back", displayName: "Back" }];
        var t = make();
        var box = findChild(t.column, "cameraComboBox");
        verify(!box.visible);
        compare(box.textRole, "displayName");
        compare(box.width, 300);
        t.camera.deviceId = "back";
        box.visible = true;
        compare(box.currentIndex, 1);
        box.visible = false;
        t.camera.deviceId = "elsewhere";
        box.visible = true;
        compare(box.currentIndex, 1);
        box.activated(0);
        compare(t.camera.calls, ["stop", "start"]);
        compare(t.camera.deviceId, "front");
    }

    function test_noCamera() {
        var column = createTemporaryObject(propertiesComponent, testCase, { width: 300 });
        verify(column);
        compare(testMessages.count("No Camera"), 1);
    }
}
