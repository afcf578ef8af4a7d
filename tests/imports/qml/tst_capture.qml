import QtQuick 2.3
import QtQuick.Dialogs 1.2
import QtMultimedia 5.0
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Dialogs 1.0

// Runs against the test-only camera module (fakemultimedia/), placed first on the import path.
TestCase {
    id: testCase
    name: "ImageCaptureDialog"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true
    width: 400
    height: 300

    property string photos: testEnv.tempPath + "/photos"

    Component {
        id: dialogComponent

        ImageCaptureDialog {
            property var seen: []
            capturePath: testCase.photos
            onAccepted: seen = seen.concat([{ signal: "accepted", path: imagePath, url: imageUrl.toString(),
                                              button: clickedButton }])
            onRejected: seen = seen.concat([{ signal: "rejected", path: imagePath, button: clickedButton }])
        }
    }

    Component {
        id: holderComponent

        Item {
            property alias dialog: dialog
            width: 200
            height: 100
            ImageCaptureDialog { id: dialog; parent: holder }
            id: holder
        }
    }

    function initTestCase() {
        verify(Ombrix.fileFolder(testEnv.tempPath).makePath(photos));
        Ombrix.displayScaleFactor = 1;
    }

    function init() {
        testMessages.clear();
    }

    // The dialog shows its content under its own item: the camera is found below dialogItem.
    function part(dialog, name) {
        return name === "camera" ? findChild(findChild(dialog.contentItem, "dialogItem"), name)
                                 : findChild(dialog.contentItem, name);
    }

    function openDialog(properties) {
        var dialog = createTemporaryObject(dialogComponent, testCase, properties || {});
        dialog.open();
        waitForRendering(part(dialog, "dialogItem"));
        return dialog;
    }

    function test_settings() {
        var dialog = createTemporaryObject(dialogComponent, testCase);
        compare(dialog.visible, false);
        compare(dialog.title, "Capture");
        compare(dialog.standardButtons, StandardButton.NoButton);
        compare(dialog.width, 600);
        compare(dialog.height, 400);
        compare(dialog.sizeRatio, 0.95);
        compare(dialog.imagePath, "");
        var camera = part(dialog, "camera");
        compare(camera.captureMode, Camera.CaptureStillImage);
        compare(camera.exposure.exposureCompensation, -1);
        compare(camera.exposure.exposureMode, Camera.ExposurePortrait);
        compare(part(dialog, "videoOutput").fillMode, VideoOutput.PreserveAspectFit);
        compare(part(dialog, "videoOutput").source, camera);
        var held = createTemporaryObject(holderComponent, testCase);
        compare(held.dialog.width, 190);
        compare(held.dialog.height, 95);
        compare(held.dialog.capturePath, Ombrix.standardPaths.writableLocation(StandardPaths.PicturesLocation));
    }

    function test_cameraFollowsVisibility() {
        var dialog = createTemporaryObject(dialogComponent, testCase);
        var camera = part(dialog, "camera");
        compare(camera.cameraState, Camera.UnloadedState);
        dialog.open();
        compare(camera.cameraState, Camera.ActiveState);
        dialog.click(StandardButton.Cancel);
        compare(camera.cameraState, Camera.UnloadedState);
        dialog.open();
        dialog.close();
        compare(camera.cameraState, Camera.UnloadedState);
        dialog.visible = true;
        compare(camera.cameraState, Camera.ActiveState);
        dialog.visible = false;
        compare(camera.cameraState, Camera.UnloadedState);
    }

    function test_names_data() {
        return [
            { tag: "padded", path: "/p", date: new Date(2024, 0, 2, 9, 5, 7), expected: "/p/IMG-20240102-090507.jpg" },
            { tag: "afternoon", path: "/p", date: new Date(1999, 11, 31, 23, 59, 59), expected: "/p/IMG-19991231-235959.jpg" },
            { tag: "empty path", path: "", date: new Date(2024, 0, 2, 9, 5, 7), expected: "/IMG-20240102-090507.jpg" },
            { tag: "trailing slash", path: "/p/", date: new Date(2024, 0, 2, 9, 5, 7), expected: "/p//IMG-20240102-090507.jpg" },
        ];
    }

    function test_names(data) {
        var dialog = createTemporaryObject(dialogComponent, testCase, { capturePath: data.path });
        compare(dialog._captureLocation(data.date), data.expected);
    }

    // A second photo in the same second gets a name of its own instead of replacing the first.
    function test_takenName() {
        var dialog = createTemporaryObject(dialogComponent, testCase);
        var date = new Date(2024, 0, 2, 9, 5, 7);
        var folder = Ombrix.fileFolder(photos);
        compare(dialog._captureLocation(date), photos + "/IMG-20240102-090507.jpg");
        verify(folder.writeTextFile("IMG-20240102-090507.jpg", "first"));
        compare(dialog._captureLocation(date), photos + "/IMG-20240102-090507-2.jpg");
        verify(folder.writeTextFile("IMG-20240102-090507-2.jpg", "second"));
        compare(dialog._captureLocation(date), photos + "/IMG-20240102-090507-3.jpg");
    }

    function test_shutterAndAccept() {
        var dialog = openDialog();
        var camera = part(dialog, "camera");
        mouseClick(part(dialog, "shutterButton"));
        compare(camera.imageCapture.locations.length, 1);
        var location = camera.imageCapture.locations[0];
        verify(/^.*\/photos\/IMG-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.jpg$/.test(location), location);
        // One capture at a time.
        mouseClick(part(dialog, "shutterButton"));
        compare(camera.imageCapture.locations.length, 1);
        camera.imageCapture.imageMetadataAvailable(1, "Orientation", 0);
        compare(testMessages.count("Image Metadata Callback : Orientation = 0"), 1);
        camera.imageCapture.capturedImagePath = location;
        compare(testMessages.count("Camera image path changed:  " + location), 1);
        camera.imageCapture.imageSaved(1, location);
        compare(dialog.seen.length, 1);
        compare(dialog.seen[0].signal, "accepted");
        compare(dialog.seen[0].path, location);
        compare(dialog.seen[0].url, "file://" + location);
        compare(dialog.seen[0].button, StandardButton.Ok);
        compare(dialog.visible, false);
        compare(camera.cameraState, Camera.UnloadedState);
        compare(testMessages.count("onImageSaved " + location), 1);
    }

    function test_failedCapture() {
        var dialog = openDialog();
        var camera = part(dialog, "camera");
        dialogItem(dialog).capture();
        camera.imageCapture.captureFailed(1, "boom");
        compare(testMessages.count("Capture failed: boom"), 1);
        compare(dialog.visible, true);
        compare(dialog.imagePath, "");
        dialogItem(dialog).capture();
        compare(camera.imageCapture.locations.length, 2);
    }

    function dialogItem(dialog) {
        return part(dialog, "dialogItem");
    }

    // A photo saved after Cancel gives no second answer.
    function test_lateSave() {
        var dialog = openDialog();
        var camera = part(dialog, "camera");
        dialogItem(dialog).capture();
        mouseClick(part(dialog, "closeButton"));
        compare(dialog.seen.length, 1);
        compare(dialog.seen[0].signal, "rejected");
        compare(dialog.seen[0].button, StandardButton.Cancel);
        camera.imageCapture.imageSaved(1, photos + "/late.jpg");
        compare(dialog.seen.length, 1);
        compare(dialog.imagePath, "");
        compare(dialog.visible, false);
        compare(testMessages.count("Image saved after the dialog closed: " + photos + "/late.jpg"), 1);
        // Opened again, the shutter works.
        dialog.open();
        dialogItem(dialog).capture();
        compare(camera.imageCapture.locations.length, 2);
    }

    function test_noCamera() {
        var dialog = openDialog();
        var camera = part(dialog, "camera");
        camera.availability = Camera.Unavailable;
        mouseClick(part(dialog, "shutterButton"));
        compare(camera.imageCapture.locations.length, 0);
        compare(testMessages.count("No camera available"), 1);
        camera.error(3, "no service");
        compare(testMessages.count("Camera error: no service"), 1);
        compare(dialog.visible, true);
        compare(dialog.seen.length, 0);
    }

    function test_closeButtons_data() {
        return [
            { tag: "window modal", modality: Qt.WindowModal, close: true },
            { tag: "non-modal", modality: Qt.NonModal, close: false },
            { tag: "application modal", modality: Qt.ApplicationModal, close: false },
        ];
    }

    function test_closeButtons(data) {
        var dialog = createTemporaryObject(dialogComponent, testCase, { modality: data.modality });
        dialog.open();
        compare(part(dialog, "closeButton").visible, data.close);
        part(dialog, "cameraPropertiesPanel").show();
        tryCompare(part(dialog, "cameraPropertiesPanel"), "x", 0);
        compare(part(dialog, "configCloseButton").visible, true);
    }

    function test_scaled() {
        Ombrix.displayScaleFactor = 2;
        var dialog = createTemporaryObject(dialogComponent, testCase);
        compare(part(dialog, "cameraPropertiesPanel").width, 400);
        compare(part(dialog, "shutterButton").width, 120);
        compare(part(dialog, "shutterButton").height, 80);
        Ombrix.displayScaleFactor = 1;
    }

    function test_panel() {
        var dialog = openDialog();
        var panel = part(dialog, "cameraPropertiesPanel");
        var settings = part(dialog, "settingsButton");
        compare(panel.visible, false);
        compare(panel.x, -200);
        verify(settings.visible);
        mouseClick(settings);
        compare(panel.opacity, 0);
        // Shown from the first animation step, while it still slides in.
        tryCompare(panel, "visible", true, 500);
        verify(!settings.visible);
        verify(panel.x < 0);
        tryCompare(panel, "x", 0, 1000);
        compare(panel.opacity, 1);
        mouseClick(part(dialog, "configCloseButton"));
        compare(panel.visible, true);
        compare(panel.x, 0);
        tryCompare(panel, "visible", false, 1000);
        compare(panel.opacity, 0);
        verify(settings.visible);
        tryCompare(panel, "x", -panel.width, 1000);
        // Nothing resets the panel on closing.
        panel.show();
        tryCompare(panel, "opacity", 1, 1000);
        dialog.close();
        dialog.open();
        compare(panel.opacity, 1);
        compare(panel.visible, true);
    }
}
