import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    id: testCase
    name: "Ombrix"

    property Ombrix typed: Ombrix
    property url someUrl: "http://example.invalid/x"
    property url qrcUrl: "qrc:///a/b"

    Rectangle { id: rectangle }
    Marker { id: marker }
    Item { id: parentItem; Item {} Item {} }

    SignalSpy { id: homeSpy; target: Ombrix; signalName: "userHomePathChanged" }
    SignalSpy { id: importSpy; target: Ombrix; signalName: "importPathListChanged" }
    SignalSpy { id: scaleSpy; target: Ombrix; signalName: "displayScaleFactorChanged" }
    SignalSpy { id: storageSpy; target: Ombrix; signalName: "offlineStoragePathChanged" }

    function test_facts() {
        compare(Ombrix.version, "1.2.15");
        compare(Ombrix.osName, "Linux");
        compare(typeof Ombrix.sslLibraryVersion, "string");
        compare(typeof Ombrix.sslLibraryBuildVersion, "string");
        verify(Ombrix.osDisplayName.length > 0);
        verify(Ombrix.osVersion.length > 0);
        compare(Ombrix.kernelType, "linux");
        verify(Ombrix.kernelVersion.length > 0);
        verify(Ombrix.qtVersion.indexOf("5.15") === 0);
        compare(typed, Ombrix);
        // Both registrations of the name exist: the singleton answers members.
        compare(typed.version, "1.2.15");
    }

    function test_paths() {
        Ombrix.setPathVariable("QMLVAR", "/qml/var");
        compare(Ombrix.pathVariable("QMLVAR"), "/qml/var");
        compare(Ombrix.resolvedPath("$QMLVAR/a"), "/qml/var/a");
        compare(Ombrix.resolvedPath(qrcUrl), ":/a/b");
        compare(Ombrix.resolvedPathUrl("$QMLVAR/b").toString(), "file:///qml/var/b");
        compare(Ombrix.resolvedPathUrl(":/images/x.png").toString(), "qrc:///images/x.png");
        compare(Ombrix.resolvedUrl("file:///.file/id=1.2").toString(), "file:///.file/id=1.2");
        compare(Ombrix.resolvedUrl(someUrl), someUrl);
        Ombrix.setPathVariable("QMLVAR", "");
        compare(Ombrix.pathVariable("QMLVAR"), "");
    }

    function test_userHomePath() {
        var home = Ombrix.userHomePath;
        compare(home, testEnv.homePath);
        homeSpy.clear();
        Ombrix.userHomePath = home;
        compare(homeSpy.count, 0);
        Ombrix.userHomePath = testEnv.tempPath;
        compare(homeSpy.count, 1);
        compare(Ombrix.resolvedPath("~/x"), testEnv.tempPath + "/x");
        Ombrix.userHomePath = home;
        compare(homeSpy.count, 2);
    }

    function test_identifiers() {
        var braced = Ombrix.createUuidString();
        compare(braced.length, 38);
        verify(/^\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\}$/.test(braced));
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/.test(Ombrix.createUuidString(1)));
        verify(/^[0-9a-f]{32}$/.test(Ombrix.createUuidString(2)));
        verify(/^[0-9a-f]{32}$/.test(Ombrix.createUuidString(7)));
        compare(Ombrix.createUuidString(-3).length, 38);
        verify(/^[0-9a-f]{32}$/.test(Ombrix.createId()));
        verify(Ombrix.createId() !== Ombrix.createId());
    }

    function test_importPaths() {
        importSpy.clear();
        var before = Ombrix.importPathList;
        Ombrix.addImportPath(testEnv.tempPath);
        compare(importSpy.count, 1);
        verify(Ombrix.importPathList.indexOf(testEnv.tempPath) >= 0);
        Ombrix.addImportPath(testEnv.tempPath);
        compare(importSpy.count, 2);
        Ombrix.removeImportPath("/not/in/the/list");
        compare(importSpy.count, 2);
        Ombrix.removeImportPath(testEnv.tempPath);
        compare(importSpy.count, 3);
        verify(Ombrix.importPathList.indexOf(testEnv.tempPath) < 0);
        Ombrix.importPathList = before;
        compare(importSpy.count, 4);
    }

    function test_engine() {
        storageSpy.clear();
        var path = testEnv.tempPath + "/storage";
        Ombrix.offlineStoragePath = path;
        compare(Ombrix.offlineStoragePath, path);
        compare(storageSpy.count, 1);
        Ombrix.offlineStoragePath = path;
        compare(storageSpy.count, 1);
        Ombrix.trimComponentCache();
        Ombrix.collectGarbage();
    }

    function test_scaleFactor() {
        scaleSpy.clear();
        Ombrix.displayScaleFactor = 1.5;
        compare(Ombrix.displayScaleFactor, 1.5);
        Ombrix.displayScaleFactor = 1.5;
        compare(scaleSpy.count, 2);
        Ombrix.displayScaleFactor = -1;
        compare(scaleSpy.count, 3);
        verify(Ombrix.displayScaleFactor > 0);
        verify(Ombrix.displayScaleFactor !== -1);
    }

    function test_typeOf_data() {
        return [
            { tag: "undefined", value: undefined, type: "undefined" },
            { tag: "null", value: null, type: "null" },
            { tag: "string", value: "x", type: "string" },
            { tag: "bool", value: true, type: "bool" },
            { tag: "int", value: 1, type: "int" },
            { tag: "double", value: 1.5, type: "double" },
            { tag: "array", value: [1], type: "array" },
            { tag: "object", value: ({}), type: "object" },
            { tag: "function", value: function() {}, type: "function" },
            { tag: "date", value: new Date(), type: "date" },
            { tag: "regexp", value: /a+/, type: "regexp" },
            { tag: "rect", value: Qt.rect(1, 2, 3, 4), type: "rect" },
            { tag: "size", value: Qt.size(1, 2), type: "size" },
            { tag: "point", value: Qt.point(1, 2), type: "point" },
            { tag: "color", value: Qt.rgba(1, 0, 0, 1), type: "color" },
            { tag: "font", value: Qt.font({ family: "Sans" }), type: "font" },
            { tag: "vector2d", value: Qt.vector2d(1, 2), type: "vector2d" },
            { tag: "vector3d", value: Qt.vector3d(1, 2, 3), type: "vector3d" },
            { tag: "vector4d", value: Qt.vector4d(1, 2, 3, 4), type: "vector4d" },
            { tag: "quaternion", value: Qt.quaternion(1, 2, 3, 4), type: "quaternion" },
            { tag: "matrix4x4", value: Qt.matrix4x4(), type: "matrix4x4" },
        ];
    }

    function test_typeOf(data) {
        compare(Ombrix.typeOf(data.value), data.type);
    }

    function test_typeOfObjects() {
        compare(Ombrix.typeOf(someUrl), "url");
        compare(Ombrix.typeOf(rectangle), "QQuickRectangle");
        compare(Ombrix.typeOf(rectangle, true), "Rectangle");
        verify(Ombrix.typeOf(marker).indexOf("Marker_QMLTYPE_") === 0);
        compare(Ombrix.typeOf(marker, true), "Marker");
        compare(Ombrix.typeOf(Ombrix), "Ombrix");
        verify(Ombrix.instanceOf(Ombrix, "QObject"));
        compare(Ombrix.typeOf(parentItem.children), "list");
    }

    function test_instanceOf() {
        verify(Ombrix.instanceOf(rectangle, "QQuickItem"));
        verify(Ombrix.instanceOf(rectangle, "QObject"));
        verify(Ombrix.instanceOf(rectangle, "QQuickRectangle"));
        verify(Ombrix.instanceOf(rectangle, rectangle));
        verify(Ombrix.instanceOf(marker, "QQuickItem"));
        verify(!Ombrix.instanceOf(rectangle, ""));
        verify(!Ombrix.instanceOf(rectangle, "QQuickText"));
        verify(Ombrix.instanceOf("x", "string"));
        verify(Ombrix.instanceOf([1, 2], []));
        verify(!Ombrix.instanceOf(1, "string"));
    }

    function test_xmlToJson() {
        var map = Ombrix.xmlToJson("<r><a>1</a><b>2</b><a>3</a><!--c--></r>");
        compare(map["#comment"], "c");
        compare(map["#nodes"], ["a[0]", "b", "a[1]", "#comment"]);
        compare(map.a, ["1", "3"]);
        compare(map.b, "2");
        compare(Object.keys(Ombrix.xmlToJson("<r><a>")).length, 0);
        // Well-formed, so that only the depth refuses it; the next call works.
        var deep = new Array(200001).join("<e>") + new Array(200001).join("</e>");
        compare(Object.keys(Ombrix.xmlToJson(deep)).length, 0);
        compare(Ombrix.xmlToJson("<r><a>1</a></r>").a, "1");
        compare(Ombrix.xmlToJson("<r><x>1</x></r>", { nodesProperty: "" }).x, "1");
    }

    function test_colors() {
        compare(Ombrix.contrastColor(Qt.rgba(128 / 255, 128 / 255, 128 / 255, 1)), Qt.rgba(1, 1, 1, 1));
        compare(Ombrix.contrastColor(Qt.rgba(129 / 255, 129 / 255, 129 / 255, 1)), Qt.rgba(0, 0, 0, 1));
        compare(Ombrix.contrastColor("black", "red"), Qt.rgba(1, 0, 0, 1));
        var half = Ombrix.alphaColor("red", 0.5);
        compare(half.r, 1);
        fuzzyCompare(half.a, 0.5, 0.01);
    }

    function test_objectToString() {
        compare(Ombrix.objectToString(null), "null");
        compare(Ombrix.objectToString(rectangle), "");
    }
}
