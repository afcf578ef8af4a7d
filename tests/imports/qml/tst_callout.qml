import QtQuick 2.3
import QtTest 1.1
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Controls 1.0

TestCase {
    id: testCase
    name: "CalloutRectangle"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true
    width: 500
    height: 500

    Component {
        id: sceneComponent

        Item {
            property alias callout: callout
            width: 400
            height: 400
            CalloutRectangle {
                id: callout
                x: 100
                y: 100
                width: 200
                height: 100
            }
        }
    }

    Component {
        id: spyComponent

        SignalSpy { signalName: "paint" }
    }

    function initTestCase() {
        Ombrix.displayScaleFactor = 1;
    }

    function triangle(callout) {
        var t = findChild(callout, "internal");
        return [t.x1, t.y1, t.x2, t.y2, t.x3, t.y3];
    }

    function test_defaults() {
        var scene = createTemporaryObject(sceneComponent, testCase);
        var callout = scene.callout;
        verify(Qt.colorEqual(callout.color, "white"));
        compare(callout.radius, 6);
        verify(Qt.colorEqual(callout.border.color, "darkgrey"));
        compare(callout.tailWidth, 20);
        verify(Qt.colorEqual(callout.tailColor, "white"));
        compare(callout.glow.parent, scene);
        compare(callout.glow.cornerRadius, 12);
        compare(callout.z, callout.glow.z + 1);
        Ombrix.displayScaleFactor = 2;
        compare(callout.tailWidth, 40);
        Ombrix.displayScaleFactor = 1;
    }

    // The callout spans x 100-300 and y 100-200 with radius 6, border width 1 and tail width 20.
    function test_updateTail_data() {
        return [
            { tag: "above the centre", origin: [200, 20], expected: [180, 101, 200, 20, 220, 101] },
            { tag: "above, left of x", origin: [90, 0], expected: [106, 101, 90, 0, 146, 101] },
            { tag: "above, right of the callout", origin: [400, 0], expected: [254, 101, 400, 0, 294, 101] },
            { tag: "below", origin: [200, 300], expected: [180, 199, 200, 300, 220, 199] },
            { tag: "left at mid-height", origin: [20, 150], expected: [101, 130, 20, 150, 101, 170] },
            { tag: "right, low", origin: [450, 190], expected: [299, 170, 450, 190, 299, 194] },
            { tag: "inside", origin: [150, 130], expected: [299, 110, 150, 130, 299, 150] },
            { tag: "at the centre", origin: [200, 150], expected: [299, 130, 200, 150, 299, 170] },
            { tag: "narrow callout", origin: [110, 20], width: 20, expected: [106, 101, 110, 20, 114, 101] },
        ];
    }

    function test_updateTail(data) {
        var scene = createTemporaryObject(sceneComponent, testCase);
        var callout = scene.callout;
        if (data.width)
            callout.width = data.width;
        callout.originX = data.origin[0];
        callout.originY = data.origin[1];
        callout.updateTail();
        var got = triangle(callout);
        for (var i = 0; i < 6; i++)
            fuzzyCompare(got[i], data.expected[i], 1e-9, "coordinate " + i + " of " + got);
    }

    // The canvas covers the parent whatever the parent's own position.
    function test_canvasPlacement() {
        var scene = createTemporaryObject(sceneComponent, testCase, { x: 50, y: 50 });
        var canvas = findChild(scene.callout, "canvas");
        compare(canvas.x, -100);
        compare(canvas.y, -100);
        compare(canvas.width, 400);
        compare(canvas.height, 400);
        var origin = canvas.mapToItem(scene, 0, 0);
        compare(origin.x, 0);
        compare(origin.y, 0);
        scene.callout.x = 120;
        origin = canvas.mapToItem(scene, 0, 0);
        compare(origin.x, 0);
    }

    function test_intersect() {
        var callout = createTemporaryObject(sceneComponent, testCase).callout;
        compare(callout.intersect(Qt.point(0, 0), Qt.point(10, 0), Qt.point(0, 5), Qt.point(10, 5)), undefined);
        compare(callout.intersect(Qt.point(0, 0), Qt.point(10, 10), Qt.point(10, 10), Qt.point(20, 0)), Qt.point(10, 10));
        compare(callout.intersect(Qt.point(0, 0), Qt.point(10, 10), Qt.point(0, 10), Qt.point(10, 0)), Qt.point(5, 5));
        compare(callout.intersect(Qt.point(0, 0), Qt.point(4, 4), Qt.point(0, 10), Qt.point(10, 0)), undefined);
        compare(callout.diff(Qt.point(5, 7), Qt.point(2, 10)), Qt.point(3, -3));
    }

    // Every change that moves or recolours the tail repaints it.
    function test_repaint_data() {
        return [
            { tag: "originX", property: "originX", value: 10 },
            { tag: "originY", property: "originY", value: 10 },
            { tag: "tailWidth", property: "tailWidth", value: 5 },
            { tag: "x", property: "x", value: 110 },
            { tag: "y", property: "y", value: 110 },
            { tag: "width", property: "width", value: 150 },
            { tag: "height", property: "height", value: 150 },
            { tag: "color", property: "color", value: "red" },
            { tag: "tailColor", property: "tailColor", value: "blue" },
            { tag: "radius", property: "radius", value: 10 },
            { tag: "border.color", property: "border.color", value: "green" },
            { tag: "border.width", property: "border.width", value: 3 },
        ];
    }

    function test_repaint(data) {
        var callout = createTemporaryObject(sceneComponent, testCase).callout;
        var spy = createTemporaryObject(spyComponent, testCase, { target: findChild(callout, "canvas") });
        spy.wait(2000);
        wait(50);
        spy.clear();
        if (data.property === "border.color")
            callout.border.color = data.value;
        else if (data.property === "border.width")
            callout.border.width = data.value;
        else
            callout[data.property] = data.value;
        spy.wait(2000);
    }
}
