import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

Rectangle {
    id: root
    width: 80
    height: 60
    color: "#00ff00"

    Rectangle { x: 10; y: 10; width: 20; height: 20; color: "#ff0000" }

    Image { id: saved; cache: false }

    TestCase {
        name: "Grab"
        when: windowShown

        function test_grabToFile() {
            wait(50);
            verify(Ombrix.grabWindowToFile("$TEMP/g.png", Qt.rect(10, 10, 20, 20)));
            saved.source = "file://" + testEnv.tempPath + "/g.png";
            tryCompare(saved, "status", Image.Ready);
            compare(saved.sourceSize.width, 20);
            compare(saved.sourceSize.height, 20);
            verify(Ombrix.grabWindowToClipboard());
            verify(!Ombrix.grabWindowToFile("$TEMP/g.unknown"));
        }
    }
}
