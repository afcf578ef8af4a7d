import QtQuick 2.3
import QtTest 1.1
import Velmora.Ombrix.Controls 1.0

// Rendered under Xvfb with OpenGL: the glow around the image.
TestCase {
    id: testCase
    name: "ImageButtonPixels"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true
    width: 200
    height: 200

    Component {
        id: sceneComponent

        Rectangle {
            property alias button: button
            width: 100
            height: 100
            color: "white"
            ImageButton {
                id: button
                x: 34
                y: 34
                source: "qrc:/imports/Velmora/Ombrix/Dialogs/images/close.png"
            }
        }
    }

    function test_glow_data() {
        return [
            { tag: "checked", checked: true, enabled: true, glows: true },
            { tag: "unchecked", checked: false, enabled: true, glows: false },
            { tag: "disabled", checked: true, enabled: false, glows: false },
        ];
    }

    function test_glow(data) {
        var scene = createTemporaryObject(sceneComponent, testCase);
        scene.button.checked = data.checked;
        scene.button.enabled = data.enabled;
        mouseMove(testCase, 190, 190);
        waitForRendering(scene);
        var image;
        // Beside the end of an arm, inside the glow's reach: "#00b2ff" blended over white when glowing.
        tryVerify(function() {
            image = grabImage(scene);
            var r = image.red(36, 36), g = image.green(36, 36), b = image.blue(36, 36);
            return data.glows ? (b > 200 && r < 150 && g > r) : (r === 255 && g === 255 && b === 255);
        }, 5000, "pixel " + [image ? image.red(36, 36) : -1, image ? image.green(36, 36) : -1,
                             image ? image.blue(36, 36) : -1]);
        // Far outside the glow: white.
        compare(image.red(5, 5), 255);
        compare(image.blue(5, 5), 255);
    }
}
