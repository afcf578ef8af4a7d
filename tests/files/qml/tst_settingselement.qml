import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "SettingsElement"

    Item { id: holder }
    QtObject { id: recorder; property var keys: [] }

    function create(body) {
        recorder.keys = [];
        return Qt.createQmlObject("import Velmora.Ombrix 1.0\nSettings {\n"
                                  + "onValueChanged: recorder.keys.push(key)\n"
                                  + body + "\n}\n", holder, "element.qml");
    }

    function test_declaredProperties() {
        var first = create("property int count: 3");
        compare(first.value("count"), 3);
        verify(recorder.keys.indexOf("count") >= 0);
        first.setValue("count", 7);
        first.synchronize();
        first.destroy();

        var second = create("property int count: 3");
        compare(second.count, 7);
        second.count = 8;
        compare(second.value("count"), 8);
        second.remove("count");
        second.destroy();
    }

    function test_mapForInt() {
        var first = create("");
        first.setValue("n", { a: 1 });
        first.destroy();
        var second = create("property int n: 1");
        compare(second.n, 1);
        compare(second.value("n").a, 1);
        second.remove("n");
        second.destroy();
    }

    function test_blankRemoves() {
        var element = create("property string title: \"hello\"\nproperty var list: [1, 2]");
        compare(element.value("title"), "hello");
        compare(element.value("list").length, 2);
        element.title = "   ";
        verify(!element.contains("title"));
        element.list = undefined;
        verify(!element.contains("list"));
        element.destroy();
    }
}
