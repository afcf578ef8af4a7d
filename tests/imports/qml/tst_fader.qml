import QtQuick 2.3
import QtTest 1.1
import Velmora.Ombrix.Controls 1.0

TestCase {
    id: testCase
    name: "Fader"
    when: windowShown
    // A TestCase is hidden by default; the items under test need a shown parent.
    visible: true
    width: 100
    height: 100

    Component {
        id: shortFader

        Item {
            property alias fader: fader
            Fader {
                id: fader
                timeoutDuration: 100
                animationDuration: 100
            }
        }
    }

    Component {
        id: disabledFader

        Item {
            property alias fader: fader
            opacity: 0.5
            Fader {
                id: fader
                enabled: false
                timeoutDuration: 100
                animationDuration: 100
            }
        }
    }

    Component {
        id: defaultFader

        Item {
            property alias fader: fader
            Fader { id: fader }
        }
    }

    function test_fadesAfterTimeout() {
        var item = createTemporaryObject(shortFader, testCase);
        compare(item.fader.target, item);
        compare(item.opacity, 1);
        wait(60);
        compare(item.opacity, 1);
        tryCompare(item, "opacity", 0.35, 1000);
    }

    // Enabling starts the fade, disabling shows the target at once and stops the timer; stop()
    // works whatever `enabled` is.
    function test_enableTable_data() {
        return [
            { tag: "disabled at creation", steps: [], opacity: 0.5, fades: false },
            { tag: "enabled later", steps: ["enable"], opacity: 1, fades: true },
            { tag: "enabled then disabled", steps: ["enable", "disable"], opacity: 1, fades: false },
            { tag: "start while disabled", steps: ["start"], opacity: 0.5, fades: false },
            { tag: "stop while disabled", steps: ["stop"], opacity: 1, fades: false },
        ];
    }

    function test_enableTable(data) {
        var item = createTemporaryObject(disabledFader, testCase);
        for (var i = 0; i < data.steps.length; i++) {
            var step = data.steps[i];
            if (step === "enable")
                item.fader.enabled = true;
            else if (step === "disable")
                item.fader.enabled = false;
            else if (step === "start")
                item.fader.start();
            else
                item.fader.stop();
        }
        compare(item.opacity, data.opacity);
        if (data.fades) {
            tryCompare(item, "opacity", 0.35, 1000);
        } else {
            wait(300);
            compare(item.opacity, data.opacity);
        }
    }

    function test_disableDuringFade() {
        var item = createTemporaryObject(shortFader, testCase);
        item.fader.animationDuration = 1000;
        tryVerify(function() { return item.opacity < 0.95; }, 1000);
        item.fader.enabled = false;
        compare(item.opacity, 1);
        wait(300);
        compare(item.opacity, 1);
    }

    function test_startDuringFade() {
        var item = createTemporaryObject(shortFader, testCase);
        item.fader.animationDuration = 1000;
        tryVerify(function() { return item.opacity < 0.95; }, 1000);
        item.fader.start();
        compare(item.opacity, 1);
        // The full timeout again before the next fade begins.
        wait(60);
        compare(item.opacity, 1);
        tryVerify(function() { return item.opacity < 1; }, 1000);
    }

    function test_defaults() {
        var item = createTemporaryObject(defaultFader, testCase);
        compare(item.fader.timeoutDuration, 3000);
        compare(item.fader.animationDuration, 3000);
        compare(item.fader.minumumOpacity, 0.35);
        compare(item.fader.maximumOpacity, 1);
        wait(2900);
        compare(item.opacity, 1);
        wait(3200);
        compare(item.opacity, 0.35);
    }
}
