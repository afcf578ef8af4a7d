import QtQuick 2.3
import QtTest 1.1
import Velmora.Ombrix.Controls 1.0

TestCase {
    id: testCase
    name: "ImageButton"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true
    width: 200
    height: 200

    Component {
        id: buttonComponent

        ImageButton {
            source: "qrc:/imports/Velmora/Ombrix/Dialogs/images/gear.png"
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function spies(button) {
        var result = {};
        var names = ["clicked", "doubleClicked", "pressAndHold"];
        for (var i = 0; i < names.length; i++)
            result[names[i]] = createTemporaryObject(spyComponent, testCase, { target: button, signalName: names[i] });
        return result;
    }

    function mouseArea(button) {
        return button.children[button.children.length - 1];
    }

    function test_defaults() {
        var button = createTemporaryObject(buttonComponent, testCase);
        compare(button.width, 32);
        compare(button.height, 32);
        verify(Qt.colorEqual(button.color, "transparent"));
        compare(button.image.fillMode, Image.PreserveAspectFit);
        compare(button.glow.radius, 12);
        compare(button.glow.samples, 16);
        compare(button.glow.spread, 0.75);
        verify(!button.glow.visible);
    }

    function test_signals_data() {
        return [
            { tag: "enabled", enabled: true, count: 1 },
            { tag: "disabled", enabled: false, count: 0 },
        ];
    }

    function test_signals(data) {
        var button = createTemporaryObject(buttonComponent, testCase, { enabled: data.enabled });
        var spy = spies(button);
        mouseClick(button);
        compare(spy.clicked.count, data.count);
        mouseDoubleClickSequence(button);
        compare(spy.doubleClicked.count, data.count);
        mousePress(button);
        wait(1200);
        mouseRelease(button);
        compare(spy.pressAndHold.count, data.count);
        mouseMove(button, 16, 16);
        compare(mouseArea(button).cursorShape, data.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor);
        if (!data.enabled)
            verify(!button.glow.visible);
        mouseMove(testCase, 150, 150);
        compare(mouseArea(button).cursorShape, Qt.ArrowCursor);
    }

    // Glow colour and visibility, first match: pressed, hovered, checked, glowColor.
    function test_glow_data() {
        return [
            { tag: "idle", checked: false, hover: false, press: false, glowColor: "transparent", visible: false },
            { tag: "checked", checked: true, hover: false, press: false, glowColor: "transparent", visible: true, color: "#00b2ff" },
            { tag: "checked and pressed", checked: true, hover: true, press: true, glowColor: "transparent", visible: true, color: "lightgrey" },
            { tag: "hovered", checked: true, hover: true, press: false, glowColor: "transparent", visible: true, color: "grey" },
            { tag: "glow colour", checked: false, hover: false, press: false, glowColor: "red", visible: true, color: "red" },
            { tag: "disabled and checked", checked: true, hover: true, press: true, glowColor: "red", enabled: false, visible: false },
        ];
    }

    function test_glow(data) {
        var button = createTemporaryObject(buttonComponent, testCase,
                                           { checked: data.checked, glowColor: data.glowColor,
                                             enabled: data.enabled !== false });
        mouseMove(testCase, 150, 150);
        if (data.hover)
            mouseMove(button, 16, 16);
        if (data.press)
            mousePress(button);
        compare(button.glow.visible, data.visible);
        if (data.visible)
            verify(Qt.colorEqual(button.glow.color, data.color), String(button.glow.color));
        if (data.press)
            mouseRelease(button);
        verify(!button.checked || data.checked);
    }
}
