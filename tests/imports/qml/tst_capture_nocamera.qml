import QtQuick 2.3
import QtMultimedia 5.0
import QtQuick.Dialogs 1.2
import QtTest 1.1
import Velmora.Ombrix.Dialogs 1.0

// Qt's own camera module on a machine without a camera.
TestCase {
    id: testCase
    name: "NoCamera"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true

    Component {
        id: dialogComponent

        ImageCaptureDialog {
            property int answers: 0
            capturePath: testEnv.tempPath
            onAccepted: answers++
            onRejected: answers++
        }
    }

    function test_shutterWithoutCamera() {
        testMessages.clear();
        var dialog = createTemporaryObject(dialogComponent, testCase);
        dialog.open();
        var camera = findChild(findChild(dialog.contentItem, "dialogItem"), "camera");
        tryVerify(function() { return testMessages.count("Camera error: ") > 0; }, 5000);
        verify(camera.availability !== Camera.Available);
        var shutter = findChild(dialog.contentItem, "shutterButton");
        waitForRendering(shutter);
        mouseClick(shutter);
        compare(testMessages.count("No camera available"), 1);
        wait(200);
        compare(dialog.visible, true);
        compare(dialog.answers, 0);
        compare(dialog.imagePath, "");
        dialog.close();
        compare(dialog.visible, false);
        compare(camera.cameraState, Camera.UnloadedState);
        dialog.open();
        dialog.click(StandardButton.Cancel);
        compare(dialog.answers, 1);
    }
}
