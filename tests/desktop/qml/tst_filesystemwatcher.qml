import QtQuick 2.15
import QtTest 1.15
import Velmora.Ombrix 1.0
import Velmora.Ombrix.Desktop 1.0

TestCase {
    name: "FileSystemWatcher"

    Component {
        id: watcherComponent
        FileSystemWatcher {
            property int fileCount: files.length
            property int folderCount: folders.length
            property string pathList: paths.join("|")
        }
    }

    SignalSpy { id: changeSpy; signalName: "fileChanged" }
    SignalSpy { id: filesSpy; signalName: "filesChanged" }

    // The main module's path variables reach the watcher.
    function test_pathVariableOfTheMainModule() {
        var dir = disk.makeFolder();
        verify(disk.write(dir + "/a.txt", "a"));
        Ombrix.setPathVariable("DATA", dir);
        var watcher = createTemporaryObject(watcherComponent, this);
        changeSpy.target = watcher;
        verify(watcher.addPath("$DATA/a.txt"));
        compare(watcher.files, [dir + "/a.txt"]);
        verify(disk.write(dir + "/a.txt", "more"));
        changeSpy.wait();
        compare(changeSpy.signalArguments[0][0], dir + "/a.txt");
    }

    function test_bindingsFollowTheDisk() {
        var dir = disk.makeFolder();
        verify(disk.write(dir + "/b.txt", "b"));
        verify(disk.write(dir + "/c.txt", "c"));
        var watcher = createTemporaryObject(watcherComponent, this);
        filesSpy.target = watcher;
        verify(watcher.addPath(dir + "/c.txt"));
        verify(watcher.addPath(dir + "/b.txt"));
        verify(watcher.addPath(dir));
        compare(watcher.fileCount, 2);
        compare(watcher.folderCount, 1);
        compare(watcher.pathList, [dir, dir + "/b.txt", dir + "/c.txt"].join("|"));

        filesSpy.clear();
        verify(disk.rename(dir + "/b.txt", dir + "/d.txt"));
        tryCompare(watcher, "fileCount", 1);
        verify(disk.remove(dir + "/c.txt"));
        tryCompare(watcher, "fileCount", 0);
        compare(watcher.pathList, dir);

        watcher.paths = [dir + "/d.txt"];
        compare(watcher.pathList, dir + "/d.txt");
        compare(watcher.folderCount, 0);
        watcher.clear();
        compare(watcher.pathList, "");
    }
}
