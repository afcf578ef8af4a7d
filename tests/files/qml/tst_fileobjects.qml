import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0

TestCase {
    name: "FileObjects"

    FileFolder { id: folder; path: testEnv.tempPath + "/objects" }
    File { id: file }
    FileInfo { id: info }

    function initTestCase() {
        verify(folder.makeFolder());
    }

    function test_created() {
        verify(folder.exists);
        compare(folder.folderName, "objects");
        verify(folder.writeTextFile("q.txt", "line\n"));

        file.path = folder.filePath("q.txt");
        verify(file.open());
        compare(file.openMode, File.OpenModeReadOnly | File.OpenModeText);
        compare(file.readLine(), "line\n");
        verify(file.atEnd);
        file.close();

        info.filePath = folder.filePath("q.txt");
        compare(info.size, 5);
        compare(info.fileName, "q.txt");
        compare(info.folder.path, folder.path);
        verify(info.permissions & FileInfo.ReadOwner);
    }

    function test_factories() {
        var sub = folder.folder("sub");
        verify(sub.makeFolder());
        verify(folder.folderNames().indexOf("sub") >= 0);
        verify(sub.writeFile("a.bin", "abc"));
        compare(folder.fileNames(["*.bin", "sub"], true), ["sub/a.bin"]);
        var bytes = sub.readFile("a.bin");
        compare(bytes.byteLength, 3);
        compare(sub.readFile("a.bin", { encode: "hex" }).byteLength, 6);
        compare(sub.fileInfo("a.bin").size, 3);
        var f = sub.file("a.bin");
        verify(f.open(File.OpenModeReadOnly));
        compare(f.read(2).byteLength, 2);
        f.close();
        var settings = folder.settingsFile("");
        compare(settings.path, folder.path + "/settings.ini");
        settings.setValue("list", [1, 2]);
        compare(settings.value("list").length, 2);
    }

    function test_json() {
        verify(folder.writeJsonFile("j.json", { a: [1, { b: null }], s: "x" }));
        var json = folder.readJsonFile("j.json");
        compare(json.s, "x");
        compare(json.a[0], 1);
    }

    function test_settingsElement() {
        var settings = Qt.createQmlObject("import Velmora.Ombrix 1.0\nSettings {}\n", folder, "s.qml");
        verify(settings.hasOwnProperty("fallbacksEnabled"));
        verify(settings.fallbacksEnabled);
        settings.setValue("k", 1);
        verify(settings.contains("k"));
        settings.destroy();
    }
}
