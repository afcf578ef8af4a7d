import QtQuick 2.3
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Controls 1.0

// Rendered under Xvfb with OpenGL: the tail, its join with the body and the glow.
TestCase {
    id: testCase
    name: "CalloutPixels"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true
    width: 500
    height: 500

    Component {
        id: sceneComponent

        Rectangle {
            property alias holder: holder
            property alias callout: callout
            width: 500
            height: 500
            color: "#d0d0d0"
            Item {
                id: holder
                width: 400
                height: 400
                // The tail points at (200, 20); its base runs from 180 to 220 one pixel below y 100.
                CalloutRectangle {
                    id: callout
                    x: 100
                    y: 100
                    width: 200
                    height: 100
                    originX: 200
                    originY: 20
                }
            }
        }
    }

    function initTestCase() {
        Ombrix.displayScaleFactor = 1;
    }

    function rgb(image, x, y) {
        return image ? [image.red(x, y), image.green(x, y), image.blue(x, y)] : [];
    }

    function near(actual, expected) {
        for (var i = 0; i < 3; i++) {
            if (Math.abs(actual[i] - expected[i]) > 8)
                return false;
        }
        return true;
    }

    function test_tail_data() {
        return [
            { tag: "parent at (0, 0)", offset: 0 },
            { tag: "parent at (50, 50)", offset: 50 },
        ];
    }

    function test_tail(data) {
        var scene = createTemporaryObject(sceneComponent, testCase);
        var o = data.offset;
        scene.holder.x = o;
        scene.holder.y = o;
        scene.callout.tailColor = "#ff0000";
        var image;
        tryVerify(function() { image = grabImage(scene); return near(rgb(image, 200 + o, 40 + o), [255, 0, 0]); },
                  5000, "apex pixel " + rgb(image, 200 + o, 40 + o));
        // Outside the tail: the background.
        verify(near(rgb(image, 230 + o, 40 + o), [208, 208, 208]), String(rgb(image, 230 + o, 40 + o)));
        // The body and its border away from the tail.
        verify(near(rgb(image, 150 + o, 150 + o), [255, 255, 255]));
        verify(near(rgb(image, 150 + o, 100 + o), [169, 169, 169]), String(rgb(image, 150 + o, 100 + o)));
        // The glow beside the body is darker than the background.
        var glow = rgb(image, 97 + o, 150 + o);
        verify(glow[0] < 200 && glow[1] < 200 && glow[2] < 200, String(glow));

        // Tail in the body's colour: no border seam across the base.
        scene.callout.tailColor = Qt.binding(function() { return scene.callout.color; });
        tryVerify(function() { image = grabImage(scene); return near(rgb(image, 200 + o, 100 + o), [255, 255, 255]); },
                  5000, "base pixel " + rgb(image, 200 + o, 100 + o));
        verify(near(rgb(image, 200 + o, 40 + o), [255, 255, 255]));

        // A new body colour reaches the tail.
        scene.callout.color = "#ffff00";
        tryVerify(function() { image = grabImage(scene); return near(rgb(image, 200 + o, 40 + o), [255, 255, 0]); },
                  5000, "recoloured apex " + rgb(image, 200 + o, 40 + o));
        verify(near(rgb(image, 200 + o, 100 + o), [255, 255, 0]));
    }
}
