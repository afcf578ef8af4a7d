import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "Uncreatable"

    function test_refused_data() {
        return [
            { tag: "OmbrixError", type: "OmbrixError" },
            { tag: "OmbrixObject", type: "OmbrixObject" },
            { tag: "Logging", type: "Logging" },
            { tag: "Environment", type: "Environment" },
            { tag: "StandardPaths", type: "StandardPaths" },
            { tag: "Device", type: "Device" },
            { tag: "AppPlayer", type: "AppPlayer" },
            { tag: "AppPlayerSettings", type: "AppPlayerSettings" },
            { tag: "AppDependency", type: "AppDependency" },
            { tag: "AppFilter", type: "AppFilter" },
        ];
    }

    function test_refused(data) {
        var failed = false;
        try {
            Qt.createQmlObject("import Velmora.Ombrix 1.0\n" + data.type + " {}\n", testCase, "refused.qml");
        } catch (e) {
            failed = true;
            compare(e.qmlErrors.length, 1);
            compare(e.qmlErrors[0].message, "The Velmora type " + data.type + " is not creatable");
        }
        verify(failed);
    }

    Item { id: testCase }
}
