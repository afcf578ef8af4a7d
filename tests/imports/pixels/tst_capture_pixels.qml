import QtQuick 2.3
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Dialogs 1.0

// Rendered under Xvfb with OpenGL, at a display scale factor of 2, with Qt's camera module and no
// camera: the grey preview, the shutter button and the side panel.
TestCase {
    id: testCase
    name: "CapturePixels"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true

    Component {
        id: dialogComponent

        ImageCaptureDialog {}
    }

    function rgb(image, x, y) {
        return image ? [image.red(x, y), image.green(x, y), image.blue(x, y)] : [];
    }

    function test_dialog() {
        Ombrix.displayScaleFactor = 2;
        var dialog = createTemporaryObject(dialogComponent, testCase);
        dialog.open();
        var content = dialog.contentItem;
        // The dialog has a window of its own: grab it only once it has drawn a frame.
        waitForRendering(content, 5000);
        var preview = findChild(content, "videoOutput");
        var shutter = findChild(content, "shutterButton");
        var panel = findChild(content, "cameraPropertiesPanel");
        compare(shutter.width, 120);
        compare(shutter.height, 80);
        var shutterAt = shutter.mapToItem(content, 0, 0);
        var previewAt = preview.mapToItem(content, 0, 0);
        fuzzyCompare(previewAt.y + preview.height - (shutterAt.y + shutter.height), 20, 1e-6);

        var image;
        // The preview shows the grey of the dialog without a camera.
        var px = previewAt.x + preview.width * 0.75, py = previewAt.y + preview.height * 0.5;
        tryVerify(function() { image = grabImage(content); return String(rgb(image, px, py)) === "128,128,128"; },
                  5000, "preview " + (image ? rgb(image, px, py) : ""));
        // The camera drawing inside the shutter button differs from the grey.
        var drawn = false;
        for (var x = 0; x < 120 && !drawn; x += 2) {
            var c = rgb(image, shutterAt.x + x, shutterAt.y + 40);
            drawn = String(c) !== "128,128,128";
        }
        verify(drawn, "shutter image");

        panel.show();
        tryCompare(panel, "x", 0, 2000);
        compare(panel.width, 400);
        var panelAt = panel.mapToItem(content, 0, 0);
        // Half-transparent grey over the grey, under a darker title strip that ends at 400 pixels.
        tryVerify(function() {
            image = grabImage(content);
            var strip = rgb(image, panelAt.x + 200, panelAt.y + 30);
            return strip[0] < 100 && strip[0] === strip[2];
        }, 5000, "title strip " + (image ? rgb(image, panelAt.x + 200, panelAt.y + 30) : ""));
        compare(String(rgb(image, panelAt.x + 398, panelAt.y + 2)), String(rgb(image, panelAt.x + 200, panelAt.y + 30)));
        compare(String(rgb(image, panelAt.x + 402, panelAt.y + 30)), "128,128,128");
        compare(String(rgb(image, panelAt.x + 300, panelAt.y + panel.height - 5)), "128,128,128");
        Ombrix.displayScaleFactor = 1;
    }
}
